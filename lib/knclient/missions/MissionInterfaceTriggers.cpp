/*
 * Fires mission triggers from the state of the interface: the help window, the camera, a single
 * widget or the mouse cursor. The first two ask the mission host through Holds, once on activation
 * and again for each notice passed to Matches. The other two register themselves with a widget or
 * the UI manager and are called back, so Deactivate and the destructors have to take those
 * registrations off.
 */
#include "knclient/missions/MissionInterfaceTriggers.h"

#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "ui/UIPage.h"
#include "ui/widgets/UICheckbox.h"

namespace {
namespace FILE_LOCAL {

MissionHost* HostOf(const MissionTrigger& trigger) {
    return trigger.mMission != nullptr ? trigger.mMission->GetHost() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- help window and camera ---------------------------------------------------------

bool MissionTriggerShowHelpWindow::Holds() const {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    bool visible = false;
    // `visible` counts only when the host answers true. Without a help window, a trigger waiting
    // for it to be hidden does not hold either.
    return host != nullptr && host->GetHelpWindowVisible(visible) && visible == mVisible;
}

void MissionTriggerShowHelpWindow::Activate() {
    MissionTriggerGlobalObserver::Activate();
    if (Holds()) {
        Fire();
    }
}

// The notice only prompts a fresh look at the host, so one that arrives while the wanted state
// still holds matches again.
bool MissionTriggerShowHelpWindow::Matches(GameObjectMessage& message) {
    (void)message;
    return Holds();
}

bool MissionTriggerThirdPerson::Holds() const {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    return host != nullptr && host->IsThirdPersonCamera() == mThirdPerson;
}

void MissionTriggerThirdPerson::Activate() {
    MissionTriggerGlobalObserver::Activate();
    if (Holds()) {
        Fire();
    }
}

bool MissionTriggerThirdPerson::Matches(GameObjectMessage& message) {
    (void)message;
    return Holds();
}

// --- widgets --------------------------------------------------------------------------

MissionTriggerWidget::~MissionTriggerWidget() {
    // Needed when the trigger is destroyed while still on. Deactivate clears mWidget, so the
    // callback is not removed twice.
    if (mWidget.Get() != nullptr) {
        mWidget->RemoveCallback(this);
    }
}

void MissionTriggerWidget::Activate() {
    UIManager* manager = UIManager::GetInstance();
    UIPage* root = manager != nullptr ? manager->GetRootPage() : nullptr;
    if (root == nullptr) {
        return;
    }
    // The path is looked up anew on each activation. If it names no widget, nothing is watched
    // until the next one.
    UIBaseObject* found = root->GetObjectFromPath(mPath);
    if (found == nullptr || !found->IsA(UITypeId::Widget)) {
        return;
    }
    mWidget = UIRef<UIWidget>(static_cast<UIWidget*>(found));
    mWidget->AddCallback(this);
    // The callback is already in place, so a Deactivate during Fire can remove it. Only the
    // checkbox kinds test the present state: kUnchecked on a clear box fires at once, while kShow
    // waits for OnShow even if the widget is already visible.
    if ((mKind == kChecked || mKind == kUnchecked) && found->IsA(UITypeId::Checkbox)) {
        const bool checked = static_cast<UICheckbox*>(found)->IsChecked();
        if (checked == (mKind == kChecked)) {
            Fire();
        }
    }
}

void MissionTriggerWidget::Deactivate() {
    if (mWidget.Get() != nullptr) {
        mWidget->RemoveCallback(this);
    }
    mWidget = nullptr;
}

bool MissionTriggerWidget::DescribeArgs(std::string& text) const {
    text = "widget = " + mPath;
    return true;
}

// All the widget callbacks end here, whichever kind is wanted, so the others are dropped, as are
// calls that come while the trigger is off.
void MissionTriggerWidget::On(Kind kind) {
    if (kind == mKind && mActive) {
        Fire();
    }
}

void MissionTriggerWidget::OnShow(UIWidget* widget) {
    (void)widget;
    On(kShow);
}

void MissionTriggerWidget::OnHide(UIWidget* widget) {
    (void)widget;
    On(kHide);
}

void MissionTriggerWidget::OnButtonPressed(UIWidget* button) {
    (void)button;
    On(kButton);
}

void MissionTriggerWidget::OnCheckboxSet(UIWidget* checkbox) {
    (void)checkbox;
    On(kChecked);
}

void MissionTriggerWidget::OnCheckboxUnset(UIWidget* checkbox) {
    (void)checkbox;
    On(kUnchecked);
}

// --- the mouse cursor -----------------------------------------------------------------

MissionTriggerMouseCursor::~MissionTriggerMouseCursor() {
    // Only while the manager registered with is still the process's.
    if (mManager != nullptr && mManager == UIManager::GetInstance()) {
        mManager->RemoveMouseCursorObserver(this);
    }
}

void MissionTriggerMouseCursor::Activate() {
    // Kept so that the observer is later removed from the same manager it was added to.
    mManager = UIManager::GetInstance();
    if (mManager != nullptr) {
        mManager->AddMouseCursorObserver(this);
    }
}

void MissionTriggerMouseCursor::Deactivate() {
    if (mManager != nullptr) {
        mManager->RemoveMouseCursorObserver(this);
    }
    mManager = nullptr;
}

// Only a reported change fires; Activate itself makes no check of whether the cursor is already in
// the wanted state.
void MissionTriggerMouseCursor::OnMouseCursorShown(bool shown) {
    if (shown == mShown) {
        Fire();
    }
}
