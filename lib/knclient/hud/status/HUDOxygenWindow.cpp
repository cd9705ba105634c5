/*
 * Feeds an oxygen fraction to a bar and a text that are looked up by the names the window was
 * built with. AttachWidget fills the widget pointers and ends by loading the layout, SetOxygen
 * writes through them, and DetachWidget saves the layout before clearing them. An update that
 * arrives while they are null is dropped, not kept for the next attach.
 */
#include "knclient/hud/status/HUDOxygenWindow.h"

#include <string>

#include "knclient/ui/StringTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

HUDOxygenWindow::~HUDOxygenWindow() {
    (void)HUDWindow::SaveLayout();
    mText = nullptr;
    mBar = nullptr;
    mBackground = nullptr;
}

bool HUDOxygenWindow::AttachWidget(UIWidget* widget) {
    // A null widget still reports success and leaves the pointers from an earlier attach as they
    // were.
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    mPage = widget;
    (void)widget->SetProperty("WantsInput", u"false");
    mText = static_cast<UIText*>(widget->GetObjectFromPathTyped(mNames.text, UITypeId::Text));
    mBar = static_cast<UIProgressbar*>(
        widget->GetObjectFromPathTyped(mNames.bar, UITypeId::Progressbar));
    if (mText != nullptr) {
        mText->SetLocalText(std::u16string());
    }
    // Beside the window, not inside it.
    UIBaseObject* parent = widget->GetParent();
    mBackground = parent != nullptr ? static_cast<UIPage*>(parent->GetObjectFromPathTyped(
                                          "OxygenBackground", UITypeId::Page))
                                    : nullptr;
    (void)LoadLayout();
    return true;
}

void HUDOxygenWindow::DetachWidget() {
    (void)SaveLayout();
    mText = nullptr;
    mBar = nullptr;
    mBackground = nullptr;
}

void HUDOxygenWindow::SetOxygen(float fraction) {
    // Bar and text are tested separately, so markup with just one of them still shows the value.
    if (mBar != nullptr) {
        mBar->SetProgress(fraction);
    }
    if (mText == nullptr) {
        return;
    }
    // Whole percents, truncated: 0.576 shows 57.
    const auto percent = static_cast<int32_t>(fraction * 100.0f);
    // The fraction is not clamped on the way: 1.25 puts 125 into the key.
    const std::string key = std::string(mNames.key) + "^" + std::to_string(percent) + "~";
    mText->SetLocalText(StringTable::GetInstance().Lookup(key));
}
