#include "saver/saver_window_proc.h"

#include "engine/frame_step.h"
#include "engine/settings.h"
#include "platform/drawing/gdi.h"
#include "platform/monitors.h"
#include "platform/system/tick_count.h"
#include "platform/windows/timers.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"
#include "saver/display_surface.h"
#include "saver/saver_class.h"

namespace {

constexpr UINT SaverTimerId = 0;
constexpr UINT SaverTimerPeriodMs = 1;

// The corner is the 30 x 30 square at the bottom right of the screen (of its
// monitor reaching furthest right): a cursor parked there keeps the saver
// from starting.
bool CursorInCorner()
{
    const HWND desktop = GetDesktopWindow();
    SetCapture(desktop);
    POINT cursor;
    GetCursorPos(&cursor);
    ReleaseCapture();
    return monitors::InCorner(cursor);
}

void StartUp(HWND window)
{
    const DWORD now = GetTickCount();
    DisplaySurface.window = window;
    if (DisplaySurface.deviceContext == 0) DisplaySurface.deviceContext = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    SaverSettings.Width = client.right;
    SaverSettings.Height = client.bottom;
    FillBlack();
    LoadSaverSettings();
    if (DisplaySurface.picture != nullptr) {
        RestartPicture(*DisplaySurface.picture, SaverSettings, now);
    } else {
        AllocateDisplaySurface(now);
    }
    DisplaySurface.timerToken = SetTimer(window, SaverTimerId, SaverTimerPeriodMs, nullptr);
}

void RunFrameSteps()
{
    Picture* picture = DisplaySurface.picture.get();
    if (picture == nullptr) return;
    const DWORD now = GetTickCount();
    DWORD next = now;
    // Once a step says when it next has work, the steps left at `now` would
    // change nothing.
    for (int i = 0; i < FrameStepsPerTimer && next == now; ++i) {
        next = FrameStep(*picture, now);
        ShowFrameStep();
    }
    // Timer messages before the picture's next work would change nothing.
    if (next != now) DeferTimer(DisplaySurface.window, SaverTimerId, next);
}

}  // namespace

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (CursorInCorner()) return -1;
        break;
    case WM_ERASEBKGND: StartUp(window); return 0;
    case WM_TIMER: RunFrameSteps(); return 0;
    case WM_DESTROY:
        if (DisplaySurface.timerToken != 0) {
            KillTimer(window, DisplaySurface.timerToken);
            ReleaseDisplaySurface();
        }
        break;
    default: break;
    }
    return DefaultSaverProc(window, message, wParam, lParam);
}
