#pragma once
#include <array>
#include <cstdint>

#include "knclient/hud/windows/HUDDialogController.h"
#include "knclient/ui/ClientContext.h"

class GameObject;
class UIButton;
class UIText;

// The virus upload dialog of a remote electronics kit used on a main
// terminal: the terminal's current virus state and five viruses to upload.
// A chosen virus goes to the held tool, which is used on the terminal;
// closing without a choice cancels the player's current action.
class HUDUploadVirus : public HUDDialogController {
public:
    // Virus numbers: 0 to 7 name a virus, 8 none.
    static constexpr int32_t kNoVirus = 8;
    static constexpr int32_t kVirusStateKind = 9;

    explicit HUDUploadVirus(const ClientContext& context)
        : HUDDialogController("/Dialogs.UploadVirusDialog"), mContext(context) {}
    ~HUDUploadVirus() override;

    void Bind() override;
    void Unbind() override;
    // Shows the dialog for the use target (watched when a main terminal).
    void Show(GameObject* target);
    bool Open() override {
        Show(nullptr);
        return IsOpen();
    }
    void Close() override;
    void OnButtonPressed(UIWidget* button) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // The state text of the virus (8: the terminal runs normally).
    void UpdateStateText(int32_t virus);
    // The localized name of virus 0 to 7; empty for any other number.
    std::u16string GetVirusName(int32_t virus) const;
    // The virus of the terminal's kind-9 state; 8 without one.
    static int32_t CurrentVirus(const GameObject* terminal);

    int32_t GetChosenVirus() const { return mChosenVirus; }
    GameObject* GetTerminal() const { return mTerminal; }
    UIText* GetStateText() const { return mStateText; }
    UIButton* GetVirusButton(int32_t virus) const {
        return virus >= 0 && virus < kNoVirus ? mVirusButtons[static_cast<size_t>(virus)] : nullptr;
    }
    UIButton* GetCancelButton() const { return mCancelButton; }

private:
    const ClientContext& mContext;
    void Unwatch();

    GameObject* mTerminal = nullptr;
    int32_t mChosenVirus = kNoVirus;
    UIText* mStateText = nullptr;
    // Indexed by virus number; 5 to 7 have no button.
    std::array<UIButton*, kNoVirus> mVirusButtons{};
    UIButton* mCancelButton = nullptr;
};
