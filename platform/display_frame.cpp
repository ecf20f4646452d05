#include "platform/display_frame.h"

#include <algorithm>

#include "platform/dialogs/dialog.h"
#include "platform/drawing/display.h"
#include "platform/layer_record.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"

namespace display_frame {

namespace {

// The frame's part of the layer's record.
State& handed = platform::layer.frame;

// Into the frame's list, which keeps its storage from one frame to the next.
void VisibleTopLevelWindows(std::vector<FrameWindow>& windows)
{
    windows.clear();
    const HWND active = window_table::ActiveWindow();
    for (HWND window : window_table::StackingOrder()) {
        FrameWindow shown{};
        if (!IsWindowVisible(window) || !GetWindowRect(window, &shown.place)) continue;
        shown.id = window_table::SerialOf(window);
        const HWND owner = GetParent(window);
        shown.desktopOwner = window_table::DesktopWindowOf(owner);
        shown.owner = shown.desktopOwner != 0 ? 0 : window_table::SerialOf(owner);
        const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        shown.dragArea = dialog::DragArea(style, shown.place.right - shown.place.left);
        char caption[256] = {};
        if (GetWindowText(window, caption, sizeof caption) > 0) shown.title = caption;
        shown.active = window == active;
        HWND beside = 0;
        shown.placed = window_table::PlacementOf(window, &beside);
        shown.beside = window_table::SerialOf(beside);
        windows.push_back(std::move(shown));
    }
}

// Each window's own picture, and what of it changed since the frame before.
void OwnPictures(std::vector<FrameWindow>& windows)
{
    for (FrameWindow& shown : windows) {
        window_table::DrawTarget target{};
        const HWND window = window_table::FromSerial(shown.id);
        const bool seen = handed.any && std::find(handed.ids.begin(), handed.ids.end(), shown.id) !=
                                            handed.ids.end();
        if (window == 0 || !window_table::GetDrawTarget(window, &target)) {
            shown.pixels = nullptr;
            shown.changedTop = shown.changedBottom = 0;
            continue;
        }
        shown.pixels = target.pixels;
        const display::RowBand rows =
            seen ? display::SurfaceChangedRows(target.surface, handed.pixelVersion)
                 : display::RowBand{0, shown.place.bottom - shown.place.top};
        shown.changedTop = static_cast<int16_t>(rows.top);
        shown.changedBottom = static_cast<int16_t>(rows.bottom);
    }
    handed.ids.clear();
    for (const FrameWindow& shown : windows) handed.ids.push_back(shown.id);
}

}  // namespace

const DisplayFrame& Build()
{
    // Top-level windows draw into surfaces of their own; this builds the
    // screen from them (and does nothing when none changed).
    display::Compose();
    DisplayFrame& frame = handed.frame;
    frame.width = display::Width();
    frame.height = display::Height();
    frame.pixels = display::Pixels().data();
    // Where colours wait, the backend reads them when it needs them.
    frame.palette = display::PaletteStore();
    // The rows drawing changed since the frame before (all of them for the
    // first frame).
    RECT changed{};
    if (!handed.any) {
        changed = RECT{0, 0, frame.width, frame.height};
    } else if (display::PixelVersion() != handed.pixelVersion) {
        const display::RowBand rows = display::ChangedRows(handed.pixelVersion);
        if (rows.bottom > rows.top)
            changed = RECT{0, static_cast<int16_t>(rows.top), frame.width,
                           static_cast<int16_t>(rows.bottom)};
    }
    frame.changed = changed;
    frame.paletteChanged = !handed.any || display::PaletteVersion() != handed.paletteVersion;
    // Listing the windows asks each for its text: only when one may have changed.
    if (!handed.any || window_table::TopLevelVersion() != handed.windowsVersion) {
        // Read first: should the listing itself change a window, the next frame lists again.
        handed.windowsVersion = window_table::TopLevelVersion();
        VisibleTopLevelWindows(frame.windows);
    }
    OwnPictures(frame.windows);
    frame.cursorShown = window_table::CurrentCursor() != 0;
    handed.pixelVersion = display::PixelVersion();
    handed.paletteVersion = display::PaletteVersion();
    handed.any = true;
    return frame;
}

const DisplayFrame& Resolved()
{
    display::SystemPalette();  // writes in the colours that wait
    return handed.frame;
}

}  // namespace display_frame
