#pragma once
// One frame of drawing model instances on a whole engine over the recording
// device: level choice, throttled animation, bone refresh and queueing.
#include <benchmark/benchmark.h>

namespace sequencebench {

void RegisterSequenceDraw();

}  // namespace sequencebench
