// Choosing a backend by name. An executable lists the backends it links, the
// real display first and the headless one last; the environment variable
// ORVANE_BACKEND names one, and without it the first is used.
#pragma once

#include <span>
#include <string>

#include "platform/backend.h"

namespace backend {

struct Entry {
    const char* name;
    // Connects; nullptr and a one-line reason when it cannot.
    const BackendOps* (*open)(std::string& error);
    void (*close)();  // optional
};

// The entry called `wanted`, or the first when `wanted` is null or empty;
// nullptr and a one-line error that names the known ones when none is.
const Entry* Choose(std::span<const Entry> entries, const char* wanted, std::string& error);

// A backend Start opened: its ops (nullptr when none opened) and its close.
struct Started {
    const BackendOps* ops = nullptr;
    void (*close)() = nullptr;
};

// Chooses by ORVANE_BACKEND and opens the backend, for the layer to be opened
// on (platform::Open); no ops and a one-line error when the name is unknown
// or the backend cannot open.
Started Start(std::span<const Entry> entries, std::string& error);
// Closes a backend Start opened, if it has a close; the layer, when it was
// opened on it, is left on the inert one.
void Stop(const Started& started);

}  // namespace backend
