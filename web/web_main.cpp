// orvane in a web page. The page opens on the saver run ("/s"); when it ends,
// the setup run; when that ends, the saver again, each run as a fresh program
// would start. A page that takes a new size (its window resized, the full
// screen entered or left, another pixel ratio) ends the run, which starts
// again at the new size, as a program started on a desktop of that size
// would. The saver's screen is the page's device pixels; the setup's is those
// divided by the page's scale, the scale of a dense screen made smaller until
// the setup dialog fits. The settings are control.ini in a folder of the
// page's memory file system, loaded from the browser's local storage at the
// start and stored back after every run and when the page goes away.
//
// Still mode (index.html?size=WxH&start=S&at=T[&ini=TEXT]) shows the screen
// that `orvane-render --size WxH --start S --at T` writes, from the same
// headless run, then sets document.body.dataset.ready = "1" (or
// dataset.error to a one-line reason). It reads the settings from TEXT, or
// none, never from local storage.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "entry/entry.h"
#include "entry/program_state.h"
#include "platform/backend.h"
#include "platform/backends/web/web_backend.h"
#include "platform/dialogs/dialog.h"
#include "platform/display_frame.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"
#include "resources/dialogs.h"
#include "tools/render_options.h"
#include "tools/render_session.h"

namespace {

constexpr const char* SettingsFolder = "/settings";
constexpr const char* SettingsFile = "/settings/control.ini";
constexpr const char* StillSettingsFile = "/still-control.ini";

constexpr int LargestStillSide = 8192;

// Whether the settings folder is the stored one (not in still mode).
bool live = false;

// clang-format off
// A query parameter's decoded text as bytes (each character's code, Latin-1),
// in a buffer the caller frees; null when the page's address has none.
EM_JS(char*, QueryParameter, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    return value === null ? 0 : OrvaneBytes.toHeap(value);
});

EM_JS(char*, StoredSettings, (), {
    const text = localStorage.getItem('orvane/control.ini');
    return text === null ? 0 : OrvaneBytes.toHeap(text);
});

EM_JS(void, StoreSettings, (const char* bytes, int length), {
    if (length < 0) localStorage.removeItem('orvane/control.ini');
    else localStorage.setItem('orvane/control.ini', OrvaneBytes.fromHeap(bytes, length));
});

EM_JS(void, SetPageState, (const char* name, const char* value), {
    document.body.dataset[UTF8ToString(name)] = UTF8ToString(value);
});
// clang-format on

std::string Take(char* bytes)
{
    std::string text = bytes != nullptr ? bytes : "";
    std::free(bytes);
    return text;
}

bool WriteFile(const char* path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

int RunStill(const std::string& size)
{
    std::vector<std::string> args{"--size", size};
    for (const char* name : {"start", "at"}) {
        if (char* value = QueryParameter(name); value != nullptr) {
            args.push_back(std::string("--") + name);
            args.push_back(Take(value));
        }
    }
    std::string error;
    const std::optional<RenderOptions> options = ParseRenderOptions(args, error);
    if (!options) {
        SetPageState("error", error.c_str());
        return 2;
    }
    // A canvas holds no more, and the page's memory would run out first.
    if (options->width > LargestStillSide || options->height > LargestStillSide) {
        SetPageState("error",
                     ("--size: the page draws at most " + std::to_string(LargestStillSide) + "x" +
                      std::to_string(LargestStillSide) + ", got '" + size + "'")
                         .c_str());
        return 2;
    }
    RenderSetup setup;
    setup.width = options->width;
    setup.height = options->height;
    setup.start = options->start;
    if (char* ini = QueryParameter("ini"); ini != nullptr) {
        if (!WriteFile(StillSettingsFile, Take(ini))) {
            SetPageState("error", "cannot hold the settings text");
            return 2;
        }
        setup.iniFile = StillSettingsFile;
    }
    const std::vector<uint64_t> moments(options->at.begin(), options->at.end());
    RunSaverProgram(setup, moments, [](uint64_t) {
        display_frame::Build();
        // The run's screen lets colours wait for a reader; the canvas is one.
        web_backend::ShowScreen(display_frame::Resolved());
    });
    if (!SaverStarted()) {
        SetPageState("error", "the saver did not start");
        return 1;
    }
    SetPageState("ready", "1");
    return 0;
}

// The setup's screen scale: the page's, made smaller until the setup dialog
// fits the page.
int SetupScale(const web_backend::PageSize& page)
{
    const DialogTemplate* layout = FindDialogTemplate(IDD_SETUP);
    if (layout == nullptr) return 1;
    const RECT frame = dialog::WindowRect(*layout);
    return scale::Choose(page.scale, {frame.right, frame.bottom}, {page.width, page.height});
}

void LoadSettings()
{
    char* stored = StoredSettings();
    if (stored == nullptr) return;
    mkdir(SettingsFolder, 0700);
    WriteFile(SettingsFile, Take(stored));
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void OrvaneWebStoreSettings()
{
    if (!live) return;
    std::ifstream file(SettingsFile, std::ios::binary);
    if (!file) {
        StoreSettings(nullptr, -1);
        return;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    StoreSettings(bytes.data(), static_cast<int>(bytes.size()));
}

int main()
{
    if (char* size = QueryParameter("size"); size != nullptr) return RunStill(Take(size));

    live = true;
    setenv("ORVANE_CONFIG_DIR", SettingsFolder, 1);
    LoadSettings();
    for (bool saver = true;;) {
        const BackendOps* ops =
            saver ? web_backend::Open(1, true)
                  : web_backend::Open(SetupScale(web_backend::CurrentPage()), false);
        int16_t width = 0, height = 0;
        ops->screenSize(&width, &height);
        OpenProgram(*ops, platform::Screen{width, height});
        WinMain(1, 0, saver ? "/s" : "", SW_SHOWNORMAL);
        OrvaneWebStoreSettings();
        // A run that ended for a new size starts again; any other, the other run.
        if (!web_backend::Resized()) saver = !saver;
    }
}
