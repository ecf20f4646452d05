// The window and presenting: the layer's screen of system-palette indices
// converted into the window once per change, at most once per refresh.
//
// Which window: in saver mode one borderless window above all others covers
// every monitor; otherwise an ordinary desktop window frames the layer's
// visible top-level windows, follows them as they come, go and grow, and
// takes the active one's caption as its title. Changing between the two
// makes the window again, as most of what differs is fixed at creation.
//
// Two ways to the screen. The window's own surface (shared-memory images on
// X11) is the default: with no GPU, SDL's renderers go through a software GL
// that costs most of a core at 1080p. An accelerated renderer with a streaming
// texture is used when ORVANE_PRESENT=texture, or with ORVANE_PRESENT=auto
// when the renderer is a real GPU (not SDL's software renderer, not Mesa's
// llvmpipe/softpipe/swrast).
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backends/sdl/sdl_convert.h"
#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_keys.h"
#include "platform/drawing/display.h"
#include "platform/system/debug_output.h"

namespace sdl_backend::detail {

namespace {

enum class Path { Surface, Texture };

struct Video {
    Path path = Path::Surface;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_PixelFormat* textureFormat = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_Surface* staging = nullptr;     // 32-bit copy for window surfaces of another depth
    const SDL_Surface* target = nullptr; // what the last frame was converted into
    int targetWidth = 0;
    int targetHeight = 0;

    PixelTable table{};
    uint32_t tableFormat = 0;
    uint64_t tablePalette = 0;
    bool tableValid = false;

    uint64_t shownPixels = 0;
    uint64_t shownPalette = 0;
    bool presented = false;
    bool exposed = false;
    bool fresh = false;  // the window is new, moved or resized: draw it all
    bool owed = false;
    bool windowFailed = false;
    uint64_t lastPresent = 0;
    uint64_t interval = 16667;
    uint64_t owedWait = 16667;  // how long after the last frame the owed one may come
    PresentStats stats;
};

Video video;

// The shortest time between two frames that differ only in their colours.
constexpr uint64_t ColoursOnlyMicros = 33333;

void Report(const std::string& text) { OutputDebugString(("orvane: " + text).c_str()); }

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

void ChoosePath(SDL_Window* window)
{
    const char* wanted = std::getenv("ORVANE_PRESENT");
    const std::string mode = wanted ? wanted : "surface";
    video.path = Path::Surface;
    if (mode != "texture" && mode != "auto") return;
    video.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!video.renderer) {
        Report(std::string("no accelerated renderer, presenting through the window surface: ") +
               SDL_GetError());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(video.renderer, &info);
    const std::string name = info.name ? info.name : "";
    bool software = name == "software" || (info.flags & SDL_RENDERER_ACCELERATED) == 0;
    if (mode == "auto" && !software && name.rfind("opengl", 0) == 0) software = IsSoftwareGl();
    if (software && (mode == "auto" || name == "software")) {
        SDL_DestroyRenderer(video.renderer);
        video.renderer = nullptr;
        return;
    }
    video.path = Path::Texture;
    video.textureFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
}

void BuildTable(const SDL_PixelFormat* format)
{
    const auto& palette = display::SystemPalette();
    for (int i = 0; i < display::SystemPaletteSize; ++i)
        video.table[i] = SDL_MapRGB(format, palette[i].red, palette[i].green, palette[i].blue);
    video.tableFormat = format->format;
    video.tablePalette = display::PaletteVersion();
    video.tableValid = true;
}

// Converts the shown part of the screen into 32-bit pixels of `format`; what
// lies off the screen (a window made larger than asked) is black.
void Convert(const SDL_PixelFormat* format, void* pixels, int pitch, int width, int height)
{
    if (!video.tableValid || video.tableFormat != format->format ||
        video.tablePalette != display::PaletteVersion())
        BuildTable(format);
    const uint64_t start = NowMicros();
    const Area& shown = Get().shown;
    ConvertRegion(display::Pixels().data(), display::Width(), display::Height(), shown.x, shown.y,
                  video.table, SDL_MapRGB(format, 0, 0, 0), pixels, pitch, width, height);
    video.stats.convertMicros += NowMicros() - start;
}

bool ShowThroughSurface(SDL_Window* window, bool changed)
{
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
        Report(std::string("no window surface: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* target = surface;
    if (surface->format->BytesPerPixel != 4) {
        if (!video.staging || video.staging->w != surface->w || video.staging->h != surface->h) {
            SDL_FreeSurface(video.staging);
            video.staging = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32,
                                                           SDL_PIXELFORMAT_ARGB8888);
            if (!video.staging) return false;
        }
        target = video.staging;
    }
    // A new surface (after a resize) starts blank.
    if (surface != video.target || surface->w != video.targetWidth || surface->h != video.targetHeight)
        changed = true;
    if (changed) {
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        Convert(target->format, target->pixels, target->pitch, target->w, target->h);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (target != surface) SDL_BlitSurface(target, nullptr, surface, nullptr);
        video.target = surface;
        video.targetWidth = surface->w;
        video.targetHeight = surface->h;
    }
    return SDL_UpdateWindowSurface(window) == 0;
}

bool ShowThroughTexture(bool changed)
{
    const int w = Get().shown.w;
    const int h = Get().shown.h;
    if (!video.texture || video.textureWidth != w || video.textureHeight != h) {
        if (video.texture) SDL_DestroyTexture(video.texture);
        video.texture = SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!video.texture) {
            Report(std::string("cannot create the screen texture: ") + SDL_GetError());
            return false;
        }
        video.textureWidth = w;
        video.textureHeight = h;
        changed = true;
    }
    if (changed) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(video.texture, nullptr, &pixels, &pitch) != 0) return false;
        Convert(video.textureFormat, pixels, pitch, w, h);
        SDL_UnlockTexture(video.texture);
    }
    SDL_RenderCopy(video.renderer, video.texture, nullptr, nullptr);
    SDL_RenderPresent(video.renderer);
    return true;
}

