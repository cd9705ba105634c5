/*
 * Declares a screen with two roles: the UI drives it through KorvaneUICreateCharacter, and widgets
 * report to it through UIEventCallback. The choices made so far sit in plain fields that the
 * getters read directly. The widget pointers start out null, so a method that uses one has to
 * allow for a page that is not attached yet.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "knclient/frontend/CharacterViewControls.h"
#include "knclient/frontend/ScreenHooks.h"
#include "knclient/ui/KorvaneUIScreens.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UICheckbox;
class UIGrid;
class UIImage;
class UIPage;
class UITextbox;
class UIWidget;

// Character creation ("CreateCharacter"): gender, head, voice and name of a
// new character of the empire the empire selection chose, with its preview,
// and the create request; the world server's answer comes back as an action
// result.
class CreateCharacter final : public KorvaneUICreateCharacter, public UIEventCallback {
public:
    // Starting value of mEmpire, so GetEmpire returns 3 until an empire is set. mBackgrounds takes
    // indexes 0 to 2, so this value must not be used to index it.
    static constexpr int32_t kNoEmpire = 3;
    // mGender starts at 0, which is neither kMale nor kFemale, so a fresh screen has no gender
    // yet.
    static constexpr int32_t kMale = 1;
    static constexpr int32_t kFemale = 2;
    // Sizes mVoiceBoxes and mVoiceLabels alike, so both take indexes 0 to 4.
    static constexpr int32_t kVoices = 5;

    CreateCharacter(KorvaneUI& ui, FrontEndServices& services);
    ~CreateCharacter() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnGridSelect(UIWidget* grid) override;
    void OnTextboxChanged(UIWidget* textbox) override;

    // KorvaneUICreateCharacter.
    void OnCreateResult(bool ok, int32_t type) override;
    void SetEmpire(int32_t empire) override;

    void SetGender(int32_t gender);
    void SelectVoice(int32_t voice);
    void RefreshVoiceButtons();
    void UpdateModel();
    void UpdateNextButton();
    void Register();

    int32_t GetEmpire() const { return mEmpire; }
    int32_t GetGender() const { return mGender; }
    int32_t GetHead() const { return mHead; }
    int32_t GetVoice() const { return mVoice; }
    bool IsRegistering() const { return mRegistering; }
    bool IsPlaceholderShown() const { return mPlaceholder; }
    // Refers to the live member: the text changes with mName, and the reference ends with this
    // object.
    const std::u16string& GetName() const { return mName; }

private:
    void Unhook();
    int32_t NameMode() const;

    // Held by reference, like mServices, so both must outlive this screen.
    KorvaneUI& mUI;
    FrontEndServices& mServices;
    int32_t mEmpire = kNoEmpire;
    int32_t mGender = 0;
    int32_t mHead = 1;
    int32_t mVoice = 1;
    bool mRegistering = false;
    bool mPlaceholder = true;
    char16_t mLastTyped = 0;
    std::u16string mName;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    UIButton* mNext = nullptr;
    UIButton* mBack = nullptr;
    UIButton* mClose = nullptr;
    UIButton* mHelp = nullptr;
    UIButton* mOptions = nullptr;
    CharacterViewControls mView;
    std::array<UIImage*, 3> mBackgrounds{};
    UITextbox* mNameBox = nullptr;
    UICheckbox* mMale = nullptr;
    UICheckbox* mFemale = nullptr;
    std::array<UICheckbox*, kVoices> mVoiceBoxes{};
    std::array<UIButton*, kVoices> mVoiceLabels{};
    UIGrid* mHeads = nullptr;
};
