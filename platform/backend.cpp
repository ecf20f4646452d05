// The backend in use: the one the layer's record names, else an inert one.
#include "platform/backend.h"

#include "platform/code_page.h"
#include "platform/layer_record.h"
#include "platform/system/tick_count.h"

namespace backend {

namespace {

// The layer not opened on a backend: no input ever comes, so a wait for input
// alone ends the session instead of waiting forever.
const BackendOps inert{
    [](int16_t* width, int16_t* height) {
        *width = display::Width();
        *height = display::Height();
    },
    [](std::optional<DWORD> deadline) -> std::optional<InputEvent> {
        if (deadline) return std::nullopt;
        return InputEvent{InputEvent::Kind::Quit};
    },
    [](const DisplayFrame&) {},
    [] {
        return POINT{0, 0};
    },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

const BackendOps& Current()
{
    const BackendOps* opened = platform::layer.backend;
    return opened != nullptr ? *opened : inert;
}

void SaverMode(bool on)
{
    if (Current().setSaverMode != nullptr) Current().setSaverMode(on);
}

std::vector<InputEvent> TypedEvents(std::string_view utf8)
{
    std::vector<InputEvent> events;
    for (const std::optional<char> c : code_page::FromUtf8(utf8)) {
        InputEvent typed{c ? InputEvent::Kind::Char : InputEvent::Kind::Untypable};
        typed.character = c.value_or(0);
        events.push_back(typed);
    }
    return events;
}

int64_t MicrosToDeadline(std::optional<DWORD> deadline)
{
    return tick_count::MicrosLeftToTick(deadline);
}

}  // namespace backend
