#include "knclient/hud/status/HUDCentreMessage.h"

#include <algorithm>

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "ui/UIManager.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The timed event of a held message.
constexpr int kFadeEventId = 0;

}  // namespace FILE_LOCAL
}  // namespace

HUDCentreMessage::~HUDCentreMessage() {
    Cancel();
}

bool HUDCentreMessage::IsPending() const {
    // A manager that went away detached its events from this list, so the
    // list, not the pointer, tells whether the event still waits.
    return mFadeEvent != nullptr &&
           std::find(events.begin(), events.end(), mFadeEvent) != events.end();
}

void HUDCentreMessage::Cancel() {
    if (IsPending() && mEvents != nullptr) {
        mEvents->RemoveTimedEvent(mFadeEvent, this);
    }
    mFadeEvent = nullptr;
    mEvents = nullptr;
    mFadeSeconds = 0.0f;
}

void HUDCentreMessage::Hold(float fadeSeconds, uint32_t milliseconds) {
    Cancel();
    SessionFace* game = HUDSession();
    TimedEventManager* timed = game != nullptr ? game->GetTimedEvents() : nullptr;
    if (timed == nullptr) {
        StartFade(mInfo, fadeSeconds);
        return;
    }
    mFadeSeconds = fadeSeconds;
    mEvents = timed;
    mFadeEvent = timed->AddTimedEvent(FILE_LOCAL::kFadeEventId, milliseconds, 0, 0, 0, this);
}

bool HUDCentreMessage::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr || event->type != FILE_LOCAL::kFadeEventId) {
        return true;
    }
    StartFade(mInfo, mFadeSeconds);
    mFadeEvent = nullptr;
    mEvents = nullptr;
    mFadeSeconds = 0.0f;
    return true;
}

void HUDCentreMessage::StartFade(UIText* info, float seconds) {
    if (info == nullptr) {
        return;
    }
    // A fade of no time would be a division by zero: the text goes at once.
    if (!(seconds > 0.0f)) {
        info->SetOpacity(0.0f);
        return;
    }
    UIRef<UIOpacityEffector> effector = MakeUIRef<UIOpacityEffector>(0.0f, 1.0f / seconds);
    UIManager::GetInstance()->ExecuteEffector(effector.Get(), info);
}
