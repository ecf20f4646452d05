// The backend in use. An executable chooses its backend before anything else
// runs; the headless backend offers itself as the default, so a program or a
// test that never chooses still runs on it.
#include "platform/backend.h"

#include "platform/drawing/display.h"
#include "platform/system/tick_count.h"

namespace backend {

namespace {

const BackendOps* chosen = nullptr;
const BackendOps* fallback = nullptr;

// With no backend linked at all: no input ever comes, so a wait for input
// alone ends the session instead of waiting forever.
const BackendOps inert{
    [](int16_t* width, int16_t* height) {
        *width = display::Width();
        *height = display::Height();
    },
    [] { return GetTickCount(); },
    [](std::optional<DWORD> deadline) -> std::optional<InputEvent> {
        if (deadline) return std::nullopt;
        return InputEvent{InputEvent::Kind::Quit};
    },
    [] {},
    [] { return POINT{0, 0}; },
    [](int16_t, int16_t) {},
    [](bool) {},
};

}  // namespace

void Use(const BackendOps* ops) { chosen = ops; }

void OfferDefault(const BackendOps* ops) { fallback = ops; }

const BackendOps& Current()
{
    if (chosen != nullptr) return *chosen;
    if (fallback != nullptr) return *fallback;
    return inert;
}

}  // namespace backend
