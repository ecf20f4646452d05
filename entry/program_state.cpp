#include "entry/program_state.h"

#include "password/change_password_dialog.h"
#include "password/password_prompt.h"
#include "saver/saver_class.h"
#include "saver/saver_state.h"

void ResetProgramState()
{
    ResetSaverState();
    ResetSaverClass();
    ResetPasswordPrompt();
    ResetChangePasswordDialog();
}
