// The program's state is one record per layer: the windowing layer's
// (platform::Open makes it afresh), the engine's, the password layer's, the
// saver's and the setup's. A headless run, the web page's runs, each picture
// of the screen hack and the tests start from these as a fresh program would.
#pragma once

#include "platform/backend.h"
#include "platform/layer.h"

// Puts the records of every layer above the windowing layer back as they are
// when the program starts, the saver's first, so that what its display
// surface holds in the windowing layer is released there.
void ResetProgram();

// A fresh program on the backend: ResetProgram, then the windowing layer
// opened afresh on the backend with that screen (platform::Open).
void OpenProgram(const BackendOps& ops, const platform::Screen& screen);
