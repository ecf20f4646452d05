#include "platform/backends/sdl/sdl_cover_scale.h"

#include "platform/backends/sdl/sdl_convert_rows.h"
#include "platform/backends/sdl/sdl_internal.h"

namespace sdl_backend {

namespace detail {

namespace {

// The dialogs as the cover shows them now.
std::vector<Magnified> shownDialogs;

// The places of the frame's windows, bottom first.
std::vector<RECT> WindowPlaces(const DisplayFrame& frame)
{
    std::vector<RECT> places;
    for (const FrameWindow& window : frame.windows) places.push_back(window.place);
    return places;
}

}  // namespace

FrameChange CoverDialogs(const DisplayFrame& frame, const Area& shown, FrameChange change)
{
    const State& s = Get();
    std::vector<Magnified> now = MagnifiedDialogs(WindowPlaces(frame), frame.width, frame.height,
                                                  s.monitors, ScaleSources());
    if (now.empty() && shownDialogs.empty()) return change;
    if (!change.convertAll) {
        const Rows changed = change.top < change.bottom
                                 ? Rows{change.top + shown.y, change.bottom + shown.y}
                                 : Rows{};
        const Rows redraw = RowsToRedraw(shownDialogs, now, changed);
        change.top = redraw.top - shown.y;
        change.bottom = redraw.bottom - shown.y;
    }
    shownDialogs = std::move(now);
    return change;
}

void DrawCoverDialogs(const DisplayFrame& frame, const PixelTable& table, void* firstRow, int pitch,
                      int width, int top, int bottom, const Area& shown)
{
    if (shownDialogs.empty()) return;
    for (int r = top; r < bottom; ++r)
        DrawMagnifiedRow(shownDialogs, frame.pixels, frame.width, table, shown.y + r, shown.x,
                         width, rows::Target(firstRow, pitch, r - top));
}

void CoverScaleBack(SDL_Event& event, WindowOrigin origin)
{
    if (shownDialogs.empty()) return;
    const auto back = [origin](Sint32& x, Sint32& y) {
        const POINT at =
            ToLayer(shownDialogs, POINT{Coordinate(origin.x + x), Coordinate(origin.y + y)});
        x = at.x - origin.x;
        y = at.y - origin.y;
    };
    if (event.type == SDL_MOUSEMOTION) back(event.motion.x, event.motion.y);
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        back(event.button.x, event.button.y);
}

}  // namespace detail

}  // namespace sdl_backend
