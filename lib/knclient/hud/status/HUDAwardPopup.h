#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "core/TimedEvent.h"
#include "knclient/ui/HUDWindow.h"

class UIText;

// Award texts one after another, each for its own seconds, each echoed to
// the chat with one of two award sounds.  Texts that arrive while one shows
// wait in the queue, and nothing shows before the map has loaded.  The
// timers are the game session's timed events.
class HUDAwardPopup : public HUDWindow, public TimedEventCallbackInterface {
public:
    struct Award {
        std::u16string text;
        bool completed;
        int32_t seconds;
    };
    // The timers: the display time of the shown entry, and the wait for the
    // map.
    static constexpr int kDisplayTimer = 0;
    static constexpr int kMapWaitTimer = 1;
    static constexpr uint32_t kMapWaitMilliseconds = 500;

    HUDAwardPopup() = default;
    ~HUDAwardPopup() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "HUDAwardPopup"; }

    // Queues a text for the seconds; shown at once when nothing waits and
    // the map is loaded.
    void QueueAward(const std::u16string& text, bool completed, int32_t seconds);
    void AddAward(const std::u16string& text, bool completed, int32_t seconds) {
        QueueAward(text, completed, seconds);
    }
    // Shows the front entry; false when the queue is empty.
    bool ShowNext();

    const std::deque<Award>& GetQueue() const { return mQueue; }
    UIText* GetText() const { return mText; }
    bool IsTimerPending() const { return mTimer != nullptr; }
    int GetPendingTimer() const;
    int32_t GetSeconds() const { return mSeconds; }

private:
    void CancelTimer();
    void Schedule(int id, uint32_t milliseconds);
    // The display time once the map is in, else another wait.
    void ScheduleDisplayOrWait();

    UIWidget* mPage = nullptr;
    UIText* mText = nullptr;
    TimedEvent* mTimer = nullptr;
    TimedEventManager* mTimerManager = nullptr;
    std::deque<Award> mQueue;
    int32_t mSeconds = 10;
};
