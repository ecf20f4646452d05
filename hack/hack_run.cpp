#include "hack/hack_run.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "entry/program_state.h"
#include "platform/backend.h"
#include "platform/backends/xwindow/xwindow_backend.h"
#include "platform/drawing/gdi.h"
#include "platform/system/profile.h"
#include "platform/system/screen_memory.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"
#include "saver/saver_window_proc.h"

namespace {

constexpr const char* HackClassName = "OrvaneHackWindow";

bool IsInput(UINT message)
{
    // The key range runs one past WM_SYSKEYUP, to WM_SYSCHAR, so it also takes in the characters
    // that TranslateMessage makes from key presses.
    return (message >= WM_KEYDOWN && message <= WM_SYSKEYUP + 1) ||
           (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) || message == WM_ACTIVATE ||
           message == WM_ACTIVATEAPP;
}

// The saver window's procedure without the saver run's rules: no input ends
// anything and the corner does not keep the picture from starting.
LRESULT HackWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE || IsInput(message))
        return DefWindowProc(window, message, wParam, lParam);
    return SCREENSAVERPROC(window, message, wParam, lParam);
}

// What every picture of the run starts from: the backend, and the file its
// settings are read from.
struct Run {
    const BackendOps* ops = nullptr;
    std::string settingsFile;
};

// The picture reads its settings from a file as always; this run's is an
// anonymous file that goes with the process, so nothing is left behind.
bool HoldSettings(const HackOptions& options, std::string& file, std::string& error)
{
    const std::string text = HackSettingsText(options);
    const int fd = memfd_create("orvane-hack-settings", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        error = "cannot hold the settings for the run";
        return false;
    }
    file = "/proc/self/fd/" + std::to_string(fd);
    return true;
}

// What the run keeps for each pixel of its window: the screen, the hack
// window's surface and the 32-bit image the screen is converted into.
constexpr size_t BytesPerPixel = 6;

// A fresh program on a screen of this size, its settings read from the run's
// file: whatever the picture before held at its size is let go.
void FreshProgram(const Run& run, int16_t width, int16_t height)
{
    OpenProgram(*run.ops, platform::Screen{width, height});
    ModuleInstance = 1;
    profile::Bind(profile::Binding::SingleFile, run.settingsFile);
}

// One picture at the window's present size, until the window changes or the
// run ends.
void RunPicture(const Run& run)
{
    int16_t width = 0, height = 0;
    xwindow_backend::WindowSize(&width, &height);
    FreshProgram(run, width, height);
    WNDCLASS hackClass{};
    hackClass.style = CS_VREDRAW | CS_HREDRAW;
    hackClass.lpfnWndProc = HackWindowProc;
    hackClass.hInstance = ModuleInstance;
    hackClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    hackClass.lpszClassName = HackClassName;
    if (!RegisterClass(&hackClass)) return;
    if (CreateWindowEx(0, HackClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                       ModuleInstance, nullptr) == 0)
        return;
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// The picture at the window's size, if that fits in memory: false when it
// does not, before anything is made or when a block of it could not be had
// after all. Then nothing of it is kept.
bool DrawPicture(const Run& run)
{
    int16_t width = 0, height = 0;
    xwindow_backend::WindowSize(&width, &height);
    if (screen_memory::Fits(width, height, BytesPerPixel)) {
        try {
            RunPicture(run);
            return true;
        } catch (const std::bad_alloc&) {
        }
    }
    FreshProgram(run, 0, 0);
    return false;
}

void SayTooLarge(const char* after)
{
    int16_t width = 0, height = 0;
    xwindow_backend::WindowSize(&width, &height);
    std::fprintf(stderr, "orvane-hack: %s%s\n", screen_memory::TooLarge(width, height).c_str(),
                 after);
}

}  // namespace

std::string HackSettingsText(const HackOptions& options)
{
    LoadSaverSettings();
    // A copy, so the command line's values reach the text but leave the shared SaverSettings as
    // loaded.
    SaverSettingsRecord settings = SaverSettings;
    ApplyHackSettings(options, settings);
    // The protection key is written as 0 whatever the stored settings say, so this run has no
    // password protection.
    const std::pair<const char*, uint16_t> values[] = {
        {"Waves", settings.Waves},        {"Rate", settings.Rate},
        {"Type", settings.Type},          {"Delay", settings.Delay},
        {"Tweak", settings.Tweak},        {"Effect", settings.Effect},
        {SaverStrings.ProtectKeyName, 0}, {"Shifted", settings.Shifted},
    };
    std::string text = std::string("[") + SaverStrings.SectionName + "]\n";
    for (const auto& [key, value] : values)
        text += std::string(key) + "=" + std::to_string(value) + "\n";
    return text;
}

int RunHack(const HackOptions& options, unsigned long window)
{
    std::string error;
    Run run;
    run.ops = xwindow_backend::Open(window, error);
    if (run.ops == nullptr) {
        std::fprintf(stderr, "orvane-hack: %s\n", error.c_str());
        return 1;
    }
    if (!HoldSettings(options, run.settingsFile, error)) {
        std::fprintf(stderr, "orvane-hack: %s\n", error.c_str());
        xwindow_backend::Close();
        return 1;
    }
    // A window too large at the start ends the run; one that grows too large
    // later is waited out, drawing nothing, until it is made smaller.
    bool drawn = false, waiting = false;
    for (;;) {
        if (DrawPicture(run)) {
            drawn = true;
            waiting = false;
        } else if (!drawn) {
            SayTooLarge("");
            xwindow_backend::Close();
            return 1;
        } else {
            if (!waiting) SayTooLarge("; drawing again when the window is smaller");
            waiting = true;
            xwindow_backend::WaitForChange();
        }
        if (xwindow_backend::WhyEnded() != xwindow_backend::End::Resized) break;
        xwindow_backend::Resume();
    }
    xwindow_backend::Close();
    return 0;
}
