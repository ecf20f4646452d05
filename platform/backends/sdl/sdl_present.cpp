#include "platform/backends/sdl/sdl_present.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/sdl/sdl_convert_rows.h"
#include "platform/backends/sdl/sdl_cover_scale.h"
#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/drawing/display.h"
#include "platform/system/debug_output.h"

namespace sdl_backend::detail {

namespace {

using present::Path;
using present::Presenter;

// The presenters' part of the backend's record.
std::map<SDL_Window*, Presenter>& presenters = record.present.presenters;
// The window's, during OpenPresenter and PresentFrame.
Presenter*& current = record.present.current;

void Report(const std::string& text) { OutputDebugString(("orvane: " + text).c_str()); }

// Whether the shown part lies wholly on the frame's screen.
bool OnScreen(const DisplayFrame& frame, const Area& shown)
{
    return shown.x >= 0 && shown.y >= 0 && shown.x + shown.w <= frame.width &&
           shown.y + shown.h <= frame.height;
}

// The frame's index at the shown part's top-left corner.
const uint8_t* ShownIndices(const DisplayFrame& frame, const Area& shown)
{
    return rows::Source(frame.pixels, frame.width, shown.y) + shown.x;
}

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

void BuildTable(const SDL_PixelFormat* format)
{
    Presenter& presenter = *current;
    const auto& palette = *presenter.frame->palette;
    for (int i = 0; i < display::SystemPaletteSize; ++i)
        presenter.table[i] = SDL_MapRGB(format, palette[i].red, palette[i].green, palette[i].blue);
    presenter.tableFormat = format->format;
    presenter.tableValid = true;
}

// Converts the window's rows top to bottom - 1 of the shown part of the
// screen into 32-bit pixels of `format`, row `top` at `firstRow`; what lies
// off the screen (a window made larger than asked) is black.
void Convert(const SDL_PixelFormat* format, void* firstRow, int pitch, int width, int top,
             int bottom, const Area& shown)
{
    if (top >= bottom) return;
    Presenter& presenter = *current;
    if (!presenter.tableValid || presenter.tableFormat != format->format) BuildTable(format);
    const uint64_t start = NowMicros();
    const DisplayFrame& frame = *presenter.frame;
    ConvertRegion(frame.pixels, frame.width, frame.height, shown.x, shown.y + top, presenter.table,
                  SDL_MapRGB(format, 0, 0, 0), firstRow, pitch, width, bottom - top,
                  presenter.convertPath);
    if (presenter.cover)
        DrawCoverDialogs(frame, presenter.table, firstRow, pitch, width, top, bottom, shown);
    presenter.stats->convertMicros += NowMicros() - start;
    presenter.stats->convertedPixels +=
        static_cast<uint64_t>(width) * static_cast<uint64_t>(bottom - top);
}

// The rows of a target `height` rows high to convert.
void RowsToConvert(const FrameChange& change, int height, int& top, int& bottom)
{
    top = change.convertAll ? 0 : std::clamp(change.top, 0, height);
    bottom = change.convertAll ? height : std::clamp(change.bottom, top, height);
}

// A first frame mostly of one colour (the black the saver starts with, maybe
// with the first rows of a picture) is filled by the server, and only the
// rows of other colours are converted and sent; the rest of the surface is
// written with the next frame. Changes `change` to say those rows.
bool FillFirstFrame(SDL_Window* window, SDL_Surface* surface, const Area& shown,
                    FrameChange& change)
{
    Presenter& presenter = *current;
    const DisplayFrame& frame = *presenter.frame;
    if (shown.w <= 0 || shown.h <= 0 || !OnScreen(frame, shown)) return false;
    const auto width = static_cast<size_t>(shown.w);
    auto row = [&](int y) { return rows::Source(ShownIndices(frame, shown), frame.width, y); };
    // The colour of the last row's first pixel; a row is of it when it
    // starts with it and equals itself shifted by one pixel.
    const uint8_t index = row(shown.h - 1)[0];
    auto ofIndex = [&](int y) {
        return row(y)[0] == index && std::memcmp(row(y), row(y) + 1, width - 1) == 0;
    };
    int top = 0, bottom = shown.h;
    while (top < bottom && ofIndex(top)) ++top;
    while (bottom > top && ofIndex(bottom - 1)) --bottom;
    if (bottom - top > shown.h / 2) return false;
    if (!presenter.tableValid || presenter.tableFormat != surface->format->format)
        BuildTable(surface->format);
    if (!FillWindow(window, presenter.table[index])) return false;
    change.convertAll = change.sendAll = false;
    change.top = top;
    change.bottom = bottom;
    return true;
}

bool ShowThroughSurface(SDL_Window* window, const Area& shown, FrameChange change)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        Report(std::string("no window surface: ") + SDL_GetError());
        return false;
    }
    Presenter& presenter = *current;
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
        filled = target == surface && FillFirstFrame(window, surface, shown, change);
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
    int top = 0, bottom = 0;
    RowsToConvert(change, target->h, top, bottom);
    if (top < bottom) {
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        Convert(target->format,
                static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(top) * target->pitch,
                target->pitch, target->w, top, bottom, shown);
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

bool ShowThroughTexture(const Area& shown, FrameChange change)
{
    Presenter& presenter = *current;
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
    int top = 0, bottom = 0;
    RowsToConvert(change, h, top, bottom);
    if (top < bottom) {
        const SDL_Rect rows{0, top, w, bottom - top};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(presenter.texture, &rows, &pixels, &pitch) != 0) return false;
        Convert(presenter.textureFormat, pixels, pitch, w, top, bottom, shown);
        SDL_UnlockTexture(presenter.texture);
    }
    SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr, nullptr);
    SDL_RenderPresent(presenter.renderer);
    return true;
}

}  // namespace

