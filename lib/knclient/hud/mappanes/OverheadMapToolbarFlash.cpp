/*
 * Runs a one-button window whose image blinks while the button is enabled. Refresh asks the
 * subclass's IsButtonUsable and stores the answer in the button's enabled state, and UpdateFlash
 * reads it back from there. The blink therefore follows the map only as often as Refresh is
 * called.
 */
#include "knclient/hud/mappanes/OverheadMapToolbarFlash.h"

#include "knclient/hud/map/OverheadMapUI.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"

// Only the pointer to the name is kept, and AttachWidget reads it later, so the string must
// outlive the toolbar. The subclasses pass literals.
OverheadMapToolbarFlash::OverheadMapToolbarFlash(OverheadMapUI* map, const char* buttonName)
    : mMap(map), mButtonName(buttonName) {
    SetNormalOpacity(1.0f);
    SetHoverOpacity(1.0f);
}

OverheadMapToolbarFlash::~OverheadMapToolbarFlash() {
    if (mButton != nullptr) {
        mButton->RemoveCallback(this);
    }
}

bool OverheadMapToolbarFlash::AttachWidget(UIWidget* page) {
    (void)OverheadMapToolbar::AttachWidget(page);
    if (page != nullptr) {
        mButton =
            static_cast<UIButton*>(page->GetObjectFromPathTyped(mButtonName, UITypeId::Button));
        mFlash = static_cast<UIWidget*>(page->GetObjectFromPathTyped("Flash", UITypeId::Image));
    }
    if (mButton != nullptr) {
        mButton->AddCallback(this);
    }
    if (mFlash != nullptr) {
        // Starts hidden; the first blink in UpdateFlash brings it up.
        mFlash->SetVisible(false);
    }
    (void)LoadLayout();
    return true;
}

void OverheadMapToolbarFlash::DetachWidget() {
    if (mButton != nullptr) {
        mButton->RemoveCallback(this);
    }
    mButton = nullptr;
    mFlash = nullptr;
    OverheadMapToolbar::DetachWidget();
}

void OverheadMapToolbarFlash::Refresh() {
    // The map is tested here because the subclasses' IsButtonUsable uses it unchecked.
    if (mButton != nullptr && mMap != nullptr) {
        mButton->SetEnabled(IsButtonUsable());
    }
}

void OverheadMapToolbarFlash::UpdateFlash(uint32_t now) {
    if (!mTimed) {
        mTimed = true;
        mLastUpdate = mLastBlink = now;
        return;
    }
    UIWidget* page = GetWidget();
    if (page != nullptr && page->IsVisible() && mFlash != nullptr) {
        if (mButton != nullptr && mButton->IsEnabled()) {
            // With the last blink at 1000, the image flips on the first call at 1351 or later. The
            // unsigned difference stays right when the clock wraps past zero.
            if (now - mLastBlink >= kBlinkMilliseconds) {
                mFlash->SetVisible(!mFlash->IsVisible());
                mLastBlink = now;
            }
        } else {
            // The blink time is left as it was, so a button enabled again after a long pause
            // flashes on the next update.
            mFlash->SetVisible(false);
        }
    }
    mLastUpdate = now;
}

void OverheadMapToolbarOrbitalStrike::OnButtonPressed(UIWidget* button) {
    if (button != nullptr && button == GetButton() && mMap != nullptr) {
        mMap->UploadStrikeCoordinates();
    }
}

bool OverheadMapToolbarOrbitalStrike::IsButtonUsable() const {
    return mMap->IsStrikeTargetChosen();
}

bool OverheadMapToolbarDroppod::IsButtonUsable() const {
    return mMap->CanLaunchDroppod();
}
