// A saver run on the headless backend: the start-up of the saver window at the
// start tick, then its timer messages under the virtual clock, with the screen
// readable at any moment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/drawing/display.h"
#include "platform/types.h"

struct RenderSetup {
    int16_t width = 640;
    int16_t height = 480;
    uint32_t start = 0;
    display::DeviceKind device = display::DeviceKind::Palette;
    // The settings file to read, never written; empty: every setting at its default.
    std::string iniFile;
    // Where the cursor rests when the saver starts; negative: the screen's centre.
    int16_t cursorX = -1;
    int16_t cursorY = -1;
    // Whether the clock may jump over timer messages that change nothing (off
    // also where ORVANE_CLOCK_JUMP is 0); the screens are the same either way.
    bool clockJump = true;
};

// Starts the saver window on a fresh headless display (the program's records
// start afresh too) and handles what is due at the start. False when the
// saver refused to start (the cursor rests in the corner).
bool StartRender(const RenderSetup& setup);
// Runs the saver until `offset` milliseconds after the start (never backwards).
void RenderUntil(uint64_t offset);
// The screen as the display shows it, W x H RGB triples.
void ScreenRgb(std::vector<uint8_t>& rgb);
// Ends the saver window: its destruction releases what the engine holds.
void EndRender();

// The whole program's saver run ("/s") on a fresh headless display: calls
// `atMoment` with each moment (ascending offsets) when the screen shows that
// moment, and ends after the last. Returns the program's exit code.
int RunSaverProgram(const RenderSetup& setup, const std::vector<uint64_t>& moments,
                    const std::function<void(uint64_t)>& atMoment);
// Whether the last run made its saver window.
bool SaverStarted();
