/*
 * Opens the backend that the environment asks for and closes it again. Start picks an entry
 * through Choose and opens it; Stop takes Start's result and detaches the layer before closing.
 */
#include "platform/backend_registry.h"

#include <cstdlib>
#include <cstring>

#include "platform/layer_record.h"

namespace backend {

const Entry* Choose(std::span<const Entry> entries, const char* wanted, std::string& error)
{
    if (entries.empty()) {
        error = "no backend is built into this program";
        return nullptr;
    }
    if (wanted == nullptr || *wanted == '\0') return &entries.front();
    std::string known;
    for (const Entry& entry : entries) {
        // The match is exact, case included; of two entries with the same name the first wins.
        if (std::strcmp(entry.name, wanted) == 0) return &entry;
        // Entries "a" and "b" give "a, b".
        known += (known.empty() ? "" : ", ") + std::string(entry.name);
    }
    error = "ORVANE_BACKEND: no backend '" + std::string(wanted) + "' (known: " + known + ")";
    return nullptr;
}

Started Start(std::span<const Entry> entries, std::string& error)
{
    const Entry* entry = Choose(entries, std::getenv("ORVANE_BACKEND"), error);
    if (entry == nullptr) return Started{};
    const BackendOps* ops = entry->open(error);
    if (ops == nullptr) return Started{};
    return Started{ops, entry->close};
}

void Stop(const Started& started)
{
    // A failed Start returns null ops, so passing its result here does nothing.
    if (started.ops == nullptr) return;
    // Nothing the layer does from now on reaches a backend that is gone.
    if (platform::layer.backend == started.ops) platform::layer.backend = nullptr;
    if (started.close != nullptr) started.close();
}

}  // namespace backend
