#include "core/diagnostics/ExecutionTrace.h"

void ExecutionTrace::Reset() {
    index = 255;
    for (uint32_t i = 0; i < kEntries; ++i) {
        codes[i] = 0;
        objects[i] = nullptr;
    }
}
