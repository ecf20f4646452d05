/*
 * WinMain compares the whole command line with the switch lists and runs either the saver's
 * message loop or the modal setup dialog. Before that it stores the instance and loads the section
 * name, and it keeps the help filter installed for the length of the run. A command line that
 * matches no list still opens setup, only without an owner window.
 */
#include "entry/entry.h"

#include "engine/settings.h"
#include "password/help_filter.h"
#include "platform/backend.h"
#include "platform/system/resources.h"
#include "platform/windows/user.h"
#include "resources/dialogs.h"
#include "saver/saver_class.h"
#include "setup/setup_dialog.h"

namespace {

const char* const SaverSwitches[3] = {"/s", "-s", "s"};
const char* const SetupSwitches[3] = {"/c", "-c", "c"};

// The switch must be the entire text: "/S" matches "/s", but "/s 1" matches nothing and so leads
// to setup.
bool MatchesAny(const char* commandLine, const char* const (&switches)[3])
{
    for (const char* option : switches) {
        if (lstrcmpi(commandLine, option) == 0) return true;
    }
    return false;
}

int RunSaver(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showState)
{
    // Without a window the loop is never entered and SaverMode was not yet switched on, so nothing
    // needs undoing.
    if (!CreateSaverWindow(instance, previousInstance, showState, commandLine)) return 0;
    // The display's own part of covering the screen: the cursor hidden, the
    // keyboard and the mouse held by the saver while it runs.
    backend::SaverMode(true);
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    backend::SaverMode(false);
    // GetMessage ends the loop at WM_QUIT, whose wParam carries the exit code.
    return message.wParam;
}

}  // namespace

bool IsSaverRun(const char* commandLine) { return MatchesAny(commandLine, SaverSwitches); }

BOOL PrepareSetupDialog(HINSTANCE) { return TRUE; }

int RunSetupDialog(HINSTANCE instance, BOOL owned)
{
    FARPROC procedure =
        MakeProcInstance(reinterpret_cast<FARPROC>(SCREENSAVERCONFIGUREDIALOG), instance);
    if (procedure == nullptr) return 0;
    const HWND owner = owned ? GetActiveWindow() : 0;
    if (PrepareSetupDialog(instance)) {
        SaverWindowHandle = 0;  // this run has no saver window
        DialogBox(instance, IDD_SETUP, owner, reinterpret_cast<DLGPROC>(procedure));
    }
    // DialogBox returns only once the dialog has closed, so nothing calls the procedure any more.
    FreeProcInstance(procedure);
    return 1;
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, const char* commandLine, int showState)
{
    ModuleInstance = instance;

    LoadString(ModuleInstance, IDS_SECTION_NAME, SaverStrings.SectionName,
               sizeof SaverStrings.SectionName);
    InstallHelpFilter(ModuleInstance);

    int exitCode;
    if (IsSaverRun(commandLine)) {
        exitCode = RunSaver(instance, previousInstance, commandLine, showState);
    } else {
        exitCode =
            RunSetupDialog(ModuleInstance, MatchesAny(commandLine, SetupSwitches) ? TRUE : FALSE);
    }

    RemoveHelpFilter();
    return exitCode;
}
