// The cover's windows on Wayland and the way frames reach them.
//
// SDL2's Wayland driver has no window surface of its own: its framebuffer is
// a GL texture, which without a GPU costs a third of a core for a picture
// that stands still. Each window gets two buffers in shared memory instead;
// the screen's indices are converted straight into the one the compositor is
// not reading, only the rows that changed since that buffer was drawn, and
// the rows that changed since the last commit are damaged. A window commits
// again only once the compositor has asked for its next frame, so frames
// never pile up behind an output that is slow or not shown; what changes
// meanwhile is shown when it asks.
//
// Our objects live on an event queue of their own, which SDL's reading of
// the connection fills and which is dispatched here only.
#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_internal.h"
#include "platform/backends/sdl/sdl_record.h"
#include "platform/backends/sdl/wayland/wayland_cover.h"
#include "platform/backends/sdl/x11/cover_layout.h"
#include "platform/pixels/painter.h"

namespace sdl_backend::detail {

namespace {

// This part's record.
Covers& covers = record.wayland;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !covers.shm)
        covers.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void GlobalGone(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener{Global, GlobalGone};

void Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener BufferListener{Released};

void FrameDone(void* data, wl_callback* callback, uint32_t)
{
    wl_callback_destroy(callback);
    static_cast<Output*>(data)->frame = nullptr;
}
const wl_callback_listener FrameListener{FrameDone};

bool Connect(wl_display* display)
{
    covers.display = display;
    covers.queue = wl_display_create_queue(display);
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), covers.queue);
    covers.registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(covers.registry, &RegistryListener, nullptr);
    wl_display_roundtrip_queue(display, covers.queue);
    return covers.shm != nullptr;
}

void DropBuffers(Output& output)
{
    for (Buffer& buffer : output.buffers) {
        if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
        buffer = Buffer{};
    }
    if (output.memory) munmap(output.memory, output.memorySize);
    output.memory = nullptr;
    output.memorySize = 0;
    output.width = output.height = 0;
}

// Two buffers of width x height pixels in one shared-memory file.
bool MakeBuffers(Output& output, int width, int height)
{
    DropBuffers(output);
    const int stride = width * 4;
    const size_t one = static_cast<size_t>(stride) * static_cast<size_t>(height);
    const int fd = memfd_create("orvane-output", MFD_CLOEXEC);
    if (fd < 0) {
        Report(std::string("cannot make a buffer: ") + std::strerror(errno));
        return false;
    }
    if (ftruncate(fd, static_cast<off_t>(2 * one)) != 0) {
        Report(std::string("cannot make a buffer: ") + std::strerror(errno));
        close(fd);
        return false;
    }
    void* memory = mmap(nullptr, 2 * one, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        Report(std::string("cannot map a buffer: ") + std::strerror(errno));
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(covers.shm, fd, static_cast<int32_t>(2 * one));
    for (size_t i = 0; i < output.buffers.size(); ++i) {
        Buffer& buffer = output.buffers[i];
        buffer.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width,
                                                  height, stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffer.buffer, &BufferListener, &buffer);
        buffer.pixels = static_cast<uint8_t*>(memory) + i * one;
    }
    wl_shm_pool_destroy(pool);
    close(fd);
    output.memory = memory;
    output.memorySize = 2 * one;
    output.width = width;
    output.height = height;
    output.damage = Rows{};
    return true;
}

// The frame's rows `rows` (screen rows) as the output's rows.
Rows OutputRows(const Output& output, const Rows& rows)
{
    if (rows.all) return rows;
    const int top = std::clamp(rows.top - output.shown.y, 0, output.height);
    return Rows{false, top, std::clamp(rows.bottom - output.shown.y, top, output.height)};
}

