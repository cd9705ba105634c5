#pragma once
#include <cstdint>

// Ring of the renderer's most recent trace points, printed by the crash log.
// The entry at index is the newest; before any trace point the index is 255.
class ExecutionTrace {
public:
    static constexpr uint32_t kEntries = 256;

    static inline volatile uint8_t index = 255;
    static inline uint32_t codes[kEntries] = {};
    static inline const void* objects[kEntries] = {};

    static void Point(uint32_t code, const void* object = nullptr) {
        const uint8_t next = static_cast<uint8_t>(index + 1);
        codes[next] = code;
        objects[next] = object;
        index = next;
    }

    static void Reset();
};
