/*
 * Held buttons turn and zoom the character shown in a page's 3-D view. Attach looks the widgets up
 * and registers the callback, Step polls the buttons and moves the view, and Detach undoes it all.
 * The widgets belong to the page, so Detach has to run while they still exist. A missing widget is
 * left null and skipped.
 */
#include "knclient/frontend/CharacterViewControls.h"

#include <algorithm>

#include "knclient/ui/canvas/UIGameObjectView.h"
#include "ui/UIEventCallback.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {
namespace FILE_LOCAL {

bool Held(const UIButton* button) {
    return button != nullptr && button->HasFlag(UIWidget::kActivated);
}

}  // namespace FILE_LOCAL
}  // namespace

void CharacterViewControls::Attach(UIPage& page, UIEventCallback& callback) {
    // Attaching again first takes the callback off the old widgets; it must be the same callback
    // object, or the old one stays registered.
    Detach(callback);
    mViewWidget = static_cast<UIWidget*>(
        page.GetObjectFromPathTyped("CharacterView.3DCharacterView", UITypeId::Widget));
    if (mViewWidget != nullptr) {
        mViewWidget->AddCallback(&callback);
        if (UIUtils::EqualsNoCase(mViewWidget->GetTypeName(), "GameObjectView")) {
            mView = static_cast<UIGameObjectView*>(mViewWidget);
            mView->SetViewMode(0);
            mView->SetYaw(kStartYaw);
        }
    }
    auto button = [&page](const char* path) {
        return static_cast<UIButton*>(page.GetObjectFromPathTyped(path, UITypeId::Button));
    };
    mZoomIn = button("CharacterView.ZoomIn");
    mZoomOut = button("CharacterView.ZoomOut");
    mRotateLeft = button("CharacterView.RotateLeft");
    mRotateRight = button("CharacterView.RotateRight");
    for (UIButton* held : {mZoomIn, mZoomOut, mRotateLeft, mRotateRight}) {
        if (held != nullptr) {
            held->AddCallback(&callback);
        }
    }
}

void CharacterViewControls::Detach(UIEventCallback& callback) {
    for (UIWidget* widget :
         {mViewWidget, static_cast<UIWidget*>(mZoomIn), static_cast<UIWidget*>(mZoomOut),
          static_cast<UIWidget*>(mRotateLeft), static_cast<UIWidget*>(mRotateRight)}) {
        if (widget != nullptr) {
            widget->RemoveCallback(&callback);
        }
    }
    mViewWidget = nullptr;
    mView = nullptr;
    mZoomIn = mZoomOut = mRotateLeft = mRotateRight = nullptr;
}

// Yaw stays within 0 to 16384. Right from 16300 gives 16413, which wraps to 29; left from 100
// gives -13, which wraps to 16371.
int32_t CharacterViewControls::TurnedYaw(int32_t yaw, int32_t direction) {
    if (direction > 0) {
        yaw += kTurnStep;
        // Exactly one turn stays as it is.
        return yaw > kTurn ? yaw - kTurn : yaw;
    }
    yaw -= kTurnStep;
    return yaw < 0 ? yaw + kTurn : yaw;
}

// The steps are fixed per call, not per millisecond, so the speed follows the call rate. Turning
// and zooming are independent and may happen in the same call.
void CharacterViewControls::Step() {
    if (mView == nullptr) {
        return;
    }
    if (FILE_LOCAL::Held(mRotateRight)) {
        mView->SetYaw(TurnedYaw(mView->GetYaw(), 1));
    } else if (FILE_LOCAL::Held(mRotateLeft)) {
        mView->SetYaw(TurnedYaw(mView->GetYaw(), -1));
    }
    if (FILE_LOCAL::Held(mZoomIn)) {
        mView->SetZoom(std::min(mView->GetZoom() + kZoomStep, kMaxZoom));
    } else if (FILE_LOCAL::Held(mZoomOut)) {
        mView->SetZoom(std::max(mView->GetZoom() - kZoomStep, kMinZoom));
    }
}

void CharacterViewControls::DropObject() {
    if (mView != nullptr) {
        mView->SetObject(nullptr);
    }
}
