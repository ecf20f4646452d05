// Puts every record of the picture (engine and display surface) back as it is
// when the program starts, releasing what the surface holds. A headless run
// and the tests call it so that each run starts as a fresh program would.
#pragma once

void ResetSaverState();
