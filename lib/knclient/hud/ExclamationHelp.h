#pragma once
#include <deque>
#include <string>

#include "core/StringRef.h"
#include "knclient/ui/HUDWindow.h"

class GameObject;

// The popup of queued first-time help.
// The HUD makes it on its page and shows, hides and detaches it; its own
// behaviour joins it here.
class ExclamationHelp : public HUDWindow {
public:
    struct QueuedHelp {
        StringRef key;
        GameObject* subject = nullptr;
        GameObject* avatar = nullptr;
        float seconds = 0.0f;
    };

    ExclamationHelp() = default;

    // A help message waits its turn (at the front when asked) for `seconds`
    // on screen.
    void QueueHelp(StringRef key, GameObject* subject, GameObject* avatar, float seconds,
                   bool front) {
        const QueuedHelp entry{key, subject, avatar, seconds};
        front ? mQueue.push_front(entry) : mQueue.push_back(entry);
    }
    const std::deque<QueuedHelp>& GetQueue() const { return mQueue; }
    // A timed help text (already localised): shown after `delay` seconds
    // for `display` seconds.
    struct TimedText {
        std::u16string text;
        float delay = 0.0f;
        float display = 0.0f;
    };
    void AddTimedHelp(const std::u16string& text, float delay, float display, bool front) {
        const TimedText entry{text, delay, display};
        front ? mTimed.push_front(entry) : mTimed.push_back(entry);
    }
    const std::deque<TimedText>& GetTimedHelp() const { return mTimed; }

private:
    std::deque<QueuedHelp> mQueue;
    std::deque<TimedText> mTimed;
};
