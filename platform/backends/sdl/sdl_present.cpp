#include "platform/backends/sdl/sdl_present.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/pixels/painter.h"

namespace sdl_backend::detail {

namespace {

enum class Path { Surface, Texture };

}  // namespace

struct Presenter {
    explicit Presenter(bool cover) : painter(cover) {}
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
    pixels::Painter painter;
    // The window was filled by the server and the surface not written: it
    // must be converted whole before any of it is sent.
    bool surfaceUnwritten = false;

    PresentStats* stats = nullptr;  // the caller's, during PresentFrame
    int scale = 1;                  // the caller's, during PresentFrame
};

namespace {

bool IsSoftwareGl()
{
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(GlRenderer);
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

pixels::PixelMasks MasksOf(const SDL_PixelFormat* format)
{
    return pixels::PixelMasks{format->Rmask, format->Gmask, format->Bmask, format->Amask};
}

// Converts the window's rows top to bottom - 1 of the shown part of the
// screen into 32-bit pixels of `format`, row `top` at `firstRow`; what lies
// off the screen (a window made larger than asked) is black.
void Convert(Presenter& presenter, const SDL_PixelFormat* format, void* firstRow, int pitch,
             int width, int top, int bottom)
{
    presenter.painter.SetMasks(MasksOf(format));
    const pixels::ConvertStats took = presenter.painter.Paint(firstRow, pitch, width, top, bottom);
    presenter.stats->convertMicros += took.micros;
    presenter.stats->convertedPixels += took.pixels;
}

// A first frame mostly of one colour (the black the saver starts with, maybe
// with the first rows of a picture) is filled by the server, and only the
// rows of other colours are converted and sent; the rest of the surface is
// written with the next frame. Changes `change` to say those rows.
bool FillFirstFrame(Presenter& presenter, SDL_Window* window, SDL_Surface* surface,
                    const DisplayFrame& frame, const Area& shown, FrameChange& change)
{
    const std::optional<pixels::MostlyOneColour> one = pixels::FindOneColour(frame, shown);
    if (!one) return false;
    presenter.painter.SetMasks(MasksOf(surface->format));
    if (!FillWindow(window, presenter.painter.Pixel(one->index))) return false;
    change.convertAll = change.sendAll = false;
    change.top = one->top;
    change.bottom = one->bottom;
    return true;
}

bool ShowThroughSurface(Presenter& presenter, SDL_Window* window, const DisplayFrame& frame,
                        const Area& shown, FrameChange change)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        Report(std::string("no window surface: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* target = surface;
    // A scaled window is drawn at the layer's size, then blown up (nearest
    // neighbour: sharp).
    const int scale = std::max(presenter.scale, 1);
    if (surface->format->BytesPerPixel != 4 || scale > 1) {
        const int w = surface->w / scale, h = surface->h / scale;
        if (!presenter.staging || presenter.staging->w != w || presenter.staging->h != h) {
            SDL_FreeSurface(presenter.staging);
            presenter.staging =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!presenter.staging) return false;
        }
        target = presenter.staging;
    }
    // A new surface (after a resize) starts blank.
    bool filled = false;
    if (surface != presenter.target || surface->w != presenter.targetWidth ||
        surface->h != presenter.targetHeight) {
        change.convertAll = change.sendAll = true;
        filled =
            target == surface && FillFirstFrame(presenter, window, surface, frame, shown, change);
        if (filled) {
            presenter.target = surface;
            presenter.targetWidth = surface->w;
            presenter.targetHeight = surface->h;
        }
    } else if (presenter.surfaceUnwritten) {
        change.convertAll = true;
    }
    presenter.surfaceUnwritten = filled;
    if (filled && change.top >= change.bottom) return true;
    const auto [top, bottom] = change.ToConvert(target->h);
    if (top < bottom) {
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        Convert(presenter, target->format,
                static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(top) * target->pitch,
                target->pitch, target->w, top, bottom);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (scale > 1) {
            SDL_Rect rows{0, top, target->w, bottom - top};
            SDL_Rect scaled{0, top * scale, target->w * scale, (bottom - top) * scale};
            SDL_BlitScaled(target, &rows, surface, &scaled);
        } else if (target != surface) {
            SDL_Rect rows{0, top, target->w, bottom - top};
            SDL_BlitSurface(target, &rows, surface, &rows);
        }
        presenter.target = surface;
        presenter.targetWidth = surface->w;
        presenter.targetHeight = surface->h;
    }
    // Only the converted rows go to the server, unless all of it was lost.
    if (change.sendAll || top >= bottom) return SDL_UpdateWindowSurface(window) == 0;
    const SDL_Rect rows{0, top * scale, surface->w, (bottom - top) * scale};
    return SDL_UpdateWindowSurfaceRects(window, &rows, 1) == 0;
}

bool ShowThroughTexture(Presenter& presenter, const Area& shown, FrameChange change)
{
    const int w = shown.w;
    const int h = shown.h;
    if (!presenter.texture || presenter.textureWidth != w || presenter.textureHeight != h) {
        if (presenter.texture) SDL_DestroyTexture(presenter.texture);
        presenter.texture = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!presenter.texture) {
            Report(std::string("cannot create the screen texture: ") + SDL_GetError());
            return false;
        }
        presenter.textureWidth = w;
        presenter.textureHeight = h;
        change.convertAll = true;
    }
    const auto [top, bottom] = change.ToConvert(h);
    if (top < bottom) {
        const SDL_Rect rows{0, top, w, bottom - top};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(presenter.texture, &rows, &pixels, &pitch) != 0) return false;
        Convert(presenter, presenter.textureFormat, pixels, pitch, w, top, bottom);
        SDL_UnlockTexture(presenter.texture);
    }
    SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr, nullptr);
    SDL_RenderPresent(presenter.renderer);
    return true;
}

}  // namespace

