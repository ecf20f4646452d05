#include "platform/frame_out.h"

#include "platform/dialogs/dialog.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"

namespace frame_out {

namespace {

struct Handed {
    DisplayFrame frame;
    uint64_t pixelVersion = 0;
    uint64_t paletteVersion = 0;
    uint64_t windowsVersion = 0;
    bool any = false;
};

Handed handed;

// Into the frame's list, which keeps its storage from one frame to the next.
void VisibleTopLevelWindows(std::vector<FrameWindow>& windows)
{
    windows.clear();
    const HWND active = GetActiveWindow();
    for (HWND window : window_table::StackingOrder()) {
        FrameWindow shown{};
        if (!IsWindowVisible(window) || !GetWindowRect(window, &shown.place)) continue;
        shown.id = window_table::SerialOf(window);
        shown.owner = window_table::SerialOf(GetParent(window));
        const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        shown.dragArea = dialog::DragArea(style, shown.place.right - shown.place.left);
        char caption[256] = {};
        if (GetWindowText(window, caption, sizeof caption) > 0) shown.title = caption;
        shown.active = window == active;
        windows.push_back(std::move(shown));
    }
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
    frame.cursorShown = window_table::CurrentCursor() != 0;
    handed.pixelVersion = display::PixelVersion();
    handed.paletteVersion = display::PaletteVersion();
    handed.any = true;
    return frame;
}

}  // namespace frame_out
