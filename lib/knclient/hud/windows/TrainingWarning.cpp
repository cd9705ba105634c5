/*
 * Holds back the OK button of a warning window with two timers that run on the game session's
 * clock. Showing the window starts both: one reveals OK after the wait, the other ticks from the
 * start but counts blinks only once OK is out. Both arrive in OnTimedEvent, which returns true
 * when a timer is done and false to keep it running. Showing, hiding and detaching cancel whatever
 * still runs.
 */
#include "knclient/hud/windows/TrainingWarning.h"

#include <algorithm>

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

const UIColor kWhite(255, 255, 255, 255);
const UIColor kRed(255, 0, 0, 255);

HUD* CurrentHUD() {
    KorvaneUI* ui = KorvaneUI::GetInstance();
    return ui != nullptr ? GameHudOf(ui->GetHUD()) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

TrainingWarning::~TrainingWarning() {
    ClearTimedEvents();
}

TrainingWarning::TrainingWarning(const ClientContext& context) : mContext(context) {}

// Compares addresses and never reads through the pointer, so a pointer to an event that is gone
// does no harm.
bool TrainingWarning::IsPending(const TimedEvent* event) const {
    // A manager that went away detached its events from this list.
    return event != nullptr && std::find(events.begin(), events.end(), event) != events.end();
}

// The pointers are cleared with the events; otherwise IsPending could match a later event at the
// same address.
void TrainingWarning::CancelTimers() {
    ClearTimedEvents();
    mDelayTimer = nullptr;
    mBlinkTimer = nullptr;
}

bool TrainingWarning::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mOkButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("OKButton", UITypeId::Button));
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped("Text", UITypeId::Text));
    if (mOkButton != nullptr) {
        mOkButton->AddCallback(this);
        mOkButton->SetVisible(false);
    }
    SetText(kTextKey);
    // Escape does not close it: the player must wait for OK.
    SetFlag(kHideOnEscape, false);
    (void)LoadLayout();
    return true;
}

void TrainingWarning::DetachWidget() {
    CancelTimers();
    (void)SaveLayout();
    if (mOkButton != nullptr) {
        mOkButton->RemoveCallback(this);
    }
    mOkButton = nullptr;
    mText = nullptr;
    HUDWindow::DetachWidget();
}

void TrainingWarning::SetText(const char* key) {
    if (mText != nullptr && key != nullptr) {
        mText->SetText(mContext.strings.GetString(key));
    }
}

void TrainingWarning::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    // Raised before it is used: the first showing waits 1000 + 1000 = 2000, the second 3000.
    // Nothing here lowers it again.
    mDelay += kDelayStep;
    if (mOkButton != nullptr) {
        mOkButton->SetVisible(false);
    }
    CancelTimers();
    // Every showing blinks as long as the first.
    mBlinks = 0;
    // The game session's clock: the wait runs in game time.
    SessionFace* game = HUDSession();
    TimedEventManager* timed = game != nullptr ? game->GetTimedEvents() : nullptr;
    if (timed != nullptr) {
        mDelayTimer = timed->AddTimedEvent(kDelayEvent, mDelay, 0, 0, 0, this);
        mBlinkTimer =
            timed->AddTimedEvent(kBlinkEvent, kBlinkInterval, kBlinkInterval, -1, 0, this);
    }
    if (mText != nullptr) {
        mText->SetVisible(true);
    }
    mOkShown = false;
}

void TrainingWarning::OnHide(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    CancelTimers();
    if (HUD* hud = FILE_LOCAL::CurrentHUD()) {
        hud->ReleaseMouseCursor(false);
    }
}

void TrainingWarning::OnButtonPressed(UIWidget* button) {
    if (button != nullptr && button == mOkButton) {
        Hide();
    }
}

bool TrainingWarning::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr) {
        return true;
    }
    if (event->type == kDelayEvent) {
        if (mOkButton != nullptr) {
            mOkButton->SetVisible(true);
        }
        mOkShown = true;
        mDelayTimer = nullptr;
        return true;
    }
    // Ticks before OK appears are not counted, so a longer wait does not shorten the blinking.
    if (!mOkShown) {
        return false;
    }
    ++mBlinks;
    if (mOkButton != nullptr) {
        // Odd counts are white and even ones red. The 40th and last would be red, so the second
        // test forces white. The blinking lasts about 40 * 350 = 14000.
        const bool white = (mBlinks % 2) == 1 || mBlinks >= kBlinkCount;
        mOkButton->SetColor(white ? FILE_LOCAL::kWhite : FILE_LOCAL::kRed);
    }
    if (mBlinks >= kBlinkCount) {
        mBlinkTimer = nullptr;
        return true;
    }
    return false;
}
