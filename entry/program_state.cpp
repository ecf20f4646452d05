/*
 * Resets the four upper records in a fixed order, and only then reopens the windowing layer that
 * the reset may still use.
 */
#include "entry/program_state.h"

#include "engine/engine_record.h"
#include "password/password_record.h"
#include "saver/saver_record.h"
#include "setup/setup_record.h"

void ResetProgram()
{
    saver::ResetRecord();
    setup::ResetRecord();
    password::ResetRecord();
    engine::ResetRecord();
}

void OpenProgram(const BackendOps& ops, const platform::Screen& screen)
{
    ResetProgram();
    platform::Open(ops, screen);
}
