#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/frontend/FrontEndTicks.h"
#include "knclient/ui/KNUIModule.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIImage;
class UIText;
class UIWidget;

// The first page after start ("SplashScreen"): a sequence of full-screen
// logos, each faded in and held for four seconds with its legal text below,
// ending on the login page.  Key releases and mouse presses skip the
// current item unless its markup forbids it; a video item holds until its
// video ends, with the music suspended meanwhile.
class SplashScreen final : public KNUIModule, public UIEventCallback {
public:
    // Ticks a picture stays after its fade.
    static constexpr int32_t kHoldTicks = 250;
    // The fade's step per tick (the 32-bit float of 1/60).
    static constexpr float kFadeStep = 0.016666668f;

    SplashScreen(KorvaneUI& ui, FrontEndServices& services);
    ~SplashScreen() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override;

    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;

    // Ends the current item and starts the next; after the last, the login
    // page.
    void Advance();
    // One 16 ms step of the fade, hold and sequence.
    void Tick();

    // The current item's name; empty once the sequence is over.
    std::string GetCurrentItemName() const;
    bool IsOver() const { return mCurrent >= mItems.size(); }
    bool IsSkipAllowed() const { return mSkipAllowed; }
    bool IsVideo() const { return mIsVideo; }
    bool IsMusicSuspended() const { return mMusicSuspended; }
    int32_t GetHold() const { return mHold; }

private:
    void AppendItem(const char* name, bool shown);
    void Unhook();

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    UIPage* mBoundPage = nullptr;
    UIWidget* mHookedParent = nullptr;
    std::vector<UIImage*> mItems;
    size_t mCurrent = 0;
    std::vector<UIText*> mLegalTexts;
    size_t mCurrentLegal = 0;
    bool mSkipAllowed = true;
    bool mIsVideo = false;
    bool mMusicSuspended = false;
    int32_t mHold = 0;
    FrontEndTicks mTicks;
};
