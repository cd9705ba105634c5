#pragma once
#include <cstdint>
#include <string>

#include "knclient/frontend/ScreenHooks.h"
#include "knclient/ui/KNUIModule.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UIImage;
class UIListbox;
class UIWidget;

// The credits page ("Credits"): the credit lines of the client language
// scroll upwards without end, with pictures fading in and out alternately on
// the left and the right.  Next returns to the pages shown before.
class CreditsScreen final : public KNUIModule, public UIEventCallback {
public:
    // Blank rows before the first credit, so the credits start below view.
    static constexpr int32_t kLeadingBlankRows = 20;
    static constexpr uint32_t kStep = 16;
    static constexpr int32_t kPictureCount = 12;

    CreditsScreen(KorvaneUI& ui, FrontEndServices& services);
    ~CreditsScreen() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    // One step per whole 16 ms since the last, however many (no stall cut).
    void Update(uint32_t milliseconds) override;
    void OnShow(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

    void Step();
    void ShowNextPicture();
    // "credits.txt" for English, else "credits_<language>.str" (UTF-16 for
    // "cn"), falling back to "credits.txt".
    bool LoadCredits();
    [[nodiscard]] bool ReadCredits(const std::string& file);
    [[nodiscard]] bool ReadCreditsWide(const std::string& file);

    int32_t GetPhase() const { return mPhase; }
    int32_t GetPictureNumber() const { return mPicture; }
    uint32_t GetStepCount() const { return mSteps; }

private:
    bool Fill(const std::string& file, bool wide);
    void HideImages();
    void Unhook();

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    UIListbox* mList = nullptr;
    UIImage* mLeft = nullptr;
    UIImage* mRight = nullptr;
    UIButton* mNext = nullptr;
    UIButton* mClose = nullptr;
    int32_t mPhase = 0;
    int32_t mPicture = 0;
    uint32_t mPhaseStart = 0;
    uint32_t mTick = 0;
    bool mFirstUpdate = true;
    uint32_t mSteps = 0;
};
