// Keeping the screen covered while the saver runs, and the input held.
//
// On X11 the cover is ours (sdl_x11_cover.h): SDL has no window then. With
// SDL's windows, on a Wayland compositor one fullscreen window per output
// (sdl_wayland_cover.cpp), only the keyboard's grab is asked for, which asks
// for the compositor's shortcuts, on the window that has the focus: a
// compositor's pointer is not ours to hold, and stays free to cross from one
// output's window to the next. With another video driver, one window at the
// monitors' bounds with SDL's grabs, asked for again whenever it regains the
// focus (SDL grabs only while its window has it).
#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/backends/sdl/sdl_wayland.h"
#include "platform/backends/sdl/sdl_x11_cover.h"

namespace sdl_backend::detail {

namespace {

// The cover's part of the backend's record: whether it is on.
bool& on = record.coverOn;

void SdlGrabs(bool grab)
{
    SDL_Window* window = Get().window;
    if (!window) return;
    // SDL's setters do nothing when the state asked for is already recorded,
    // even if the grab did not take: clear and set again.
    if (grab && !SDL_GetWindowMouseGrab(window)) SDL_SetWindowMouseGrab(window, SDL_FALSE);
    if (grab && !SDL_GetWindowKeyboardGrab(window)) SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
    SDL_SetWindowMouseGrab(window, grab ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window, grab ? SDL_TRUE : SDL_FALSE);
}

}  // namespace

void CoverOn()
{
    on = true;
    if (!Get().window) return;  // ours holds itself
    if (!HasOutputCovers()) SdlGrabs(true);
}

void CoverOff()
{
    if (!on) return;
    on = false;
    if (SDL_Window* grabbed = SDL_GetGrabbedWindow(); grabbed && HasOutputCovers()) {
        // The grab went with the focus, to whichever output's window has it.
        SDL_SetWindowKeyboardGrab(grabbed, SDL_FALSE);
    } else {
        SdlGrabs(false);
    }
}

void CoverEvent(const SDL_Event& event)
{
    if (!on || !Get().window || event.type != SDL_WINDOWEVENT) return;
    if (event.window.event != SDL_WINDOWEVENT_FOCUS_GAINED) return;
    if (HasOutputCovers())
        OutputCoverFocused(event);
    else
        SdlGrabs(true);
}

std::optional<uint64_t> CoverWorkAt() { return X11CoverWorkAt(); }

void DoCoverWork()
{
    OutputCoversWork();
    if (X11CoverOpen() && X11CoverWork(Get().queue)) CoverLost();
}

}  // namespace sdl_backend::detail
