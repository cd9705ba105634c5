/*
 * Finds the process-wide queues through Services and empties all four at once.
 */
#include "core/Services.h"
#include "knclient/input/InputEvents.h"

InputQueues& InputQueues::Get() {
    return Services::Require<InputQueues>();
}

void InputQueues::Clear() {
    keys.clear();
    mice.clear();
    joystickValues.clear();
    inputMethodEvents.clear();
}
