// Puts the saver window's display surface (with the picture it holds) and the
// settings back as they are when the program starts, releasing what the
// surface holds. A headless run and the tests call it so that each run starts
// as a fresh program would.
#pragma once

void ResetSaverState();
