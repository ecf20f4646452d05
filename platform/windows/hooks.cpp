// Message filters, addresses carried in messages, and procedure instances.
//
// The filters form a chain that the program keeps itself: SetWindowsHook
// hands back the filter installed before, which the new one passes calls on
// to through DefHookProc. The layer only calls the last one installed.
#include <algorithm>

#include "platform/windows/window_internal.h"

using namespace wm;

namespace {

// Tokens look like no small number or handle, so a plain value is never taken
// for one.
constexpr DWORD TokenTag = 0x41000000u;
constexpr DWORD TokenMask = 0xFF000000u;

}  // namespace

AddressParam::AddressParam(const void* address) : token_(0)
{
    if (address == nullptr) return;
    std::vector<const void*>& slots = S().addressParams;
    auto it = std::find(slots.begin(), slots.end(), nullptr);
    if (it == slots.end()) it = slots.insert(slots.end(), nullptr);
    *it = address;
    token_ = static_cast<LPARAM>(TokenTag | static_cast<DWORD>(it - slots.begin() + 1));
}

AddressParam::~AddressParam()
{
    if (token_ == 0) return;
    std::vector<const void*>& slots = S().addressParams;
    const size_t slot = (static_cast<DWORD>(token_) & ~TokenMask) - 1;
    if (slot < slots.size()) slots[slot] = nullptr;
}

void* ParamAddress(LPARAM param)
{
    const DWORD value = static_cast<DWORD>(param);
    if ((value & TokenMask) != TokenTag) return nullptr;
    const size_t slot = (value & ~TokenMask) - 1;
    const std::vector<const void*>& slots = S().addressParams;
    if (slot >= slots.size()) return nullptr;
    return const_cast<void*>(slots[slot]);
}

HOOKPROC SetWindowsHook(int hook, HOOKPROC filter)
{
    if (hook != WH_MSGFILTER || filter == nullptr) return nullptr;
    std::vector<HOOKPROC>& filters = S().filters;
    const HOOKPROC previous = filters.empty() ? nullptr : filters.back();
    filters.push_back(filter);
    return previous;
}

BOOL UnhookWindowsHook(int hook, HOOKPROC filter)
{
    if (hook != WH_MSGFILTER) return FALSE;
    std::vector<HOOKPROC>& filters = S().filters;
    const auto it = std::find(filters.rbegin(), filters.rend(), filter);
    if (it == filters.rend()) return FALSE;
    filters.erase(std::next(it).base());
    return TRUE;
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* previous)
{
    if (previous == nullptr || *previous == nullptr) return 0;
    return (*previous)(code, wParam, lParam);
}

BOOL CallMsgFilter(MSG* message, int code)
{
    const std::vector<HOOKPROC>& filters = S().filters;
    if (filters.empty() || message == nullptr) return FALSE;
    const HOOKPROC filter = filters.back();
    return filter(code, 0, AddressParam(message)) != 0 ? TRUE : FALSE;
}

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) { return procedure; }

void FreeProcInstance(FARPROC) {}
