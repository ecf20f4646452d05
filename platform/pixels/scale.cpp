/*
 * Picks a whole-number scale from text settings and looks up values in resource text. Choose takes
 * the first setting that parses, limits it and lowers it until the window fits. The parsers return
 * nothing for unusable text, which lets the next setting be tried.
 */
#include "platform/pixels/scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace scale {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<int> WholeNumber(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const std::string value = Trimmed(*text);
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The whole trimmed text must be consumed: 2.5 stops at the point and is refused.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || number < 1)
        return std::nullopt;
    return number;
}

std::optional<int> FromDpi(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const std::string value = Trimmed(*text);
    char* end = nullptr;
    const double dpi = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0' || !std::isfinite(dpi) || dpi <= 0) return std::nullopt;
    // 144 gives 1.5 + 0.5, so 2; 143 gives 1. The cap keeps the cast within int, and Choose raises
    // a 0 to 1.
    return static_cast<int>(std::floor(std::min(dpi, 96.0 * 100) / 96.0 + 0.5));
}

}  // namespace

int Choose(const Sources& sources, Size window, Size monitor)
{
    if (sources.nativeWayland) return 1;
    std::optional<int> wanted = WholeNumber(sources.orvaneScale);
    if (!wanted) wanted = WholeNumber(sources.gdkScale);
    if (!wanted) wanted = FromDpi(sources.xftDpi);
    int chosen = std::clamp(wanted.value_or(1), 1, MaxScale);
    // An 800 x 600 window on 1920 x 1080 fits at neither 3 nor 2, so 1 is left; 1 stands even when
    // the window does not fit.
    while (chosen > 1 &&
           (window.width * chosen > monitor.width || window.height * chosen > monitor.height))
        --chosen;
    return chosen;
}

std::optional<std::string> Resource(const std::string& database, const std::string& name)
{
    std::istringstream lines(database);
    std::string line;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        // Splits at the first colon, so a value may contain colons; the first matching line wins.
        if (colon == std::string::npos || Trimmed(line.substr(0, colon)) != name) continue;
        return Trimmed(line.substr(colon + 1));
    }
    return std::nullopt;
}

}  // namespace scale
