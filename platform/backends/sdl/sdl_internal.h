// What the SDL backend's files share: the connection's state and the entry
// points each file provides to the others. Not for use outside this folder.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_events.h"
#include "platform/backends/sdl/sdl_frame.h"
#include "platform/scale.h"

namespace sdl_backend::detail {

struct State {
    bool open = false;
    SDL_Rect bounds{};  // every monitor's bounding box, in the server's coordinates
    int displayCount = 0;
    MonitorLayout monitors;  // in the layer's screen pixels
    double refreshHz = 60.0;
    SDL_Window* window = nullptr;
    // Cover: borderless, above all, over every monitor (saver mode).
    // Ordinary: a desktop window framing the layer's visible windows.
    enum class Kind { Cover, Ordinary } kind = Kind::Cover;  // the window's, while there is one
    Area shown{};       // the part of the layer's screen the window shows
    int scale = 1;      // the ordinary window shows each of the layer's pixels scale x scale
    std::string title;  // the window's title, UTF-8
    bool saverMode = false;
    EventTranslator translator;
    std::deque<InputEvent> queue;  // one SDL event can stand for several InputEvents
};
State& Get();

// Microseconds on a steady clock, for pacing presents.
uint64_t NowMicros();

// sdl_video.cpp
// Makes the window, or remakes, moves and resizes it, to what the mode and
// the layer's windows call for.
bool EnsureWindow();
void Present(const DisplayFrame& frame);
std::optional<uint64_t> OwedPresentAt();  // NowMicros time an owed present may be done
void PayOwedPresent();
void Exposed();  // the window's contents were lost: show them again
bool FramePresented();
PresentStats VideoStats();
void CloseVideo();

// sdl_cursor.cpp
POINT CursorPos();
void SetCursorPos(int16_t x, int16_t y);
void SetSaverMode(bool on);

// sdl_cover.cpp
// Saver mode with its window made: keep the screen covered and the input held.
void CoverOn();
void CoverOff();
void CoverEvent(const SDL_Event& event);  // every event SDL gives, before it is translated
// When a missing grab is to be tried again (NowMicros), if one is missing.
std::optional<uint64_t> CoverWorkAt();
void DoCoverWork();
// Where the cover window's corner really is on the screen (a window manager
// may have moved it); 0,0 while there is no cover or it is not on X11.
WindowOrigin CoverOrigin();
// Whether a pointer position over the cover is the user's. Under XWayland
// the pointer is the compositor's: until it gives the window the focus, the
// positions are XWayland's last guess, and the compositor's own place comes as
// a jump from there, which must not count as the user's move.
bool CoverCountsMotion();

// sdl_cover_place.cpp (X11; elsewhere only SDL_ShowWindow)
// Shows the cover window made hidden, asking a window manager for the
// fullscreen state over every monitor.
void ShowCoverWindow(SDL_Window* window);

// sdl_scale.cpp
// The ordinary window's scale for showing `area` (platform/scale.h), and
// where the window goes so that its centre stays the area's, on its monitor.
int OrdinaryScale(const Area& area);
SDL_Point OrdinaryWindowPosition(const Area& area, int scale);
// Turns a mouse event's window position back into the layer's pixels.
void ScaleBack(SDL_Event& event, int scale);
// Where the scale comes from (read once); the cover's dialogs take it too.
const scale::Sources& ScaleSources();

// sdl_connection.cpp
enum class ConnectionWait {
    Unwatched,  // the connection cannot be watched (not X11, no window): SDL waits itself
    Quiet,      // the whole timeout passed with nothing for SDL
    Ready,      // SDL should look now: something may have come
};
// Waits up to timeoutMicros (-1: no limit; 0: only looks) for something SDL
// should look at.
ConnectionWait WaitOnConnection(int64_t timeoutMicros);
// SDL has just taken everything the connection had.
void SdlLooked();
void ForgetConnection();  // the video subsystem closes
void Bell();              // the X server's bell at its own volume; nothing elsewhere

// sdl_monitors.cpp
MonitorLayout ReadMonitors(const SDL_Rect& bounds);  // bounds: every monitor's box

// sdl_wait.cpp
std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline);
// Translates every event SDL already has into the queue.
void TakePendingEvents();

}  // namespace sdl_backend::detail
