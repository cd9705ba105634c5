/*
 * Queues awards in arrival order and drops from the front past kMaxQueued, so a 33rd pushes out
 * the first.
 */
#include "knclient/hud/HUDAwardPopup.h"

void HUDAwardPopup::AddAward(const std::u16string& text, bool completed, int32_t seconds) {
    mQueue.push_back({text, completed, seconds});
    while (mQueue.size() > kMaxQueued) {
        mQueue.pop_front();
    }
}
