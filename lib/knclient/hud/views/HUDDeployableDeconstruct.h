#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIText;

// Asks the player to confirm taking down one of their deployables that was
// picked on the overhead map ("DeployableDeconstruct").  Accepting asks the
// world server to destroy it; either button closes the dialog.
class HUDDeployableDeconstruct final : public HUDWindow {
public:
    HUDDeployableDeconstruct() = default;
    ~HUDDeployableDeconstruct() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;

    // The equipment class names the item; the value's low 16 bits are its
    // object identifier.  Shows the dialog.
    void Show(const std::string& className, uint32_t value);
    uint16_t GetObjectId() const { return mObjectId; }

private:
    UIButton* mAccept = nullptr;
    UIButton* mDecline = nullptr;
    UIText* mText = nullptr;
    uint16_t mObjectId = 0;
};
