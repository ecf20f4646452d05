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

// Chooses by ORVANE_BACKEND, opens the backend and uses it; nullptr and a
// one-line error when the name is unknown or the backend cannot open.
const BackendOps* Start(std::span<const Entry> entries, std::string& error);
// Closes the backend Start opened, if it has a close.
void Stop();

}  // namespace backend
