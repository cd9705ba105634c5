#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "knclient/ui/HUDWindow.h"

// The popup of a new award.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class HUDAwardPopup : public HUDWindow {
public:
    struct Award {
        std::u16string text;
        bool completed;
        int32_t seconds;
    };
    // Awards waiting to be shown; the oldest go first when more arrive.
    static constexpr size_t kMaxQueued = 32;

    HUDAwardPopup() = default;

    // Queues a text to be shown for the seconds.
    void AddAward(const std::u16string& text, bool completed, int32_t seconds);
    const std::deque<Award>& GetQueue() const { return mQueue; }

private:
    std::deque<Award> mQueue;
};