void Show(Output& output)
{
    if (!covers.frame) return;
    output.owed = true;
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(output.window, &width, &height);
    if (width <= 0 || height <= 0) return;
    if ((width != output.width || height != output.height) && !MakeBuffers(output, width, height))
        return;
    if (output.frame) return;
    Buffer* target = nullptr;
    for (Buffer& buffer : output.buffers)
        if (!buffer.busy && !target) target = &buffer;
    if (!target) return;
    Rows rows = target->stale;
    if (rows.all) rows = Rows{false, 0, height};
    if (rows.top < rows.bottom) {
        const int stride = width * 4;
        const pixels::ConvertStats took =
            output.painter.Paint(target->pixels + static_cast<ptrdiff_t>(rows.top) * stride, stride,
                                 width, rows.top, rows.bottom);
        covers.stats->convertMicros += took.micros;
        covers.stats->convertedPixels += took.pixels;
    }
    target->stale.Clear();
    const Rows damage = output.damage.all ? Rows{false, 0, height} : output.damage;
    wl_surface_attach(output.surface, target->buffer, 0, 0);
    // Damage in the buffer's pixels needs a surface of version 4; before that
    // the surface's own units, the same while the buffer is not scaled.
    constexpr uint32_t BufferDamageSince = 4;
    if (damage.top < damage.bottom &&
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(output.surface)) >= BufferDamageSince)
        wl_surface_damage_buffer(output.surface, 0, damage.top, width, damage.bottom - damage.top);
    else if (damage.top < damage.bottom)
        wl_surface_damage(output.surface, 0, damage.top, width, damage.bottom - damage.top);
    output.frame = wl_surface_frame(output.queued);
    wl_callback_add_listener(output.frame, &FrameListener, &output);
    wl_surface_commit(output.surface);
    target->busy = true;
    output.damage.Clear();
    output.owed = false;
}

}  // namespace

bool OnWayland()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "wayland") == 0;
}

bool WaylandConnectionLost()
{
    if (!OnWayland()) return false;
    wl_display* display = covers.display;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* any = AnyWindow();
    if (!display && any && SDL_GetWindowWMInfo(any, &info) && info.subsystem == SDL_SYSWM_WAYLAND)
        display = info.info.wl.display;
    return display && wl_display_get_error(display) != 0;
}

namespace {

Area ShownPart(const SDL_Rect& bounds)
{
    const SDL_Rect& screen = Get().bounds;
    return Area{bounds.x - screen.x, bounds.y - screen.y, bounds.w, bounds.h};
}

// A fullscreen window on SDL's display `index`, or nothing.
std::unique_ptr<Output> MakeOutput(int index)
{
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index, &bounds) != 0) return nullptr;
    const int at = static_cast<int>(SDL_WINDOWPOS_UNDEFINED_DISPLAY(index));
    SDL_Window* window = SDL_CreateWindow(
        covers.title, at, at, bounds.w, bounds.h,
        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    if (!window) {
        Report(std::string("cannot create a window on output ") + std::to_string(index) + ": " +
               SDL_GetError());
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    if (!covers.display && !Connect(info.info.wl.display)) {
        Report("the compositor offers no shared memory");
        SDL_DestroyWindow(window);
        return nullptr;
    }
    auto output = std::make_unique<Output>();
    output->window = window;
    output->id = SDL_GetWindowID(window);
    output->shown = ShownPart(bounds);
    output->surface = info.info.wl.surface;
    output->queued = static_cast<wl_surface*>(wl_proxy_create_wrapper(output->surface));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(output->queued), covers.queue);
    return output;
}

void DropOutput(Output& output)
{
    DropBuffers(output);
    if (output.frame) wl_callback_destroy(output.frame);
    wl_proxy_wrapper_destroy(output.queued);
    SDL_DestroyWindow(output.window);
}

// SDL's cover window is the first output's.
void NameCover()
{
    Get().window = covers.outputs.empty() ? nullptr : covers.outputs.front()->window;
}

}  // namespace

SDL_Window* OpenOutputCovers(const char* title)
{
    const State& s = Get();
    covers = Covers{};
    covers.title = title;
    for (int i = 0; i < s.displayCount; ++i)
        if (std::unique_ptr<Output> output = MakeOutput(i))
            covers.outputs.push_back(std::move(output));
    if (covers.outputs.empty()) {
        CloseOutputCovers();
        return nullptr;
    }
    return covers.outputs.front()->window;
}

