/*
 * Joins the caller's words with the resolved path of the settings file and shows the result in a
 * message box over the owner.
 */
#include "password/write_failure.h"

#include <string>

#include "engine/settings.h"
#include "password/password_prompt.h"
#include "platform/system/profile.h"
#include "platform/windows/user.h"

void ShowWriteFailure(HWND owner, const char* what)
{
    // Must come before the box, which uses SaverTitle as its caption.
    LoadSaverTitle();
    const std::string text =
        std::string(what) + " to " + profile::ResolvePath(SaverStrings.IniFileName) +
        ".\n\nCheck that the folder exists and can be written, and then try again.";
    MessageBox(owner, text.c_str(), SaverTitle, MB_OK | MB_ICONHAND);
}
