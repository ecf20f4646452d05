// The whole-number scale for what the layer draws in ordinary windows, and
// for its dialogs over the saver, on a dense screen: pixels repeated, never
// smoothed.
//
// In order: ORVANE_SCALE, an integer GDK_SCALE, the X resource Xft.dpi over
// 96 rounded half up, else 1. A value that is not a whole number above 0 is
// passed over for the next. The result is kept within 1..MaxScale and then
// stepped down until the window fits its monitor. Under native Wayland the
// compositor scales, so the layer does not. The saver's picture is never
// scaled: it is drawn at the screen's own resolution.
#pragma once

#include <optional>
#include <string>

namespace scale {

constexpr int MaxScale = 3;

struct Sources {
    std::optional<std::string> orvaneScale;  // the environment's ORVANE_SCALE
    std::optional<std::string> gdkScale;     // the environment's GDK_SCALE
    std::optional<std::string> xftDpi;       // the X resource Xft.dpi
    bool nativeWayland = false;
};

struct Size {
    int width = 0;
    int height = 0;
};

// The scale for a window of `window` pixels (unscaled) on a monitor of
// `monitor` pixels.
int Choose(const Sources& sources, Size window, Size monitor);

// The value of `name` (e.g. "Xft.dpi") in an X resource database string, as
// XResourceManagerString returns it ("name:\tvalue" lines).
std::optional<std::string> Resource(const std::string& database, const std::string& name);

}  // namespace scale
