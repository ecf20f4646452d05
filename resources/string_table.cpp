// The program's string table.
#include <array>

#include "platform/system/resources.h"

namespace {

// The count covers number 1 and the ten numbers from 1000 to 1009. Another entry has to raise it,
// or the table does not compile.
constexpr std::array<StringResource, 11> Strings{{
    {1, "Orvane"},
    {1000, "PWProtected"},
    {1001, "control.ini"},
    {1002, "ScreenSaver"},
    {1003, "Password"},
    {1004, "The values for New Password and Retype New Password do not match.\n\nTry again."},
    {1005, "Change Password"},
    {1006,
     "The value for Old Password is not correct.\n\nCheck your screen-saver password, and "
     "then try again."},
    {1007, "Screen Saver.Orvane"},
    {1008,
     "Not enough memory to start Help.\n\nQuit one or more applications to increase available "
     "memory, and then try again."},
    {1009, "control.hlp"},
}};

}  // namespace

namespace resources {
// A view of the constant table, valid for the whole run.
std::span<const StringResource> StringTable() { return Strings; }
}  // namespace resources
