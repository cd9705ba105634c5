#pragma once
#include <cstdint>
#include <limits>
#include <vector>

// How many messages of one kind may leave within a window of seconds: a ring
// of the send times of the last `mMaxMessages` accepted messages.
struct ChatRateLimit {
    static constexpr int64_t kEmptySlot = std::numeric_limits<int64_t>::min();

    uint32_t mMaxMessages = 0;
    int32_t mWindowSeconds = 0;
    std::vector<int64_t> mSendTimes;
    uint32_t mNextSlot = 0;

    ChatRateLimit() = default;
    ChatRateLimit(uint32_t maxMessages, int32_t windowSeconds) {
        Reset(maxMessages, windowSeconds);
    }

    // New pair; the ring starts empty.
    void Reset(uint32_t maxMessages, int32_t windowSeconds);
    // True, and `now` taken into the ring, when fewer than the maximum of the
    // kept times still lie within the window (time + window > now); a limit
    // of 0 messages refuses every one.
    [[nodiscard]] bool Accept(int64_t now);
};
