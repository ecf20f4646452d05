#include "saver/saver_window_proc.h"

#include "engine/frame_step.h"
#include "engine/image_profiles.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "platform/drawing/gdi.h"
#include "platform/system/tick_count.h"
#include "platform/windows/timers.h"
#include "platform/windows/user.h"
#include "platform/windows/window.h"
#include "saver/display_surface.h"
#include "saver/saver_frame.h"

UINT TimerToken = 0;

namespace {

constexpr UINT SaverTimerId = 0;
constexpr UINT SaverTimerPeriodMs = 1;

// The corner is the 30 x 30 square at the bottom right of the screen: a cursor
// parked there keeps the saver from starting.
bool CursorInCorner()
{
    const HWND desktop = GetDesktopWindow();
    const HDC dc = GetDC(desktop);
    SetCapture(desktop);
    POINT cursor;
    GetCursorPos(&cursor);
    ReleaseCapture();
    bool inCorner = false;
    if (static_cast<int16_t>(GetDeviceCaps(dc, HORZRES) - 31) < cursor.x) {
        inCorner = static_cast<int16_t>(GetDeviceCaps(dc, VERTRES) - 31) < cursor.y;
    }
    ReleaseDC(desktop, dc);
    return inCorner;
}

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
    case WM_CREATE:
        if (CursorInCorner()) return -1;
        break;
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
    return DefaultSaverProc(window, message, wParam, lParam);
}
