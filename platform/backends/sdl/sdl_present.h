// The way frames reach the window: the one place that knows it, so that
// another way can be added beside the two there are.
//
// The window's own surface (shared-memory images on X11) is the default:
// the screen is converted straight into the image the X server reads, and
// only the rows that changed are converted and sent. With no GPU, SDL's
// renderers go through a software GL that costs most of a core at 1080p. An
// accelerated renderer with a streaming texture is used when
// ORVANE_PRESENT=texture, or with ORVANE_PRESENT=auto when the renderer is a
// real GPU (not SDL's software renderer, not Mesa's llvmpipe/softpipe/swrast).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/sdl/sdl_geometry.h"

namespace sdl_backend::detail {

// What differs from the frame shown last.
struct FrameChange {
    bool convertAll = true;  // every pixel (colours moved, a new or moved window, the first frame)
    int top = 0;             // else the window's rows top to bottom - 1 (none when equal)
    int bottom = 0;
    bool sendAll = true;  // the whole window reaches the server again (it was exposed)
};

// Each window has a way of its own.
// Chooses the way for a newly made window.
void OpenPresenter(SDL_Window* window);
// Lets go of what the way made for the window, before the window goes.
void ClosePresenter(SDL_Window* window);
// Shows the part `shown` of the frame's screen in the window, each pixel
// scale x scale; the time spent converting is added to `stats`.
bool PresentFrame(SDL_Window* window, const Area& shown, int scale, const DisplayFrame& frame,
                  const FrameChange& change, PresentStats& stats);
const char* PresenterName(SDL_Window* window);  // "surface" or "texture"

// What this file's ways keep: its part of the backend's record (sdl_record.h).
namespace present {

enum class Path { Surface, Texture };

struct Presenter {
    Path path = Path::Surface;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_PixelFormat* textureFormat = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_Surface* staging = nullptr;       // 32-bit copy for window surfaces of another depth
    const SDL_Surface* target = nullptr;  // what the last frame was converted into
    int targetWidth = 0;
    int targetHeight = 0;

    PixelTable table{};
    uint32_t tableFormat = 0;
    const DisplayFrame* frame = nullptr;  // the one being shown, during PresentFrame
    bool tableValid = false;

    // The way the frame is converted: the chosen one, or the pair table's
    // once a held picture is found to suit it.
    ConvertPath convertPath = ChosenConvertPath();
    bool pairsJudged = false;  // for the picture shown in pairsArea
    bool pairsSuit = false;
    Area pairsArea{};
    // The window was filled by the server and the surface not written: it
    // must be converted whole before any of it is sent.
    bool surfaceUnwritten = false;

    PresentStats* stats = nullptr;  // the caller's, during PresentFrame
    int scale = 1;                  // the caller's, during PresentFrame
    bool cover = false;             // whether the window is the cover, during PresentFrame
};

struct Part {
    std::map<SDL_Window*, Presenter> presenters;
    Presenter* current = nullptr;  // the window's, during OpenPresenter and PresentFrame
};

}  // namespace present

// sdl_fill.cpp: fills the whole window with a pixel of the window surface's
// format on the display server; false where that cannot be done (not X11).
bool FillWindow(SDL_Window* window, uint32_t pixel);

}  // namespace sdl_backend::detail
