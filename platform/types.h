// The integer types and handles of our windowing layer.
//
// The program is written against a 16-bit windowing platform, so its words are
// 16 bits wide and its long values 32. Handles are small indices into tables
// kept by the layer; 0 means "none". A handle fits in 16 bits, so that it can
// travel in the high half of an LPARAM.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using BOOL = int16_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using LONG = int32_t;
using COLORREF = uint32_t;

using HANDLE = uint16_t;
using HWND = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HPALETTE = HANDLE;
using HBRUSH = HANDLE;
using HINSTANCE = HANDLE;
using HICON = HANDLE;
using HMENU = HANDLE;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>(value >> 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high)
{
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

struct POINT {
    int16_t x;
    int16_t y;
};

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};
