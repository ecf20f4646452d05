#include "tools/render_session.h"

#include "engine/settings.h"
#include "platform/backends/headless/headless.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "saver/saver_state.h"
#include "saver/saver_window_proc.h"

namespace {

HWND saverWindow = 0;

}  // namespace

void StartRender(const RenderSetup& setup)
{
    EndRender();
    ResetSaverState();
    if (setup.iniFile.empty()) {
        profile::Bind(profile::Binding::NoFile);
    } else {
        profile::Bind(profile::Binding::SingleFile, setup.iniFile);
    }
    headless::Open(setup.width, setup.height, setup.device, setup.start);
    ModuleInstance = 1;
    saverWindow = window_table::Add(RECT{0, 0, setup.width, setup.height}, SCREENSAVERPROC);
    SendMessage(saverWindow, WM_ERASEBKGND, 0, 0);
}

void RenderUntil(uint64_t offset) { headless::RunUntil(offset); }

void ScreenRgb(std::vector<uint8_t>& rgb) { display::ToRgb(rgb); }

void EndRender()
{
    if (saverWindow == 0) return;
    SendMessage(saverWindow, WM_DESTROY, 0, 0);
    window_table::Remove(saverWindow);
    saverWindow = 0;
    profile::Bind(profile::Binding::ConfigFolder);
}
