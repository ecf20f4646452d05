// A fresh headless layer for window-manager tests, with a window class whose
// procedure records every message and lets a test answer some of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/drawing/gdi.h"
#include "platform/driver/headless_driver.h"
#include "platform/system/tick_count.h"
#include "platform/windows/user.h"

namespace window_fixture {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

inline std::vector<Seen> seen;
// Answers a message instead of DefWindowProc when it returns a value.
inline std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> react;

inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen.push_back(Seen{window, message, wParam, lParam, GetTickCount()});
    if (react) {
        if (const std::optional<LRESULT> answer = react(window, message, wParam, lParam)) {
            return *answer;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr DWORD Start = 1000;
    static constexpr int16_t Width = 320;
    static constexpr int16_t Height = 200;

    void SetUp() override
    {
        headless::Open(Width, Height, display::DeviceKind::Palette, Start);
        seen.clear();
        react = nullptr;
        Register("Plain", 0, 0);
        Register("Clicks", CS_DBLCLKS, 0);
    }
    void TearDown() override { react = nullptr; }

    static void Register(const char* name, UINT style, HBRUSH background)
    {
        WNDCLASS c{};
        c.style = style;
        c.lpfnWndProc = RecordingProc;
        c.hbrBackground = background;
        c.lpszClassName = name;
        ASSERT_TRUE(RegisterClass(&c));
    }

    static HWND Popup(int x, int y, int w, int h, HWND owner = 0, DWORD exStyle = 0,
                      const char* className = "Plain", DWORD style = WS_POPUP | WS_VISIBLE)
    {
        return CreateWindowEx(exStyle, className, "", style, x, y, w, h, owner, 0, 1, nullptr);
    }
    static HWND Child(HWND parent, WORD id, int x, int y, int w, int h,
                      const char* className = "Plain", DWORD style = WS_CHILD | WS_VISIBLE)
    {
        return CreateWindowEx(0, className, "", style, x, y, w, h, parent, id, 1, nullptr);
    }

    // Handles everything ready now, without moving the clock.
    static void Drain() { headless::RunUntil(headless::Elapsed()); }

    // The messages a window got since the log was last cleared, in order, of
    // those kinds only (all kinds when empty).
    static std::vector<UINT> MessagesOf(HWND window, std::vector<UINT> kinds = {})
    {
        std::vector<UINT> out;
        for (const Seen& s : seen) {
            if (s.window != window) continue;
            if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), s.message) == kinds.end()) {
                continue;
            }
            out.push_back(s.message);
        }
        return out;
    }
    static std::vector<Seen> Only(UINT message)
    {
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.message == message) out.push_back(s);
        }
        return out;
    }
};

}  // namespace window_fixture
