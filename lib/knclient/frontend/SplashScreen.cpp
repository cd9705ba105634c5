#include "knclient/frontend/SplashScreen.h"

#include <iterator>

#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Images of the markup that belong to no sequence.
constexpr const char* kUnusedImages[] = {"KNLogo", "BendingMovie", "BFMMovie"};
constexpr const char* kLegalTexts[] = {"LegalText1", "LegalText2", "LegalText3", "LegalText4"};

bool ReadFlag(const UIWidget& widget, const char* name, bool absent) {
    bool value = absent;
    if (!widget.GetPropertyBoolean(name, value)) {
        return absent;
    }
    return value;
}

}  // namespace FILE_LOCAL
}  // namespace

SplashScreen::SplashScreen(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

SplashScreen::~SplashScreen() {
    Unhook();
}

void SplashScreen::Unhook() {
    if (mBoundPage != nullptr) {
        mBoundPage->RemoveCallback(this);
    }
    if (mHookedParent != nullptr) {
        mHookedParent->RemoveCallback(this);
    }
    mBoundPage = nullptr;
    mHookedParent = nullptr;
}

void SplashScreen::AppendItem(const char* name, bool shown) {
    auto* image = static_cast<UIImage*>(mBoundPage->GetObjectFromPathTyped(name, UITypeId::Image));
    if (image == nullptr) {
        return;
    }
    image->SetVisible(shown);
    mItems.push_back(image);
}

void SplashScreen::AttachPage(UIPage* page) {
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    mItems.clear();
    mLegalTexts.clear();
    mCurrent = 0;
    mCurrentLegal = 0;
    mTicks.Restart();
    if (page == nullptr) {
        return;
    }
    page->SetVisible(false);
    page->AddCallback(this);
    // Presses anywhere on the parent skip too.
    if (auto* parent = As<UIWidget>(page->GetParent())) {
        parent->AddCallback(this);
        mHookedParent = parent;
    }
    for (const char* name : FILE_LOCAL::kUnusedImages) {
        if (UIBaseObject* image = page->GetObjectFromPathTyped(name, UITypeId::Image)) {
            static_cast<UIWidget*>(image)->SetVisible(false);
        }
    }
    if (mServices.GetLanguage() == "cn") {
        AppendItem("CNGovWarning", true);
        if (!mItems.empty()) {
            (void)mItems.back()->SetProperty("skip", u"false");
        }
        mSkipAllowed = false;
        AppendItem("CNNRWLogo", false);
        AppendItem("BrasswickLogo", false);
    } else {
        AppendItem("NRWLogo", true);
        AppendItem("RatingLogo", false);
    }
    for (size_t i = 0; i < std::size(FILE_LOCAL::kLegalTexts); ++i) {
        if (auto* text = static_cast<UIText*>(
                page->GetObjectFromPathTyped(FILE_LOCAL::kLegalTexts[i], UITypeId::Text))) {
            text->SetVisible(i == 0);
            mLegalTexts.push_back(text);
        }
    }
}

void SplashScreen::DetachPage() {
    Unhook();
    KNUIModule::DetachPage();
}

void SplashScreen::Update(uint32_t milliseconds) {
    const uint32_t steps = mTicks.Advance(milliseconds);
    for (uint32_t i = 0; i < steps; ++i) {
        Tick();
    }
}

void SplashScreen::Tick() {
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return;
    }
    if (mBoundPage->GetOpacity() < 1.0f) {
        mBoundPage->SetOpacity(mBoundPage->GetOpacity() + kFadeStep);
        return;
    }
    if (IsOver()) {
        return;
    }
    if (mIsVideo) {
        const std::string material = mServices.MaterialOf(mItems[mCurrent]);
        if (!material.empty() && !mServices.IsVideoDone(material)) {
            return;
        }
        Advance();
        return;
    }
    if (mHold > 0) {
        --mHold;
        return;
    }
    Advance();
}

void SplashScreen::Advance() {
    if (IsOver()) {
        return;
    }
    UIImage* item = mItems[mCurrent];
    item->SetVisible(false);
    mServices.ReleaseImageTextures(item);
    if (mCurrentLegal < mLegalTexts.size()) {
        mLegalTexts[mCurrentLegal]->SetVisible(false);
        ++mCurrentLegal;
    }
    ++mCurrent;
    if (IsOver()) {
        mUI.ShowPage("login");
        return;
    }
    UIImage* next = mItems[mCurrent];
    const bool wasVideo = mIsVideo;
    mSkipAllowed = FILE_LOCAL::ReadFlag(*next, "skip", true);
    mIsVideo = FILE_LOCAL::ReadFlag(*next, "isVideo", false);
    if (mIsVideo) {
        if (!mMusicSuspended) {
            mServices.SuspendMusic();
            mMusicSuspended = true;
        }
        mHold = 0;
        if (mBoundPage != nullptr) {
            mBoundPage->SetOpacity(1.0f);
        }
    } else {
        if (wasVideo && mMusicSuspended) {
            mServices.ResumeMusic();
            mMusicSuspended = false;
        }
        mHold = kHoldTicks;
        if (mBoundPage != nullptr) {
            mBoundPage->SetOpacity(0.0f);
        }
    }
    next->SetVisible(true);
    if (mCurrentLegal < mLegalTexts.size()) {
        mLegalTexts[mCurrentLegal]->SetVisible(true);
    }
}

bool SplashScreen::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return true;
    }
    switch (message.kind) {
        case UIMessage::KeyUp:
        case UIMessage::LeftButtonDown:
        case UIMessage::MiddleButtonDown:
        case UIMessage::RightButtonDown:
            if (mSkipAllowed) {
                Advance();
                return false;
            }
            return true;
        default:
            return true;
    }
}

void SplashScreen::OnShow(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    mHold = kHoldTicks;
    mBoundPage->SetOpacity(0.0f);
}

void SplashScreen::OnHide(UIWidget* widget) {
    if (widget != mBoundPage) {
        return;
    }
    for (UIImage* item : mItems) {
        mServices.ReleaseImageTextures(item);
    }
    if (mMusicSuspended) {
        mServices.ResumeMusic();
        mMusicSuspended = false;
    }
}

std::string SplashScreen::GetCurrentItemName() const {
    return IsOver() ? std::string() : mItems[mCurrent]->GetName();
}
