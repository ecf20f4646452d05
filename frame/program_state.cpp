/*
 * Holds no state itself: it calls the reset functions of four modules in turn.
 */
#include "frame/program_state.h"

#include "password/change_password_dialog.h"
#include "password/password_prompt.h"
#include "saver/saver_frame.h"
#include "saver/saver_state.h"

void ResetProgramState()
{
    ResetSaverState();
    ResetSaverFrame();
    ResetPasswordPrompt();
    ResetChangePasswordDialog();
}
