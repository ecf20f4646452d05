#include "saver/saver_window_proc.h"

#include "engine/frame_step.h"
#include "engine/image_profiles.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "platform/tick_count.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "saver/display_surface.h"

UINT TimerToken = 0;

namespace {

constexpr UINT SaverTimerId = 0;
constexpr UINT SaverTimerPeriodMs = 1;

void StartUp(HWND window)
{
    SeedRand15(static_cast<uint16_t>(GetTickCount() & 0xFFFF));
    DisplaySurface.window = window;
    if (DisplaySurface.deviceContext == 0) DisplaySurface.deviceContext = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    SaverSettings.Width = client.right;
    SaverSettings.Height = client.bottom;
    FillBlack();
    LoadSaverSettings();
    StartNewImage();
    TimerToken = SetTimer(window, SaverTimerId, SaverTimerPeriodMs, nullptr);
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        StartUp(window);
        return 0;
    case WM_TIMER:
        for (int i = 0; i < FrameStepsPerTimer; ++i) FrameStep();
        return 0;
    case WM_DESTROY:
        if (TimerToken != 0) {
            KillTimer(window, TimerToken);
            ReleaseDisplaySurface();
        }
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