void SignalReady()
{
    const char* fd = std::getenv("ORVANE_READY_FD");
    if (!fd || !*fd) return;
    char* end = nullptr;
    const long number = std::strtol(fd, &end, 10);
    if (*end != '\0' || number < 0) return;
    constexpr char Line[] = "READY\n";
    [[maybe_unused]] const ssize_t written = write(static_cast<int>(number), Line, sizeof Line - 1);
}

// What the window should be now.
struct Frame {
    State::Kind kind;
    Area area;
    std::string title;  // UTF-8
};

Frame WantedFrame()
{
    const State& s = Get();
    const Area screen{0, 0, s.bounds.w, s.bounds.h};
    if (s.saverMode) return Frame{State::Kind::Cover, screen, "Orvane"};
    std::optional<Area> previous;
    if (s.window && s.kind == State::Kind::Ordinary) previous = s.shown;
    return Frame{State::Kind::Ordinary, FramingArea(VisibleTopLevelRects(), screen.w, screen.h, previous),
                 Utf8FromLatin1(ActiveCaption("Orvane"))};
}

// The window goes with what was made for it; the counts and the first-frame
// state stay, so READY is still written once.
void DropWindow()
{
    State& s = Get();
    if (video.texture) SDL_DestroyTexture(video.texture);
    if (video.renderer) SDL_DestroyRenderer(video.renderer);
    if (video.textureFormat) SDL_FreeFormat(video.textureFormat);
    SDL_FreeSurface(video.staging);
    video.texture = nullptr;
    video.renderer = nullptr;
    video.textureFormat = nullptr;
    video.textureWidth = video.textureHeight = 0;
    video.staging = nullptr;
    video.target = nullptr;
    video.path = Path::Surface;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
}

