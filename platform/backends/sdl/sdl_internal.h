// What the SDL backend's files share: the connection's state and the entry
// points each file provides to the others. Not for use outside this folder.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/backend.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_events.h"

namespace sdl_backend::detail {

struct State {
    bool open = false;
    SDL_Rect bounds{};  // every monitor's bounding box, in the server's coordinates
    int displayCount = 0;
    double refreshHz = 60.0;
    SDL_Window* window = nullptr;
    bool saverMode = false;
    EventTranslator translator;
    std::deque<InputEvent> queue;  // one SDL event can stand for several InputEvents
};
State& Get();

// Microseconds on a steady clock, for pacing presents.
uint64_t NowMicros();

// sdl_video.cpp
bool EnsureWindow();
void Present();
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
void FocusGained();

// sdl_wait.cpp
std::optional<InputEvent> WaitForInput(std::optional<DWORD> deadline);
// Translates every event SDL already has into the queue.
void TakePendingEvents();

}  // namespace sdl_backend::detail
