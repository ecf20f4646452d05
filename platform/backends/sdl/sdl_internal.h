// What the SDL backend's files share: the connection's state and the entry
// points each file provides to the others. Not for use outside this folder.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_geometry.h"
#include "platform/backends/sdl/sdl_present.h"
#include "platform/pixels/frame_parts.h"
#include "platform/pixels/pacing.h"
#include "platform/pixels/scale.h"

namespace sdl_backend::detail {

// A top-level window of the layer, shown in a borderless desktop window of its
// own (outside saver mode).
struct DesktopWindow {
    FrameWindow shown;  // as the frame had it, its place as the desktop has it now
    SDL_Window* window = nullptr;
    Uint32 sdlId = 0;
    Area desktop{};  // where it is on the desktop, in the server's coordinates
    int scale = 1;   // each of the layer's pixels scale x scale
    Anchor anchor;   // how its corner follows the layer window's (screen pixels)
    std::string title;
    bool fresh = true;  // new or resized: draw it all
    bool exposed = false;
    pixels::Rows changed;  // its rows drawn since it was last shown
    // The frame number when the desktop last moved it: the frames up to it
    // are from before the layer heard of it.
    uint64_t movedAtFrame = 0;
    PresenterHandle presenter;  // goes before the window does
};

// What the frames are, as far as showing them goes (sdl_video.cpp).
struct VideoState {
    // The frame presented last; the screen rows whose indices changed and
    // whether the colours did, since they were last shown.
    DisplayFrame frame;
    uint64_t frameNumber = 0;
    pixels::Rows changed;
    bool paletteChanged = false;
    bool presented = false;
    bool exposed = false;  // the cover's
    bool fresh = false;    // the cover is new: draw it all
    bool windowFailed = false;
    pixels::Pacer pacer;
    PresentStats stats;
};

// How the desktop windows stand with the desktop (sdl_desktop.cpp).
struct DesktopState {
    uint32_t active = 0;          // the layer's active window, as last raised
    std::vector<uint32_t> order;  // the windows bottom first, as last stacked
    // The window whose caption press went to the manager as a move, while its
    // button may still be held, and when to look at the buttons next.
    SDL_Window* dragged = nullptr;
    uint64_t checkAt = 0;
    // The desktop focused a window the layer has not made active: once the
    // layer has answered, the focus goes to the one it has active.
    bool refocus = false;
    // While PlaceDesktopWindows goes up the frame's windows: those placed so
    // far (the owners of the rest among them), taken out of the list.
    std::vector<std::unique_ptr<DesktopWindow>>* placing = nullptr;
};

// The backend's one record, but for what its parts for X11 (x11/) and
// Wayland (wayland/) keep in records of their own.
struct State {
    bool open = false;
    SDL_Rect bounds{};  // every monitor's bounding box, in the server's coordinates
    int displayCount = 0;
    MonitorLayout monitors;  // in the layer's screen pixels
    double refreshHz = 60.0;
    // The cover (saver mode) where SDL makes it: borderless, above all, over
    // every monitor (one of them under Wayland). On X11 the cover is ours
    // (x11/x11_cover.h) and this stays null.
    SDL_Window* window = nullptr;
    PresenterHandle coverPresenter;  // SDL's one cover window's
    bool coverOn = false;            // saver mode's cover keeps the screen (sdl_cover.cpp)
    // Otherwise: the layer's visible top-level windows, bottom first.
    std::vector<std::unique_ptr<DesktopWindow>> desktop;
    DesktopState desk;
    VideoState video;
    scale::Sources scaleSources;
    bool saverMode = false;
    EventTranslator translator;
    std::deque<InputEvent> queue;  // one SDL event can stand for several InputEvents
    WindowIcon icon;               // the desktop windows' icon, as Open was given it
};
State& Get();

// Microseconds on a steady clock, for pacing presents.
uint64_t NowMicros();

// The display went away while the program ran: one line, and the exit status
// of a program that found no display (2), the same on every display system.
// Nothing is left to show or to guard.
[[noreturn]] void DisplayGone();
// One line on standard error: "orvane: " and `text`.
void Report(const std::string& text);

// A window of SDL's, for asking SDL what is the same for all of them: the
// cover, else the first desktop window; null when there is none.
SDL_Window* AnyWindow();

// sdl_video.cpp
// Makes the cover in saver mode (the desktop windows go), or lets the desktop
// windows follow the layer's (the cover goes).
bool EnsureWindow();
void Present(const DisplayFrame& frame);
std::optional<uint64_t> OwedPresentAt();  // NowMicros time an owed present may be done
void PayOwedPresent();
void Exposed(Uint32 sdlId);  // that window's contents were lost: show them again
void CoverLost();            // the cover's contents were lost (or it was made again)
uint64_t FrameNumber();      // how many frames the layer has handed over
bool FramePresented();
PresentStats VideoStats();
void CloseVideo();

// sdl_cursor.cpp
POINT CursorPos();
void SetCursorPos(int16_t x, int16_t y);
void SetSaverMode(bool on);
// In saver mode, the pointer shows only while the frame says the layer draws a
// cursor under it (a dialog over the picture); elsewhere it always shows.
void FollowFrameCursor(const DisplayFrame& frame);

// sdl_cover.cpp
// Saver mode with its cover made: keep the screen covered and the input held.
void CoverOn();
void CoverOff();
void CoverEvent(const SDL_Event& event);  // every event SDL gives, before it is translated
// When the cover has work to do again (NowMicros: a missing grab, a failed
// window), if it has; and doing what is due, reading what the cover's own
// connection brought.
std::optional<uint64_t> CoverWorkAt();
void DoCoverWork();

// sdl_desktop.cpp
// Makes, places, retitles, restacks and drops the desktop windows so that each
// of the frame's windows has one, and raises the active one when the layer's
// active window changes. Returns whether any was made, moved or resized.
bool PlaceDesktopWindows(const DisplayFrame& frame, uint64_t frameNumber);
// Whether PlaceDesktopWindows would change anything.
bool DesktopWindowsDiffer(const DisplayFrame& frame, uint64_t frameNumber);
void DropDesktopWindows();
// The desktop window of an SDL window id, or null.
DesktopWindow* DesktopWindowOf(Uint32 sdlId);
// The desktop window under the pointer, or null.
DesktopWindow* DesktopWindowUnderPointer();
// What the desktop did to one of the windows (moved, focused): as input.
void DesktopWindowEvent(const SDL_WindowEvent& event, std::deque<InputEvent>& out);
// Adds up the rows of each window's picture the frame says were drawn, until
// they are shown; whether any window has rows waiting.
void NoteDesktopPictures(const DisplayFrame& frame);
bool DesktopPicturesWaiting();
// Shows each desktop window's own picture: the rows drawn, or all of it where
// `all` (the colours moved) or it is new, resized or was exposed.
bool PresentDesktopWindows(const DisplayFrame& frame, bool all, PresentStats& stats);
// While a press on a caption went to the manager as a move: when to look
// whether its button is still held (NowMicros), and looking.
std::optional<uint64_t> DesktopWorkAt();
void DoDesktopWork();

// sdl_window_icon.cpp
// Gives a desktop window the icon Open was given, when there is one.
void SetWindowIcon(SDL_Window* window);

// x11/desktop_x11.cpp (X11; elsewhere nothing, or false)
// Whether a window manager runs (it moves windows dragged by their caption).
bool HasWindowManager(SDL_Window* window);
// Puts the window above its siblings without asking for the focus.
void RaiseWithoutFocus(SDL_Window* window);
// Gives a window not yet shown the dialog type.
void MarkAsDialog(SDL_Window* window);
// Makes a window not yet shown one a window manager leaves alone (a menu's:
// shown where it is, above the others, with no frame and no focus).
void KeepOutOfManagersHands(SDL_Window* window);
// Shows such a window without giving it the keyboard; false where it cannot
// (not X11), and the caller shows it through SDL.
bool ShowWithoutFocus(SDL_Window* window);
// The window manager's active window when it is another program's (its X
// window; 0 for none or one of ours), and a window not yet shown made
// transient for such a window.
uint64_t DesktopActiveWindow();
void SetTransientFor(SDL_Window* window, uint64_t other);
// Whether any mouse button is held, and asking the manager to call off a
// move of the window.
bool AnyButtonHeld(SDL_Window* window);
void CancelMove(SDL_Window* window);

// sdl_scale.cpp
// The scale for showing a window of the layer at `place` (platform/pixels/scale.h),
// and the monitor holding its centre, in the layer's screen pixels.
int DesktopScale(const RECT& place);
Area MonitorOf(const RECT& place);
// Turns a mouse event's window position back into the layer's pixels.
void ScaleBack(SDL_Event& event, int scale);
// Where the scale comes from, read when the display opens.
scale::Sources ReadScaleSources();

// x11/connection.cpp
enum class ConnectionWait {
    Unwatched,  // the connection cannot be watched (not X11, no window): SDL waits itself
    Quiet,      // the whole timeout passed with nothing for SDL
    Ready,      // SDL should look now: something may have come
    Cover,      // the cover's own connection (x11/x11_cover.h) has something
};
// Waits up to timeoutMicros (-1: no limit; 0: only looks) for something SDL
// should look at.
ConnectionWait WaitOnConnection(int64_t timeoutMicros);
// (Ready is also what a signal that cut the wait short gives: SDL turns it
// into its quit. Cover: the cover's own connection has something.)
// SDL has just taken everything the connection had.
void SdlLooked();
void ForgetConnection();  // the video subsystem closes
void Bell();              // the X server's bell at its own volume; nothing elsewhere

// sdl_monitors.cpp
// The monitors in the root's (or the compositor's) coordinates.
struct RootMonitors {
    std::vector<Area> areas;
    int primary = -1;
};
RootMonitors ReadRootMonitors();
// The server's RandR monitors (none when it has no RandR 1.5).
RootMonitors RandrMonitors(Display* display);
SDL_Rect BoundsOf(const RootMonitors& monitors);  // every monitor's box

// sdl_wait.cpp
std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline);
// Translates every event SDL already has into the queue.
void TakePendingEvents();

}  // namespace sdl_backend::detail
