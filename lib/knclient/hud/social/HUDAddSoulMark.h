#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIDropdownbox;
class UITextbox;

// The window that types a new soul mark for one character and sends it.
// What it sends carries no author: the server must take the author from
// the session and check that the account may mark characters.
class HUDAddSoulMark : public HUDWindow {
public:
    HUDAddSoulMark() = default;
    ~HUDAddSoulMark() override;

    void SetTarget(uint32_t characterId) { mTarget = characterId; }
    uint32_t GetTarget() const { return mTarget; }

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

private:
    void Listen(bool on);
    // One mark of the chosen type with the box's text, to the server.
    void SendMark();

    UIWidget* mPage = nullptr;
    UIButton* mOkButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mCloseButton = nullptr;
    UITextbox* mText = nullptr;
    UIDropdownbox* mType = nullptr;
    uint32_t mTarget = 0;
};
