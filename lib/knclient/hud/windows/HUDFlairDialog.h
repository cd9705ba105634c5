#pragma once
#include <cstdint>

#include "knclient/ui/HUDWindow.h"

class Avatar;
class UIButton;
class UICheckbox;

// What a high-ranking soldier wears on the head: the helmet, or instead a
// beret, a hat or a bare head, each with shades and an earpiece if he
// likes.  The four head choices are one radio group; every press of a box
// sends the choice at once to the world server as an attribute of the
// avatar.  The character window's flair button opens it.
class HUDFlairDialog : public HUDWindow {
public:
    // The avatar attribute that carries the choice.
    static constexpr uint32_t kFlairAttribute = 106;
    // The choice's bits.
    static constexpr uint32_t kHelmet = 1;
    static constexpr uint32_t kHat = 2;
    static constexpr uint32_t kShades = 4;
    static constexpr uint32_t kEarpiece = 8;
    static constexpr uint32_t kBeret = 16;
    // Flair is worn only above this battle rank.
    static constexpr uint32_t kFlairRank = 23;

    HUDFlairDialog() = default;
    ~HUDFlairDialog() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    // Without a player avatar the dialog closes again; otherwise the boxes
    // show what the avatar wears.
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnCheckboxSet(UIWidget* checkbox) override;

    // The value the boxes stand for.
    uint32_t GetFlairValue() const;
    // Whether the avatar wears flair (above the rank, helmet off).
    static bool IsFlairWorn(const Avatar& avatar);

    UIButton* GetOkButton() const { return mOkButton; }
    UICheckbox* GetHelmetCheck() const { return mHelmetCheck; }
    UICheckbox* GetBeretCheck() const { return mBeretCheck; }
    UICheckbox* GetHatCheck() const { return mHatCheck; }
    UICheckbox* GetBareHeadCheck() const { return mBareHeadCheck; }
    UICheckbox* GetShadesCheck() const { return mShadesCheck; }
    UICheckbox* GetEarpieceCheck() const { return mEarpieceCheck; }

private:
    void Listen(bool on);
    bool IsHeadChoice(const UIWidget* box) const;
    // Shades and earpiece go with any head choice but the helmet.
    void EnableExtras(bool on);

    UIWidget* mPage = nullptr;
    UIButton* mOkButton = nullptr;
    UICheckbox* mHelmetCheck = nullptr;
    UICheckbox* mBeretCheck = nullptr;
    UICheckbox* mHatCheck = nullptr;
    UICheckbox* mBareHeadCheck = nullptr;
    UICheckbox* mShadesCheck = nullptr;
    UICheckbox* mEarpieceCheck = nullptr;
};
