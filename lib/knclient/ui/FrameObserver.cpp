/*
 * Turns frame and game steps into printable names and keeps the list of observers that are told
 * about those steps. The name tables are indexed by the enumerators' values, so both must keep the
 * same order.
 */
#include "knclient/ui/FrameObserver.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// In the order of the enumerations.
constexpr const char* kFrameStepNames[kFrameStepCount] = {
    "unload-queue",   "screenshot-countdown",
    "clock",          "camera-input",
    "frame-time",     "keyboard-capture",
    "input-modes",    "keyboard-begin",
    "key-modifiers",  "voice-events",
    "input",          "world-session",
    "key-maps",       "apply-key-maps",
    "ui-manager",     "game",
    "modules",        "options-window",
    "link-dead-page", "frame-rate",
    "keyboard-end",   "draw",
    "idle",           "key-maps-end",
};

// For example, kZoneCheck has the value 9 and picks "zone-check". The assertions below catch a
// missing name, but not two names swapped.
constexpr const char* kGameStepNames[kGameStepCount] = {
    "device-lost", "simulation", "timed-events",    "player",       "weather",    "objects",
    "managers",    "map-load",   "missions-sounds", "zone-check",   "sound-mute", "physics",
    "map-window",  "targeting",  "watched-objects", "state-report", "use-hint",   "action-bar",
    "hud",         "nice-level",
};

// A step added without its name leaves the last entry empty.
static_assert(kFrameStepNames[kFrameStepCount - 1] != nullptr);
static_assert(kGameStepNames[kGameStepCount - 1] != nullptr);

}  // namespace

// A value past the last step, such as 24, gives "?" and never reads outside the table.
const char* FrameStepName(FrameStep step) {
    const auto index = static_cast<size_t>(step);
    return index < std::size(kFrameStepNames) ? kFrameStepNames[index] : "?";
}

const char* GameStepName(GameStep step) {
    const auto index = static_cast<size_t>(step);
    return index < std::size(kGameStepNames) ? kGameStepNames[index] : "?";
}

// Observers are compared by address and not owned; adding one twice still gets it told once. The
// list must not change while a step is being announced, since that loop walks this same vector.
void FrameObservers::Add(FrameObserver& observer) {
    if (std::find(mObservers.begin(), mObservers.end(), &observer) == mObservers.end()) {
        mObservers.push_back(&observer);
    }
}

void FrameObservers::Remove(FrameObserver& observer) {
    std::erase(mObservers, &observer);
}
