#pragma once
#include <array>
#include <cstdint>
#include <set>

#include "knclient/frontend/ScreenHooks.h"
#include "knclient/ui/KNUIModule.h"
#include "knobjects/shared/registry/GameObjectObserver.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UIImage;
class UIPage;
class UIProgressbar;
class UIScrollbar;
class UIText;
class UIWidget;

// The empire selection ("SelectEmpire") before a character is made: the
// three empire logos on a turning carousel, the chosen one in front with
// its glow, its description and incentives, locks for the empires the
// player may not choose now, and Next on to character creation.
class SelectEmpireUI final : public KNUIModule, public UIEventCallback, public GameObjectObserver {
public:
    static constexpr int32_t kNone = 3;
    static constexpr int32_t kPositions = 177;
    static constexpr int32_t kRearLeft = 59;
    static constexpr int32_t kRearRight = 118;
    static constexpr uint32_t kStep = 16;
    static constexpr uint32_t kIncentivesCode = 1;
    // A locked empire's place in the carousel order.
    static constexpr int32_t kLockedValue = 100;

    // Location x, y and side of a logo page at a carousel position.
    struct CarouselEntry {
        int32_t x;
        int32_t y;
        int32_t side;
    };
    // Once round an ellipse through the fixed entries (0, 29, 59, 88, 118,
    // 147, 176), made on first use.
    static const std::array<CarouselEntry, kPositions>& Carousel();

    SelectEmpireUI(KorvaneUI& ui, FrontEndServices& services);
    ~SelectEmpireUI() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnHoverIn(UIWidget* widget) override;
    void OnHoverOut(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;

    void NotifyObjectChanged(GameObjectMessage* message) override;

    void SelectEmpire(int32_t empire);
    void UpdateIncentives();
    void RotateStep();
    void SetButtonsEnabled(bool on);

    int32_t GetSelectedEmpire() const { return mSelected; }
    int32_t GetPosition(int32_t empire) const { return mPositions[static_cast<size_t>(empire)]; }
    int32_t GetDirection() const { return mDirection; }
    int32_t GetIncentiveValue(int32_t empire) const {
        return mIncentiveValues[static_cast<size_t>(empire)];
    }
    bool IsLocked(int32_t empire) const { return mLocked.count(empire) != 0; }

private:
    void Unhook();
    int32_t EmpireOfLogo(const UIWidget* widget) const;
    void PressLogoAt(int32_t position);
    void ChooseLogo(int32_t empire);
    void GoOn();
    void OrderCarousel();

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    int32_t mSelected = kNone;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    UIButton* mNext = nullptr;
    UIButton* mBack = nullptr;
    UIButton* mHelp = nullptr;
    UIButton* mOptions = nullptr;
    UIButton* mClose = nullptr;
    UIText* mDescription = nullptr;
    UIScrollbar* mScrollbar = nullptr;
    UIButton* mHeading = nullptr;
    std::array<UIWidget*, 3> mLogoPages{};
    std::array<UIButton*, 3> mLogoButtons{};
    std::array<UIImage*, 3> mLogos{};
    std::array<UIImage*, 3> mGlows{};
    std::array<int32_t, 3> mPositions{0, 59, 118};
    int32_t mTarget = 0;
    int32_t mDirection = 0;
    UIButton* mRotateLeft = nullptr;
    UIButton* mRotateRight = nullptr;
    std::array<int32_t, 3> mIncentiveValues{};
    std::array<UIText*, 3> mIncentiveTexts{};
    std::array<UIButton*, 3> mIncentiveButtons{};
    std::array<UIProgressbar*, 3> mIncentiveBars{};
    uint32_t mLastStep = 0;
    bool mFirstUpdate = true;
    bool mObserving = false;
    std::set<int32_t> mLocked;
};
