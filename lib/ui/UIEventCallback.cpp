/*
 * Unlinks a dying callback from its holders, looping over a moved-out list so that changes to
 * mHolders cannot disturb the walk.
 */
#include "ui/UIEventCallback.h"

#include <utility>
#include <vector>

#include "ui/UIWidget.h"

UIEventCallback::~UIEventCallback() {
    const std::vector<UIWidget*> holders = std::move(mHolders);
    mHolders.clear();
    for (UIWidget* widget : holders) {
        widget->ForgetCallback(this);
    }
}

bool UIEventCallback::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    (void)message;
    return true;
}
