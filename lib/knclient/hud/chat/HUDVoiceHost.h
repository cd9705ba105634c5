#pragma once
#include <cstdint>
#include <string>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UICheckbox;
class UIDropdownbox;
class UIText;
class UITextbox;

// The squad's voice host window: host the squad's voice channel on this
// machine or announce a host elsewhere by address and port, with a codec.
// Its values are the user's voice options; accepting hands them to the
// squad handler, which reports success and failure itself.
class HUDVoiceHost : public HUDWindow {
public:
    HUDVoiceHost() = default;
    ~HUDVoiceHost() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;

    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnTextboxChanged(UIWidget* textbox) override;

    // The address widgets follow the remote switch; OK waits for a dotted
    // quad while remote.
    void UpdateEnabled();
    // Stores the values and asks the squad handler to host or announce.
    void Apply();

    // The port typed: a whole number 1-65535, else the default port (and
    // false: the stored option stays as it was).
    static bool ParsePort(const std::u16string& text, int32_t& port);

private:
    void FindWidgets(UIWidget* page);
    void ListenToWidgets(bool on);
    bool IsRemote() const;
    std::string AddressText() const;
    // The selected row's codec; false when the row carries none.
    bool SelectedCodec(int32_t& codec) const;

    UIWidget* mPage = nullptr;
    UIDropdownbox* mCodecList = nullptr;
    UICheckbox* mRemoteCheck = nullptr;
    UITextbox* mAddressInput = nullptr;
    UITextbox* mPortInput = nullptr;
    UIText* mAddressText = nullptr;
    UIText* mPortText = nullptr;
    UIButton* mHelpButton = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mAcceptButton = nullptr;
    UIButton* mCancelButton = nullptr;
};
