// A saver run on the headless backend: the start-up of the saver window at the
// start tick, then its timer messages under the virtual clock, with the screen
// readable at any moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/types.h"

struct RenderSetup {
    int16_t width = 640;
    int16_t height = 480;
    uint32_t start = 0;
    display::DeviceKind device = display::DeviceKind::Palette;
    // The settings file to read, never written; empty: every setting at its default.
    std::string iniFile;
};

// Starts the saver on a fresh headless display; the engine starts afresh too.
void StartRender(const RenderSetup& setup);
// Runs the saver until `offset` milliseconds after the start (never backwards).
void RenderUntil(uint64_t offset);
// The screen as the display shows it, W x H RGB triples.
void ScreenRgb(std::vector<uint8_t>& rgb);
// Ends the saver window: its destruction releases what the engine holds.
void EndRender();
