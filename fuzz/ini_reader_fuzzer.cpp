// Feeds arbitrary bytes to the initialisation-file text layer as a file's
// text: reads several keys, then sets keys and checks that the new text reads
// back as written and differs from the old text in one place only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/system/ini_text.h"

namespace {

struct Probe {
    std::string section;
    std::string key;
};

// Names the program uses plus names that must be refused for writing.
const Probe kFixedProbes[] = {
    {"Screen Saver", "Speed"},
    {" screen saver ", "SPEED"},
    {"S", "k"},
    {"", "k"},
    {"a]b", "c"},
    {"S", "k=v"},
};

const std::string_view kValues[] = {"12", " spaced = value ", ""};

constexpr size_t kMaxTextProbes = 4;

// Also checks the line scanner's own bounds while collecting names.
std::vector<Probe> CollectProbes(std::string_view text)
{
    std::vector<Probe> probes(std::begin(kFixedProbes), std::end(kFixedProbes));
    std::optional<std::string> section;
    size_t taken = 0;
    for (size_t pos = 0; pos < text.size();) {
        const ini::Line line = ini::ReadLine(text, pos);
        CHECK(line.begin >= pos && line.begin <= line.end && line.end <= line.next);
        CHECK(line.next > pos && line.next <= text.size());
        CHECK(text.substr(line.begin, line.end - line.begin).find('\n') == std::string_view::npos);
        pos = line.next;

        if (line.kind == ini::LineKind::Section) {
            section = std::string(line.name);
            if (taken < kMaxTextProbes) {
                probes.push_back({*section, "NewKey"});
                ++taken;
            }
        } else if (line.kind == ini::LineKind::Key && section && taken < kMaxTextProbes) {
            probes.push_back({*section, std::string(line.name)});
            ++taken;
        }
    }
    if (section) probes.push_back({*section + "x", "k"});  // a section not in the text
    return probes;
}

void CheckValue(std::string_view value)
{
    CHECK(ini::Trim(value) == value);
    CHECK(value.find('\n') == std::string_view::npos);

    const std::optional<uint16_t> number = ini::ParseNumber(value);
    if (!number) return;
    std::string_view digits = value;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    CHECK(std::to_string(*number) == digits);
}

bool SameProbe(const Probe& a, const Probe& b)
{
    return ini::SameName(a.section, b.section) && ini::SameName(a.key, b.key);
}

using Found = std::optional<std::string_view>;

// found[i] is what probes[i] reads in the text. Other keys are compared only
// when compareOthers is set: that costs a scan per probe and does not depend on
// the value written.
void CheckWrite(std::string_view text, const std::vector<Probe>& probes,
                const std::vector<Found>& found, size_t index, std::string_view value,
                bool compareOthers)
{
    const Probe& probe = probes[index];
    const std::optional<std::string> written = ini::SetValue(text, probe.section, probe.key, value);
    CHECK(written.has_value() == ini::CanWrite(probe.section, probe.key, value));
    if (!written) return;
    const std::string_view after = *written;

    const Found readBack = ini::FindValue(after, probe.section, probe.key);
    CHECK(readBack && *readBack == ini::Trim(value));

    for (size_t i = 0; compareOthers && i < probes.size(); ++i) {
        if (SameProbe(probes[i], probe)) continue;
        CHECK(found[i] == ini::FindValue(after, probes[i].section, probes[i].key));
    }

    // The old and new texts differ in one stretch: a replaced key line's
    // content, or inserted text.
    const size_t limit = std::min(text.size(), after.size());
    size_t prefix = 0;
    while (prefix < limit && text[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < limit - prefix &&
           text[text.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string_view removed = text.substr(prefix, text.size() - prefix - suffix);
    const std::string_view added = after.substr(prefix, after.size() - prefix - suffix);

    if (found[index]) {
        CHECK(removed.find('\n') == std::string_view::npos);
        CHECK(added.find('\n') == std::string_view::npos);
        return;
    }
    CHECK(removed.empty());
    CHECK(std::count(added.begin(), added.end(), '\n') <= 3);

    // Inserted line breaks follow the text's first one.
    const size_t firstLf = text.find('\n');
    const bool crlf = firstLf != std::string_view::npos && firstLf > 0 && text[firstLf - 1] == '\r';
    for (size_t i = 0; i < added.size(); ++i) {
        if (crlf && added[i] == '\n') CHECK(prefix + i > 0 && after[prefix + i - 1] == '\r');
        if (!crlf) CHECK(added[i] != '\r');
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<Probe> probes = CollectProbes(text);

    std::vector<Found> found;
    for (const Probe& probe : probes) {
        found.push_back(ini::FindValue(text, probe.section, probe.key));
        if (found.back()) CheckValue(*found.back());
    }
    for (size_t i = 0; i < probes.size(); ++i) {
        for (const std::string_view value : kValues) {
            CheckWrite(text, probes, found, i, value, value == kValues[0]);
        }
    }
    return 0;
}