void OpenPresenter(SDL_Window* window)
{
    ClosePresenter(window);
    Presenter& presenter = presenters[window];
    const char* wanted = std::getenv("ORVANE_PRESENT");
    const std::string mode = wanted ? wanted : "surface";
    presenter.path = Path::Surface;
    if (mode != "texture" && mode != "auto") return;
    presenter.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!presenter.renderer) {
        Report(std::string("no accelerated renderer, presenting through the window surface: ") +
               SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(presenter.renderer, &info);
    const std::string name = info.name ? info.name : "";
    bool software = name == "software" || (info.flags & SDL_RENDERER_ACCELERATED) == 0;
    if (mode == "auto" && !software && name.rfind("opengl", 0) == 0) software = IsSoftwareGl();
    if (software && (mode == "auto" || name == "software")) {
        SDL_DestroyRenderer(presenter.renderer);
        presenter.renderer = nullptr;
        return;
    }
    presenter.path = Path::Texture;
    presenter.textureFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
}

void ClosePresenter(SDL_Window* window)
{
    const auto found = presenters.find(window);
    if (found == presenters.end()) return;
    Presenter& presenter = found->second;
    if (presenter.texture) SDL_DestroyTexture(presenter.texture);
    if (presenter.renderer) SDL_DestroyRenderer(presenter.renderer);
    if (presenter.textureFormat) SDL_FreeFormat(presenter.textureFormat);
    SDL_FreeSurface(presenter.staging);
    presenters.erase(found);
}

namespace {

// A picture being painted goes the chosen way. One held (no pixel changed
// since the last frame) is judged once, as the pair table's way pays for most
// pictures but not for finely grained ones; only whole conversions take it.
void ChoosePath(const Area& shown, const FrameChange& change)
{
    Presenter& presenter = *current;
    const bool held = change.top >= change.bottom;
    if (!held || shown != presenter.pairsArea) presenter.pairsJudged = false;
    if (held && change.convertAll && !presenter.pairsJudged) {
        const DisplayFrame& frame = *presenter.frame;
        presenter.pairsSuit = OnScreen(frame, shown) &&
                              PairsSuit(ShownIndices(frame, shown), frame.width, shown.w, shown.h);
        presenter.pairsJudged = true;
        presenter.pairsArea = shown;
    }
    presenter.convertPath = held && presenter.pairsJudged && presenter.pairsSuit
                                ? ConvertPath::Pairs
                                : ChosenConvertPath();
}

}  // namespace

bool PresentFrame(SDL_Window* window, const Area& shown, int scale, const DisplayFrame& frame,
                  const FrameChange& change, PresentStats& stats)
{
    const auto found = presenters.find(window);
    if (found == presenters.end()) return false;
    current = &found->second;
    Presenter& presenter = *current;
    presenter.scale = scale;
    presenter.cover = window == Get().window;
    presenter.stats = &stats;
    presenter.frame = &frame;
    ChoosePath(shown, change);
    // Every colour may have moved when every pixel is converted: the table
    // follows the frame's palette.
    if (change.convertAll) presenter.tableValid = false;
    // The cover's magnified dialogs may need more rows than the layer changed.
    const FrameChange widened = presenter.cover ? CoverDialogs(frame, shown, change) : change;
    return presenter.path == Path::Texture ? ShowThroughTexture(shown, widened)
                                           : ShowThroughSurface(window, shown, widened);
}

const char* PresenterName(SDL_Window* window)
{
    const auto found = presenters.find(window);
    if (found == presenters.end()) return "none";
    return found->second.path == Path::Texture ? "texture" : "surface";
}

}  // namespace sdl_backend::detail
