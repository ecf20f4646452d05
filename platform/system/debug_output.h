// Debugger output: the one diagnostic channel of the program. Text goes to
// standard error, one line per call.
#pragma once

void OutputDebugString(const char* text);
