#include "knclient/hud/chat/ChatRateLimit.h"

void ChatRateLimit::Reset(uint32_t maxMessages, int32_t windowSeconds) {
    mMaxMessages = maxMessages;
    mWindowSeconds = windowSeconds;
    // Empty slots are marked, not 0: a clock near 0 (a fresh test clock, a
    // machine whose time is unset) would count a never-used slot as recent
    // and refuse the first messages.
    mSendTimes.assign(maxMessages, kEmptySlot);
    mNextSlot = 0;
}

bool ChatRateLimit::Accept(int64_t now) {
    if (mMaxMessages == 0 || mSendTimes.size() != mMaxMessages) {
        return false;
    }
    uint32_t recent = 0;
    for (const int64_t sent : mSendTimes) {
        if (sent != kEmptySlot && sent + mWindowSeconds > now) {
            ++recent;
        }
    }
    if (recent >= mMaxMessages) {
        return false;
    }
    mSendTimes[mNextSlot] = now;
    mNextSlot = (mNextSlot + 1) % mMaxMessages;
    return true;
}
