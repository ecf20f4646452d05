/*
 * Picks one entry from the executable's list, opens it and makes it the backend in use,
 * remembering it in `started` so that Stop can close it.
 */
#include "platform/backend_registry.h"

#include <cstdlib>
#include <cstring>

namespace backend {

namespace {

const Entry* started = nullptr;

}  // namespace

const Entry* Choose(std::span<const Entry> entries, const char* wanted, std::string& error)
{
    if (entries.empty()) {
        error = "no backend is built into this program";
        return nullptr;
    }
    // Order in the list matters: the front entry is the default.
    if (wanted == nullptr || *wanted == '\0') return &entries.front();
    std::string known;
    for (const Entry& entry : entries) {
        if (std::strcmp(entry.name, wanted) == 0) return &entry;
        known += (known.empty() ? "" : ", ") + std::string(entry.name);
    }
    error = "ORVANE_BACKEND: no backend '" + std::string(wanted) + "' (known: " + known + ")";
    return nullptr;
}

const BackendOps* Start(std::span<const Entry> entries, std::string& error)
{
    const Entry* entry = Choose(entries, std::getenv("ORVANE_BACKEND"), error);
    if (entry == nullptr) return nullptr;
    const BackendOps* ops = entry->open(error);
    if (ops == nullptr) return nullptr;
    // Recorded only after a successful open, so Stop never closes an entry that failed to open.
    started = entry;
    Use(ops);
    return ops;
}

void Stop()
{
    if (started != nullptr && started->close != nullptr) started->close();
    started = nullptr;
    // Back to the inert backend, so that Current stays usable after the close.
    Use(nullptr);
}

}  // namespace backend
