/*
 * Decides what the headless backend's wait returns, moving a virtual clock instead of sleeping.
 * The builders make steps, Script files them by moment, and Next weighs the first step, the timer
 * deadline, the first snapshot and the end against each other. All of it works on one shared run,
 * which Start replaces, so steps, snapshots and an end must be given after opening. Once Quit is
 * reported it is repeated until Script, Snapshots or EndAt is called.
 */
#include "platform/driver/headless_driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "platform/display_frame.h"
#include "platform/layer.h"
#include "platform/system/tick_count.h"
#include "platform/windows/user.h"

namespace headless {

namespace {

struct Run {
    DWORD startTick = 0;
    // Kept in 64 bits, so the order of moments is unaffected when the 32-bit tick count wraps.
    uint64_t elapsed = 0;
    std::deque<Step> script;         // by moment
    std::deque<uint64_t> snapshots;  // by moment
    std::function<void(uint64_t)> snapshotCallback;
    std::optional<uint64_t> end;
    bool quitting = false;
};

Run run;

void SetElapsed(uint64_t value)
{
    run.elapsed = value;
    // The cast wraps as a tick count does: start 0xFFFFFFF0 plus 0x20 gives tick 0x10.
    tick_count::SetVirtual(static_cast<DWORD>(run.startTick + value));
}

Step At(uint64_t at, InputEvent::Kind kind) { return Step{at, InputEvent{kind}}; }

std::optional<Step> Quit()
{
    run.quitting = true;
    return At(run.elapsed, InputEvent::Kind::Quit);
}

// The script must not be empty; Next checks this before each call.
Step Pop()
{
    const Step step = run.script.front();
    run.script.pop_front();
    return step;
}

// The backend's wait: the clock goes to the deadline, the next scripted step,
// the next snapshot or the end, whichever comes first.
std::optional<Step> Next(std::optional<DWORD> deadline)
{
    if (run.quitting) return At(run.elapsed, InputEvent::Kind::Quit);
    // Steps already due go out before anything else, one per wait, without moving the clock.
    if (!run.script.empty() && run.script.front().at <= run.elapsed) return Pop();

    // Where the clock would go: the deadline or the next scripted step.
    std::optional<uint64_t> target;
    if (deadline) {
        // Unsigned subtraction gives the distance across a wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        // A deadline 5 ms past gives 0xFFFFFFFB, which is over half the range and so counts as
        // now.
        const DWORD ahead = *deadline - static_cast<DWORD>(run.startTick + run.elapsed);
        target = run.elapsed + (ahead > 0x7FFFFFFFu ? 0 : ahead);  // a deadline passed is now
    }
    bool toStep = false;
    // On a tie the step wins, so input is delivered before a timer due at the same moment.
    if (!run.script.empty() && (!target || run.script.front().at <= *target)) {
        target = run.script.front().at;
        toStep = true;
    }
    bool ending = false;
    // Work due exactly at the end still runs, since only a later target is cut off. A step beyond
    // the end stays in the script, so a later EndAt can let it through. The max keeps the clock
    // from going back when the end has already passed.
    if (run.end && (!target || *target > *run.end)) {
        ending = true;
        toStep = false;
        target = std::max(*run.end, run.elapsed);
    }
    // A snapshot before that moment comes first: everything due at or before
    // it has been handled.
    if (!run.snapshots.empty()) {
        const uint64_t moment = run.snapshots.front();
        // The strict comparison lets work due at the snapshot's own moment go first. When ending,
        // nothing more will run, so equality is enough: with the end and a snapshot at 1000 and a
        // timer at 1016, the snapshot is reported at 1000 and the next wait quits.
        if (!target || moment < *target || (ending && moment <= *target)) {
            run.snapshots.pop_front();
            // A moment already passed is reported under its own value, but the clock stays where
            // it is.
            if (moment > run.elapsed) SetElapsed(moment);
            if (run.snapshotCallback) run.snapshotCallback(moment);
            return std::nullopt;
        }
    }
    if (!target) return Quit();  // nothing will ever happen again
    SetElapsed(std::max(run.elapsed, *target));
    if (ending) return Quit();
    if (toStep) return Pop();
    // The clock has reached the deadline; returning nothing lets the waiting loop find the timer
    // due.
    return std::nullopt;
}

// The clock jumps over timer messages a program has deferred unless
// ORVANE_CLOCK_JUMP is 0, so that the pictures can be compared without it.
bool ClockJumpWanted()
{
    const char* setting = std::getenv("ORVANE_CLOCK_JUMP");
    // Only the exact value "0" turns the jump off; an unset or empty variable leaves it on.
    return setting == nullptr || std::strcmp(setting, "0") != 0;
}

const BackendOps& Start(int16_t width, int16_t height, DWORD start, bool clockJump)
{
    // Drops whatever an earlier run left behind, including its end and a Quit already reported.
    run = Run{};
    run.startTick = start;
    return OpenBackend(width, height, Driver{Next}, clockJump && ClockJumpWanted());
}

}  // namespace

void Open(int16_t width, int16_t height, display::DeviceKind kind, DWORD start, bool clockJump)
{
    platform::Open(Start(width, height, start, clockJump), platform::Screen{width, height, kind});
    SetElapsed(0);
}

const BackendOps* OpenForRun(std::string&) { return &Start(RunWidth, RunHeight, 0, true); }

Step KeyDown(uint64_t at, WPARAM key, bool alt)
{
    Step step = At(at, InputEvent::Kind::KeyDown);
    step.event.key = key;
    step.event.alt = alt;
    return step;
}

Step KeyUp(uint64_t at, WPARAM key, bool alt)
{
    Step step = KeyDown(at, key, alt);
    step.event.kind = InputEvent::Kind::KeyUp;
    return step;
}

std::vector<Step> Text(uint64_t at, std::string_view text)
{
    std::vector<Step> steps;
    for (char c : text) {
        Step step = At(at, InputEvent::Kind::Char);
        step.event.character = c;
        steps.push_back(step);
    }
    return steps;
}

std::vector<Step> Typed(uint64_t at, std::string_view utf8)
{
    std::vector<Step> steps;
    for (const InputEvent& event : backend::TypedEvents(utf8)) {
        Step step = At(at, event.kind);
        step.event = event;
        steps.push_back(step);
    }
    return steps;
}

Step MoveTo(uint64_t at, int16_t x, int16_t y)
{
    Step step = At(at, InputEvent::Kind::MouseMove);
    step.event.x = x;
    step.event.y = y;
    return step;
}

Step MoveBy(uint64_t at, int16_t dx, int16_t dy)
{
    Step step = MoveTo(at, dx, dy);
    // x and y now hold a distance, not a position.
    step.where = Step::Where::Relative;
    return step;
}

Step Press(uint64_t at, int button)
{
    Step step = At(at, InputEvent::Kind::ButtonDown);
    step.event.button = button;
    step.where = Step::Where::AtCursor;
    return step;
}

Step Release(uint64_t at, int button)
{
    Step step = Press(at, button);
    step.event.kind = InputEvent::Kind::ButtonUp;
    return step;
}

Step CloseRequest(uint64_t at) { return At(at, InputEvent::Kind::CloseRequest); }

Step CloseRequest(uint64_t at, uint32_t window)
{
    Step step = CloseRequest(at);
    step.event.window = window;
    return step;
}

Step WindowMoved(uint64_t at, uint32_t window, int16_t x, int16_t y)
{
    Step step = At(at, InputEvent::Kind::WindowMoved);
    step.event.window = window;
    step.event.x = x;
    step.event.y = y;
    return step;
}

Step WindowFocused(uint64_t at, uint32_t window)
{
    Step step = At(at, InputEvent::Kind::WindowFocused);
    step.event.window = window;
    return step;
}

Step MonitorsChanged(uint64_t at, const MonitorLayout& layout)
{
    Step step = At(at, InputEvent::Kind::DisplayChanged);
    step.newMonitors = true;
    step.monitors = layout;
    return step;
}

Step Disturb(uint64_t at, Disturbance what)
{
    Step step = At(at, InputEvent::Kind::MouseMove);
    step.disturbance = what;
    return step;
}

void Script(std::vector<Step> steps)
{
    for (Step& step : steps) {
        // upper_bound finds the place after all steps of an equal moment, which keeps their order:
        // a new step at 20 goes behind those already at 20.
        const auto later = std::upper_bound(run.script.begin(), run.script.end(), step.at,
                                            [](uint64_t at, const Step& s) { return at < s.at; });
        run.script.insert(later, step);
    }
    run.quitting = false;
}

void Script(Step step) { Script(std::vector<Step>{step}); }

void Snapshots(std::vector<uint64_t> moments, std::function<void(uint64_t)> callback)
{
    // Next looks only at the front of the list, so it must be sorted. Equal moments are kept, and
    // each gets its own callback.
    std::sort(moments.begin(), moments.end());
    run.snapshots.assign(moments.begin(), moments.end());
    run.snapshotCallback = std::move(callback);
    run.quitting = false;
}

void EndAt(std::optional<uint64_t> offset)
{
    run.end = offset;
    run.quitting = false;
}

// Uses a snapshot at the offset as the stop signal, because it fires only once everything due by
// then is handled. This replaces any snapshots asked for before. An end set earlier than the
// offset makes the wait report Quit first.
bool RunUntil(uint64_t offset)
{
    bool reached = false;
    Snapshots({offset}, [&reached](uint64_t) { reached = true; });
    const BOOL running = message_loop::RunUntil(reached);
    // The callback refers to the local reached, so it must not outlive this call, even when the
    // loop quit before the snapshot.
    run.snapshots.clear();
    run.snapshotCallback = nullptr;
    return running != FALSE;
}

uint64_t Elapsed() { return run.elapsed; }

const DisplayFrame& LastFrame() { return display_frame::Resolved(); }

}  // namespace headless
