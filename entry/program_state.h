// Puts every record of the program back as it is when the program starts:
// the picture's, the saver frame's and the password dialogs'. A headless run
// and the tests call it so that each run starts as a fresh program would.
#pragma once

void ResetProgramState();
