// The dialogs' part of the layer's record (layer_record.h): which dialog each
// system-menu handle the program was given belongs to. For
// dialog_system_menu.cpp and the record.
#pragma once

#include <vector>

#include "platform/types.h"

namespace dialog {

struct MenuState {
    std::vector<HWND> windows;  // menu handle 1 + i belongs to the dialog windows[i]
};

}  // namespace dialog
