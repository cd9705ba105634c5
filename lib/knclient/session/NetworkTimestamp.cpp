/*
 * Computes the tick count afresh from the game clock on each read, so nothing accumulates between
 * calls.
 */
#include "knclient/session/NetworkTimestamp.h"

#include "core/GameClock.h"

// Shifting by 32 would be undefined, so 32 bits or more take the full mask.
NetworkTimestamp::NetworkTimestamp(int bits, int ticksPerSecond)
    : mMask(bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u),
      mFactor(static_cast<float>(ticksPerSecond) * 0.001f) {}

void NetworkTimestamp::Reset() {
    mBase = GameClock::Get()->now;
}

uint32_t NetworkTimestamp::Now() const {
    const uint32_t elapsed = GameClock::Get()->now - mBase;
    const float ticks = static_cast<float>(elapsed) * mFactor;
    return static_cast<uint32_t>(ticks) & mMask;
}
