/*
 * Enlarges the dialogs in a frame over a picture that keeps its own size, and turns mouse
 * positions over them back to where the dialogs really lie. MagnifiedDialogs clips and groups the
 * windows, picks a factor for each group and yields from/to rectangles, bottom first. CoverDialogs
 * compares that list with the one shown before, widens the rows to convert and stores the new list
 * in shownDialogs. DrawCoverDialogs and CoverScaleBack read that stored list, so CoverDialogs has
 * to run first for a frame. Drawing goes over rows already converted, since pixels outside the
 * dialogs are left as they are.
 */
#include "platform/backends/sdl/sdl_cover_scale.h"

#include <algorithm>

#include "platform/backends/sdl/sdl_convert_rows.h"
#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"

namespace sdl_backend {

namespace {

// Right and bottom edges are outside, so a point on the border between two adjoining rectangles
// belongs to just one of them.
bool Holds(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The monitor holding the centre of `dialog`, else the screen.
RECT MonitorOf(const RECT& dialog, const MonitorLayout& monitors, int screenWidth, int screenHeight)
{
    const int x = (dialog.left + dialog.right) / 2, y = (dialog.top + dialog.bottom) / 2;
    for (const RECT& monitor : monitors.monitors)
        if (Holds(monitor, x, y)) return monitor;
    return RECT{0, 0, static_cast<int16_t>(screenWidth), static_cast<int16_t>(screenHeight)};
}

// A span `size` long starting at `at`, moved within low..high where it fits.
int Placed(int at, int size, int low, int high)
{
    // The inner max keeps the upper bound from falling below `low`, which std::clamp requires; a
    // span too long for the range therefore starts at `low` and runs past `high`.
    return std::clamp(at, low, std::max(low, high - size));
}

// Rectangles that merely touch do not overlap: spans 0..10 and 10..20 stay apart.
bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Grows `rows` to one range that takes in both, gap included: 10..20 with 50..60 becomes 10..60.
void Add(Rows& rows, int top, int bottom)
{
    if (top >= bottom) return;
    // An empty range is replaced, not merged, or its meaningless bounds would stretch the result.
    if (rows.top >= rows.bottom) {
        rows = Rows{top, bottom};
        return;
    }
    rows.top = std::min(rows.top, top);
    rows.bottom = std::max(rows.bottom, bottom);
}

bool Contains(const std::vector<Magnified>& dialogs, const Magnified& dialog)
{
    return std::find(dialogs.begin(), dialogs.end(), dialog) != dialogs.end();
}

// The dialogs on the screen, bottom first, each clipped to it; not the
// saver's own window (the picture, which keeps its resolution).
std::vector<RECT> Dialogs(const std::vector<RECT>& windows, int screenWidth, int screenHeight)
{
    std::vector<RECT> dialogs;
    for (const RECT& window : windows) {
        if (window.left <= 0 && window.top <= 0 && window.right >= screenWidth &&
            window.bottom >= screenHeight)
            continue;
        const RECT shown{std::max<int16_t>(window.left, 0), std::max<int16_t>(window.top, 0),
                         static_cast<int16_t>(std::min<int>(window.right, screenWidth)),
                         static_cast<int16_t>(std::min<int>(window.bottom, screenHeight))};
        // Windows wholly off the screen drop out here, so later indexes count places in this list,
        // not in `windows`.
        if (shown.left < shown.right && shown.top < shown.bottom) dialogs.push_back(shown);
    }
    return dialogs;
}

// Dialogs that overlap, directly or through others (a message box over the
// prompt), make one group, named by the index of its bottom dialog.
std::vector<size_t> Groups(const std::vector<RECT>& dialogs)
{
    std::vector<size_t> group(dialogs.size());
    for (size_t i = 0; i < dialogs.size(); ++i) {
        group[i] = i;
        for (size_t j = 0; j < i; ++j) {
            // Dialogs already in one group need no joining; going on would make `joined` and
            // `gone` the same.
            if (!Overlap(dialogs[i], dialogs[j]) || group[j] == group[i]) continue;
            // The lower index survives, which keeps a group named by its bottom dialog. With 0 and
            // 1 apart and 2 over both, the groups go from 0,1,2 to 0,1,0 and then to 0,0,0. Both
            // values are copied first because the loop below rewrites group[i] and group[j].
            const size_t joined = std::min(group[i], group[j]), gone = std::max(group[i], group[j]);
            for (size_t& g : group)
                if (g == gone) g = joined;
        }
    }
    return group;
}

// How a group is shown: a dialog at x, y goes to x * factor + dx, y * factor + dy.
struct Placing {
    // A factor of 1 with no shift means the group is not magnified, and MagnifiedDialogs leaves
    // such groups out.
    int factor = 1;
    int dx = 0;
    int dy = 0;
};

// A group is magnified as one, so its dialogs keep their places among
// themselves and each shows what the layer drew there: about the centre of
// its bottom dialog (the prompt under its message box), moved to stay on
// that dialog's monitor.
Placing PlaceGroup(const std::vector<RECT>& dialogs, const std::vector<size_t>& group, size_t g,
                   const RECT& monitor, const scale::Sources& sources)
{
    RECT box = dialogs[g];
    // Starting at `g` is enough, as no member of a group has an index below its name.
    for (size_t i = g; i < dialogs.size(); ++i) {
        if (group[i] != g) continue;
        box = RECT{std::min(box.left, dialogs[i].left), std::min(box.top, dialogs[i].top),
                   std::max(box.right, dialogs[i].right), std::max(box.bottom, dialogs[i].bottom)};
    }
    const int factor = scale::Choose(sources, {box.right - box.left, box.bottom - box.top},
                                     {monitor.right - monitor.left, monitor.bottom - monitor.top});
    if (factor <= 1) return Placing{};
    const RECT& bottom = dialogs[g];
    // Half of the added size goes to either side. A dialog spanning 100..300 at factor 2 starts at
    // 100 - 200 * 1 / 2 = 0 and spans 0..400, so its centre stays at 200.
    const int x = bottom.left - (bottom.right - bottom.left) * (factor - 1) / 2;
    const int y = bottom.top - (bottom.bottom - bottom.top) * (factor - 1) / 2;
    const int left = x + (box.left - bottom.left) * factor;
    const int top = y + (box.top - bottom.top) * factor;
    // The whole group's box is kept on the monitor, not just the bottom dialog. If the box above
    // starts at 80, its enlarged left is 0 + (80 - 100) * 2 = -40, and a monitor starting at 0
    // with room enough gives a move of 40.
    const int moveX =
        Placed(left, (box.right - box.left) * factor, monitor.left, monitor.right) - left;
    const int moveY =
        Placed(top, (box.bottom - box.top) * factor, monitor.top, monitor.bottom) - top;
    // Folds the steps into one multiply and add: in that example dx is 0 - 200 + 40 = -160, which
    // sends 80 to 0 and 100 to 40.
    return Placing{factor, x - bottom.left * factor + moveX, y - bottom.top * factor + moveY};
}

// Each of `count` source pixels as `Scale` pixels.
template <int Scale>
void Repeated(const uint8_t* source, int count, const PixelTable& table, uint32_t* out)
{
    for (int i = 0; i < count; ++i, out += Scale) {
        const uint32_t pixel = table[source[i]];
        for (int k = 0; k < Scale; ++k) out[k] = pixel;
    }
}

}  // namespace

// Contains relies on this: a dialog that moved or changed scale counts as a different one, so
// RowsToRedraw handles both its old and its new place.
bool operator==(const Magnified& a, const Magnified& b)
{
    return SamePlace(a.from, b.from) && SamePlace(a.to, b.to) && a.scale == b.scale;
}

std::vector<Magnified> MagnifiedDialogs(const std::vector<RECT>& windows, int screenWidth,
                                        int screenHeight, const MonitorLayout& monitors,
                                        const scale::Sources& sources)
{
    const std::vector<RECT> from = Dialogs(windows, screenWidth, screenHeight);
    const std::vector<size_t> group = Groups(from);
    // Only the entry at a group's own name is filled in; the other members reach it through
    // group[i].
    std::vector<Placing> placing(from.size());
    for (size_t g = 0; g < from.size(); ++g)
        if (group[g] == g)
            placing[g] = PlaceGroup(
                from, group, g, MonitorOf(from[g], monitors, screenWidth, screenHeight), sources);
    std::vector<Magnified> dialogs;
    for (size_t i = 0; i < from.size(); ++i) {
        const Placing& p = placing[group[i]];
        if (p.factor <= 1) continue;
        const RECT& f = from[i];
        // Both edges go through the same mapping, so `to` is `factor` times the size of `from`;
        // ToLayer and DrawMagnifiedRow divide by the scale on that footing. The bottom-first order
        // is kept too.
        dialogs.push_back(Magnified{f,
                                    RECT{static_cast<int16_t>(f.left * p.factor + p.dx),
                                         static_cast<int16_t>(f.top * p.factor + p.dy),
                                         static_cast<int16_t>(f.right * p.factor + p.dx),
                                         static_cast<int16_t>(f.bottom * p.factor + p.dy)},
                                    p.factor});
    }
    return dialogs;
}

POINT ToLayer(const std::vector<Magnified>& dialogs, POINT at)
{
    // Searched from the top down, so that where magnified dialogs cover each other the one drawn
    // last gets the point. With from.left 100, to.left 40 and scale 2, x = 45 gives 100 + 5 / 2 =
    // 102. A point over no dialog comes back unchanged.
    for (auto dialog = dialogs.rbegin(); dialog != dialogs.rend(); ++dialog) {
        if (!Holds(dialog->to, at.x, at.y)) continue;
        return POINT{
            static_cast<int16_t>(dialog->from.left + (at.x - dialog->to.left) / dialog->scale),
            static_cast<int16_t>(dialog->from.top + (at.y - dialog->to.top) / dialog->scale)};
    }
    return at;
}

Rows RowsToRedraw(const std::vector<Magnified>& before, const std::vector<Magnified>& now,
                  Rows changed)
{
    Rows rows;
    Add(rows, changed.top, changed.bottom);
    for (const Magnified& gone : before)
        if (!Contains(now, gone)) Add(rows, gone.to.top, gone.to.bottom);
    for (const Magnified& dialog : now) {
        if (!Contains(before, dialog)) {
            Add(rows, dialog.to.top, dialog.to.bottom);
            continue;
        }
        // A dialog that stayed put needs just the changed rows within it, carried to where they
        // are shown. With from.top 100, to.top 40 and scale 2, changed rows 110..120 become
        // 60..80.
        const int top = std::max<int>(changed.top, dialog.from.top);
        const int bottom = std::min<int>(changed.bottom, dialog.from.bottom);
        if (top < bottom)
            Add(rows, dialog.to.top + (top - dialog.from.top) * dialog.scale,
                dialog.to.top + (bottom - dialog.from.top) * dialog.scale);
    }
    return rows;
}

void DrawMagnifiedRow(const std::vector<Magnified>& dialogs, const uint8_t* screen, int screenWidth,
                      const PixelTable& table, int row, int left, int width, uint32_t* out)
{
    // Bottom first, so an upper dialog overwrites a lower one. `row` and `left` are screen
    // coordinates, while `out` points at the pixel for column `left`.
    for (const Magnified& dialog : dialogs) {
        if (row < dialog.to.top || row >= dialog.to.bottom) continue;
        const int s = dialog.scale;
        const uint8_t* source =
            screen +
            static_cast<ptrdiff_t>(dialog.from.top + (row - dialog.to.top) / s) * screenWidth +
            dialog.from.left;
        const int end = std::min<int>(dialog.to.right, left + width);
        int x = std::max<int>(dialog.to.left, left);
        // Cut blocks at the window's edges one pixel at a time; whole blocks
        // in between, the scales there are unrolled.
        const auto one = [&] { out[x - left] = table[source[(x - dialog.to.left) / s]]; };
        // Steps up to the first block boundary. With scale 3, to.left 10, left 11 and end 21, this
        // draws columns 11 and 12, two whole blocks fill 13..18, and the last loop draws 19 and
        // 20.
        for (; x < end && (x - dialog.to.left) % s != 0; ++x) one();
        // Zero when the dialog lies outside the window's columns, where end - x can be negative.
        const int blocks = std::max(end - x, 0) / s;
        const uint8_t* from = source + (x - dialog.to.left) / s;
        uint32_t* to = out + (x - left);
        switch (s) {
        case 2: Repeated<2>(from, blocks, table, to); break;
        case 3: Repeated<3>(from, blocks, table, to); break;
        default:
            for (int i = 0; i < blocks; ++i) std::fill_n(to + i * s, s, table[from[i]]);
            break;
        }
        for (x += blocks * s; x < end; ++x) one();
    }
}

namespace detail {

namespace {

// The dialogs as the cover shows them now: this file's part of the backend's
// record.
std::vector<Magnified>& shownDialogs = record.shownDialogs;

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
    // An empty new list alone is not enough to stop: rows under dialogs that have just gone must
    // be converted again.
    if (now.empty() && shownDialogs.empty()) return change;
    if (!change.convertAll) {
        // `change` counts rows from the window's top and the dialogs count them from the screen's,
        // hence shown.y added here and taken off again below.
        const Rows changed = change.top < change.bottom
                                 ? Rows{change.top + shown.y, change.bottom + shown.y}
                                 : Rows{};
        const Rows redraw = RowsToRedraw(shownDialogs, now, changed);
        change.top = redraw.top - shown.y;
        change.bottom = redraw.bottom - shown.y;
    }
    // Replaced only after the comparison above, and also when everything is converted, so that
    // drawing, mouse events and the next comparison use the current places.
    shownDialogs = std::move(now);
    return change;
}

void DrawCoverDialogs(const DisplayFrame& frame, const PixelTable& table, void* firstRow, int pitch,
                      int width, int top, int bottom, const Area& shown)
{
    if (shownDialogs.empty()) return;
    // `firstRow` holds row `top`, so the target is counted from there while the source row is
    // counted from the screen's top.
    for (int r = top; r < bottom; ++r)
        DrawMagnifiedRow(shownDialogs, frame.pixels, frame.width, table, shown.y + r, shown.x,
                         width, rows::Target(firstRow, pitch, r - top));
}

void CoverScaleBack(SDL_Event& event, WindowOrigin origin)
{
    if (shownDialogs.empty()) return;
    // Rewrites the event in place: window position to screen, through ToLayer, then back to the
    // window, so later handling can add the origin as usual.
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
