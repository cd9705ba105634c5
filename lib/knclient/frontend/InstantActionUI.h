#pragma once
#include <cstdint>

#include "knclient/frontend/CharacterViewControls.h"
#include "knclient/frontend/ScreenHooks.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UICheckbox;
class UIImage;
class UIPage;
class UIText;
class UIWidget;

// Instant action ("instantaction"): the character the list shows enters the
// world at a hot spot or at its empire's sanctuary; a full sanctuary
// withdraws that choice.
class InstantActionUI final : public KorvaneUIInstantAction, public UIEventCallback {
public:
    static constexpr uint8_t kSanctuary = 0;
    static constexpr uint8_t kHotSpot = 1;

    InstantActionUI(KorvaneUI& ui, FrontEndServices& services);
    ~InstantActionUI() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;

    // KorvaneUIInstantAction: the character list's selection.
    void SetCharacter(uint16_t objectId, uint32_t characterId) override;

    void Reset();
    void ChooseHotSpot(bool chosen) { Choose(kHotSpot, chosen); }
    void ChooseSanctuary(bool chosen) { Choose(kSanctuary, chosen); }
    void SetDescription(const char* key);
    void Enter();

    uint8_t GetMode() const { return mMode; }
    bool IsSent() const { return mSent; }
    uint32_t GetCharacterId() const { return mCharacterId; }
    UIImage* GetEmpireBackground() const { return mBackground; }

private:
    void Unhook();
    // The option's box checked and the other's cleared; when chosen, its
    // picture and description show and Next is enabled (the mode is the
    // hot spot only when that is chosen).
    void Choose(uint8_t option, bool chosen);
    void ShowAndEnable(UIWidget* widget, bool on);

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    uint16_t mObjectId = 0;
    uint32_t mCharacterId = 0;
    uint8_t mMode = kSanctuary;
    bool mSent = false;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    UIButton* mNext = nullptr;
    UIButton* mClose = nullptr;
    UIButton* mHelp = nullptr;
    UIButton* mBack = nullptr;
    UIButton* mOptions = nullptr;
    UICheckbox* mSanctuaryButton = nullptr;
    UICheckbox* mHotSpotButton = nullptr;
    UIImage* mSanctuaryImage = nullptr;
    UIImage* mHotSpotImage = nullptr;
    UIText* mDescription = nullptr;
    CharacterViewControls mView;
    UIButton* mHeading = nullptr;
    UIImage* mMapImage = nullptr;
    UIImage* mEmpireBackgrounds[3] = {};
    UIImage* mBackground = nullptr;
};