bool FollowOutputs()
{
    if (covers.outputs.empty()) return false;
    std::vector<Area> now;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(i, &bounds) == 0) now.push_back(ShownPart(bounds));
    }
    if (now == covers.parts || now.empty()) return false;
    // Each output keeps the window that showed its part; the compositor has
    // moved the window of an output that went onto another, and may have
    // laid the rest out anew: such a window shows what an output without one
    // now shows. The window that has the keyboard is kept whatever it
    // showed, as a compositor may give the keyboard to none of the others. A
    // window still without an output goes; an output without a window gets
    // one.
    std::vector<std::unique_ptr<Output>> old = std::move(covers.outputs);
    covers.outputs.clear();
    SDL_Window* focused = SDL_GetKeyboardFocus();
    std::vector<std::unique_ptr<Output>> placed(now.size());
    const auto take = [&](auto fits) {
        for (size_t i = 0; i < now.size(); ++i)
            for (std::unique_ptr<Output>& output : old)
                if (!placed[i] && output && fits(*output, now[i])) placed[i] = std::move(output);
    };
    const auto same = [](const Output& output, const Area& part) { return output.shown == part; };
    const auto isFocused = [focused](const Output& output, const Area&) {
        return output.window == focused;
    };
    take([&](const Output& o, const Area& part) { return isFocused(o, part) && same(o, part); });
    take(isFocused);
    take(same);
    take([](const Output&, const Area&) { return true; });
    for (std::unique_ptr<Output>& output : old)
        if (output) DropOutput(*output);
    for (size_t i = 0; i < now.size(); ++i) {
        if (!placed[i]) {
            placed[i] = MakeOutput(static_cast<int>(i));
            if (!placed[i]) continue;
        }
        Output& output = *placed[i];
        if (output.shown != now[i] || output.frame) {
            // A frame asked for on an output that went never comes.
            if (output.frame) wl_callback_destroy(output.frame);
            output.frame = nullptr;
            output.shown = now[i];
            for (Buffer& buffer : output.buffers) buffer.stale = Rows{};
            output.damage = Rows{};
        }
        covers.outputs.push_back(std::move(placed[i]));
    }
    covers.parts = now;
    NameCover();
    // (In the layer's coordinates already: the screen's corner is at 0, 0.)
    Get().monitors = LayerMonitors(now, 0, Origin{}, Get().bounds.w, Get().bounds.h);
    return true;
}

bool HasOutputCovers() { return !covers.outputs.empty(); }

void CloseOutputCovers()
{
    for (const std::unique_ptr<Output>& output : covers.outputs) DropOutput(*output);
    if (covers.shm) wl_shm_destroy(covers.shm);
    if (covers.registry) wl_registry_destroy(covers.registry);
    if (covers.display) wl_display_flush(covers.display);
    if (covers.queue) wl_event_queue_destroy(covers.queue);
    covers = Covers{};
}

bool PresentOutputs(const DisplayFrame& frame, const FrameChange& change, PresentStats& stats)
{
    covers.frame = &frame;
    covers.stats = &stats;
    Rows changed{change.convertAll, change.top, change.bottom};
    const Rows sent = change.sendAll ? Rows{} : changed;
    wl_display_dispatch_queue_pending(covers.display, covers.queue);
    for (const std::unique_ptr<Output>& output : covers.outputs) {
        // Its rows; the colour table follows the frame's colours.
        FrameChange own = change;
        own.top -= output->shown.y;
        own.bottom -= output->shown.y;
        output->painter.Begin(frame, output->shown, own, Get().scaleSources, Get().monitors);
        for (Buffer& buffer : output->buffers) buffer.stale.Add(OutputRows(*output, changed));
        output->damage.Add(OutputRows(*output, sent));
        Show(*output);
    }
    wl_display_flush(covers.display);
    return true;
}

void OutputCoversWork()
{
    if (!covers.display) return;
    if (wl_display_dispatch_queue_pending(covers.display, covers.queue) <= 0) return;
    bool shown = false;
    for (const std::unique_ptr<Output>& output : covers.outputs)
        if (output->owed && !output->frame) {
            Show(*output);
            shown = true;
        }
    if (shown) wl_display_flush(covers.display);
}

wl_display* OutputCoversDisplay() { return covers.display; }

WindowOrigin OutputOrigin(const SDL_Event& event)
{
    Uint32 id = 0;
    switch (event.type) {
    case SDL_MOUSEMOTION: id = event.motion.windowID; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: id = event.button.windowID; break;
    default: break;
    }
    for (const std::unique_ptr<Output>& output : covers.outputs)
        if (output->id == id) return WindowOrigin{output->shown.x, output->shown.y};
    return WindowOrigin{};
}

void OutputCoverFocused(const SDL_Event& event)
{
    SDL_Window* window = SDL_GetWindowFromID(event.window.windowID);
    if (!window) return;
    // Cleared first: SDL keeps a grab it recorded while the window lacked the focus.
    SDL_SetWindowKeyboardGrab(window, SDL_FALSE);
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
}

}  // namespace sdl_backend::detail