void PresenterGone::operator()(Presenter* presenter) const
{
    if (presenter->texture) SDL_DestroyTexture(presenter->texture);
    if (presenter->renderer) SDL_DestroyRenderer(presenter->renderer);
    if (presenter->textureFormat) SDL_FreeFormat(presenter->textureFormat);
    SDL_FreeSurface(presenter->staging);
    delete presenter;
}

PresenterHandle OpenPresenter(SDL_Window* window, bool cover)
{
    PresenterHandle made(new Presenter(cover));
    Presenter& presenter = *made;
    const char* wanted = std::getenv("ORVANE_PRESENT");
    const std::string mode = wanted ? wanted : "surface";
    presenter.path = Path::Surface;
    if (mode != "texture" && mode != "auto") return made;
    presenter.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!presenter.renderer) {
        Report(std::string("no accelerated renderer, presenting through the window surface: ") +
               SDL_GetError());
        return made;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(presenter.renderer, &info);
    const std::string name = info.name ? info.name : "";
    bool software = name == "software" || (info.flags & SDL_RENDERER_ACCELERATED) == 0;
    if (mode == "auto" && !software && name.rfind("opengl", 0) == 0) software = IsSoftwareGl();
    if (software && (mode == "auto" || name == "software")) {
        SDL_DestroyRenderer(presenter.renderer);
        presenter.renderer = nullptr;
        return made;
    }
    presenter.path = Path::Texture;
    presenter.textureFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    return made;
}

bool PresentFrame(Presenter& presenter, SDL_Window* window, const Area& shown, int scale,
                  const DisplayFrame& frame, const FrameChange& change, PresentStats& stats)
{
    presenter.scale = scale;
    presenter.stats = &stats;
    // The cover's magnified dialogs may need more rows than the layer changed.
    const FrameChange widened =
        presenter.painter.Begin(frame, shown, change, Get().scaleSources, Get().monitors);
    return presenter.path == Path::Texture
               ? ShowThroughTexture(presenter, shown, widened)
               : ShowThroughSurface(presenter, window, frame, shown, widened);
}

POINT PresenterToLayer(const Presenter* presenter, POINT at)
{
    return presenter ? presenter->painter.ToLayer(at) : at;
}

const char* PresenterName(const Presenter* presenter)
{
    if (!presenter) return "none";
    return presenter->path == Path::Texture ? "texture" : "surface";
}

}  // namespace sdl_backend::detail
