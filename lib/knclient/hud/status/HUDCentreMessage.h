#pragma once
#include <cstdint>

#include "core/TimedEvent.h"

class UIText;

// The hold of the HUD's centre message: a held message starts its fade when
// the game session's timed event fires; a newer message cancels the hold
// of the older one, so only the latest hold counts.
class HUDCentreMessage final : public TimedEventCallbackInterface {
public:
    HUDCentreMessage() = default;
    ~HUDCentreMessage() override;

    // The widget the fade applies to; it may change while a hold runs.
    void SetWidget(UIText* info) { mInfo = info; }
    // Holds for the milliseconds, then fades over the seconds.  Without the
    // game session's timed events the fade starts at once.
    void Hold(float fadeSeconds, uint32_t milliseconds);
    void Cancel();
    bool IsPending() const;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    const char* GetName() const override { return "HUDCentreMessage"; }

    // Fades the widget to nothing over the seconds (0 or less: at once).
    static void StartFade(UIText* info, float seconds);

private:
    UIText* mInfo = nullptr;
    TimedEvent* mFadeEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
    float mFadeSeconds = 0.0f;
};