bool Place(const Frame& frame)
{
    State& s = Get();
    if (s.window && s.kind != frame.kind) DropWindow();
    if (!s.window) {
        if (video.windowFailed || !s.open) return false;
        Uint32 flags = 0;
        if (frame.kind == State::Kind::Cover) {
            flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
            // Not FULLSCREEN_DESKTOP: a borderless window at the bounds covers the
            // screen as well, without SDL waiting ~100 ms for a window manager that
            // may not be there to confirm the change.
        }
        s.window = SDL_CreateWindow(frame.title.c_str(), s.bounds.x + frame.area.x,
                                    s.bounds.y + frame.area.y, frame.area.w, frame.area.h, flags);
        if (!s.window) {
            video.windowFailed = true;
            Report(std::string("cannot create the window: ") + SDL_GetError());
            return false;
        }
        s.kind = frame.kind;
        s.shown = frame.area;
        s.title = frame.title;
        video.fresh = true;
        video.interval = static_cast<uint64_t>(1e6 / s.refreshHz);
        ChoosePath(s.window);
        // A window made while the cursor is hidden must not show it either.
        if (s.saverMode) SDL_SetCursor(nullptr);
        return true;
    }
    if (frame.area != s.shown) {
        SDL_SetWindowSize(s.window, frame.area.w, frame.area.h);
        SDL_SetWindowPosition(s.window, s.bounds.x + frame.area.x, s.bounds.y + frame.area.y);
        s.shown = frame.area;
        video.fresh = true;
    }
    if (frame.title != s.title) {
        SDL_SetWindowTitle(s.window, frame.title.c_str());
        s.title = frame.title;
    }
    return true;
}

void Show(uint64_t now, const Frame& frame)
{
    video.owed = false;
    video.lastPresent = now;
    if (!Place(frame)) return;
    const bool changed = display::PixelVersion() != video.shownPixels ||
                         display::PaletteVersion() != video.shownPalette || !video.presented ||
                         video.fresh;
    video.fresh = false;
    const bool shown = video.path == Path::Texture ? ShowThroughTexture(changed)
                                                   : ShowThroughSurface(Get().window, changed);
    video.shownPixels = display::PixelVersion();
    video.shownPalette = display::PaletteVersion();
    video.exposed = false;
    if (!shown) return;
    ++video.stats.presents;
    if (!video.presented) {
        video.presented = true;
        SignalReady();
    }
}

}  // namespace

bool EnsureWindow() { return Place(WantedFrame()); }

void Present()
{
    State& s = Get();
    if (!s.open) return;
    // Top-level windows draw into surfaces of their own; this builds the
    // screen from them (and does nothing when none changed).
    display::Compose();
    const Frame wanted = WantedFrame();
    // A new title needs no frame: it need not wait for the next refresh.
    if (s.window && wanted.title != s.title) {
        SDL_SetWindowTitle(s.window, wanted.title.c_str());
        s.title = wanted.title;
    }
    const bool reshaped = !s.window || wanted.kind != s.kind || wanted.area != s.shown;
    const bool changed = display::PixelVersion() != video.shownPixels ||
                         display::PaletteVersion() != video.shownPalette || video.exposed ||
                         !video.presented || video.fresh || reshaped;
    if (!changed) {
        video.owed = false;
        return;
    }
    // When only the colours moved, every pixel still has to be converted; the
    // flow of a palette reads the same at 30 frames a second, for half the work.
    const bool coloursOnly = video.presented && !video.exposed && !video.fresh && !reshaped &&
                             display::PixelVersion() == video.shownPixels;
    const uint64_t wait = coloursOnly ? std::max(video.interval, ColoursOnlyMicros) : video.interval;
    const uint64_t now = NowMicros();
    if (video.presented && now - video.lastPresent < wait) {
        if (!video.owed) ++video.stats.deferred;
        video.owed = true;
        video.owedWait = wait;
        return;
    }
    Show(now, wanted);
}

std::optional<uint64_t> OwedPresentAt()
{
    if (!video.owed) return std::nullopt;
    return video.lastPresent + video.owedWait;
}

void PayOwedPresent()
{
    if (video.owed && NowMicros() - video.lastPresent >= video.owedWait) Present();
}

void Exposed()
{
    // Before the first frame there is nothing of ours to show again.
    if (!video.presented) return;
    video.exposed = true;
    video.owed = true;
    video.owedWait = video.interval;
}

bool FramePresented() { return video.presented; }

PresentStats VideoStats()
{
    PresentStats stats = video.stats;
    stats.path = !Get().window ? "none" : video.path == Path::Texture ? "texture" : "surface";
    return stats;
}

void CloseVideo()
{
    DropWindow();
    ForgetConnection();
    video = Video{};
}

}  // namespace sdl_backend::detail
