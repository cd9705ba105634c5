/*
 * Runs a scrolling list and a picture slideshow from one clock. AttachPage finds the widgets and
 * fills the list's data source from a text file; Update then turns elapsed time into fixed steps,
 * and each Step moves the list and advances the picture phases. All timing is measured in mTick,
 * the stepped clock, not in the time passed to Update. Every widget pointer may be null, and
 * Unhook clears them all together.
 */
#include "knclient/frontend/CreditsScreen.h"

#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "core/text/StringRef.h"
#include "knclient/frontend/CreditsText.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// Phase lengths in milliseconds. Time moves in steps of 16, so a phase ends on the first multiple
// past its limit: 1008 for the pause, 512 for a fade, 5008 for the hold.
constexpr uint32_t kPause = 1000;
constexpr uint32_t kFade = 500;
constexpr uint32_t kHold = 5001;
// Opacity per millisecond, the inverse of kFade: 500 * 0.002 = 1. The two must change together.
constexpr float kFadeRate = 0.002f;

// The flags are stored as the texts "true" and "false", and even a blank row carries all four
// properties.
void AddRow(UIDataSource& source, const CreditRow& row) {
    UIRef<UIData> data = MakeUIRef<UIData>();
    (void)data->SetProperty("Credit", row.credit);
    (void)data->SetProperty("IsHeading", row.heading ? u"true" : u"false");
    (void)data->SetProperty("IsTitle", row.title ? u"true" : u"false");
    (void)data->SetProperty("IsName", row.name ? u"true" : u"false");
    (void)source.AddChild(data.Get());
}

}  // namespace FILE_LOCAL
}  // namespace

CreditsScreen::CreditsScreen(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

CreditsScreen::~CreditsScreen() {
    Unhook();
}

void CreditsScreen::Unhook() {
    mHooks.Release();
    mBoundPage = nullptr;
    mList = nullptr;
    mLeft = mRight = nullptr;
    mNext = mClose = nullptr;
}

void CreditsScreen::AttachPage(UIPage* page) {
    // Drops the hooks and pointers of an earlier page first, so attaching twice leaves none of
    // them behind.
    Unhook();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    mFirstUpdate = true;
    if (page == nullptr) {
        return;
    }
    mHooks.Hook(page);
    if (auto* parent = As<UIWidget>(page->GetParent())) {
        mHooks.Hook(parent);
    }
    // The list has to be found before LoadCredits, which fills nothing without it.
    mList = ScreenHooks::Find<UIListbox>(page, "List", UITypeId::Listbox);
    if (mList != nullptr) {
        mList->SetScrollLocation(UIPoint(0, 0));
    }
    (void)LoadCredits();
    mLeft = ScreenHooks::Find<UIImage>(page, "ImageLeft.Image", UITypeId::Image);
    mRight = ScreenHooks::Find<UIImage>(page, "ImageRight.Image", UITypeId::Image);
    HideImages();
    mNext = mHooks.Take<UIButton>(page, "FrontendBasic.NextButton", UITypeId::Button);
    mClose = mHooks.Take<UIButton>(page, "FrontendBasic.CloseButton", UITypeId::Button);
}

void CreditsScreen::DetachPage() {
    Unhook();
    KNUIModule::DetachPage();
}

void CreditsScreen::HideImages() {
    for (UIImage* image : {mLeft, mRight}) {
        if (image != nullptr) {
            image->SetVisible(false);
        }
    }
}

bool CreditsScreen::LoadCredits() {
    const std::string language = mServices.GetLanguage();
    const std::string file =
        language == "en" ? std::string("credits.txt") : "credits_" + language + ".str";
    const bool read = language == "cn" ? ReadCreditsWide(file) : ReadCredits(file);
    // The fallback runs only when the first file did not load; a file that loads without any text
    // still counts as read.
    return read || ReadCredits("credits.txt");
}

bool CreditsScreen::ReadCredits(const std::string& file) {
    return Fill(file, false);
}

bool CreditsScreen::ReadCreditsWide(const std::string& file) {
    return Fill(file, true);
}

bool CreditsScreen::Fill(const std::string& file, bool wide) {
    AssetFile asset(InternName(file.c_str()), false);
    // Checked before the list is touched, so a file that fails to load leaves the present rows in
    // place.
    if (!asset.IsLoaded()) {
        klog::Info("CreditsScreen", "ReadCredits", "No credits file %s", file.c_str());
        return false;
    }
    // Without a list this still reports success, which keeps LoadCredits from trying the fallback
    // file.
    if (mList == nullptr) {
        return true;
    }
    UIDataSource* source = mList->GetDataSource();
    if (source == nullptr) {
        UIRef<UIDataSource> made = MakeUIRef<UIDataSource>();
        made->SetName("Credits");
        mList->SetDataSource(made.Get());
        // The local reference ends with this block, so from here on the source is reached through
        // the list.
        source = mList->GetDataSource();
    }
    source->Clear();
    for (int32_t i = 0; i < kLeadingBlankRows; ++i) {
        // A default CreditRow has name set, so the spacer rows count as blank names.
        FILE_LOCAL::AddRow(*source, CreditRow{});
    }
    // A view into the asset's memory, so asset must stay alive until the rows are parsed.
    const std::span<const uint8_t> bytes(asset.GetData(), asset.GetSize());
    for (const CreditRow& row : wide ? credits_text::ReadWide(bytes) : credits_text::Read(bytes)) {
        FILE_LOCAL::AddRow(*source, row);
    }
    return true;
}

void CreditsScreen::OnShow(UIWidget* widget) {
    // Calls for any other widget, such as the parent hooked in AttachPage, are ignored; the second
    // test stops a null widget from matching an unbound page.
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    mFirstUpdate = true;
    mPicture = 0;
    HideImages();
    if (mList != nullptr) {
        mList->SetScrollLocation(UIPoint(0, 0));
    }
}

void CreditsScreen::OnButtonPressed(UIWidget* button) {
    // Needed because mNext and mClose may be null too, and a null button would then match one of
    // them.
    if (button == nullptr) {
        return;
    }
    if (button == mNext) {
        mUI.PopPageState();
    } else if (button == mClose) {
        mUI.CheckQuit();
    }
}

void CreditsScreen::Update(uint32_t milliseconds) {
    // The first call after attaching or showing only sets the clock, so time spent hidden is not
    // replayed as steps.
    if (mFirstUpdate) {
        mFirstUpdate = false;
        mTick = milliseconds;
        return;
    }
    // The remainder is carried over: with mTick at 1000 and a time of 1040, steps run at 1016 and
    // 1032 and 8 ms wait. The unsigned difference also holds when the clock wraps.
    while (milliseconds - mTick >= kStep) {
        mTick += kStep;
        Step();
    }
}

void CreditsScreen::Step() {
    if (mBoundPage == nullptr || !mBoundPage->IsVisible()) {
        return;
    }
    ++mSteps;
    if (mList != nullptr) {
        UIPoint at = mList->GetScrollLocation();
        // One unit per step up to the scroll extent, then back to 0, where the blank rows lead in
        // again.
        at.y = at.y < mList->GetScrollExtent().y ? at.y + 1 : 0;
        mList->SetScrollLocation(at);
    }
    if (mLeft == nullptr || mRight == nullptr) {
        return;
    }
    const uint32_t elapsed = mTick - mPhaseStart;
    // Phases 0 to 7 cover two pictures, one per side. The wrap uses up one step but keeps
    // mPhaseStart, so the pause is not lengthened.
    if (mPhase > 7) {
        mPhase = 0;
        return;
    }
    // Sets both sides at once; the side not in use is hidden, so its opacity does not show.
    auto both = [this](float opacity) {
        mLeft->SetOpacity(opacity);
        mRight->SetOpacity(opacity);
    };
    // Pause, fade in, hold, fade out. A return stays in the phase, while a break moves on to the
    // next and restamps mPhaseStart.
    switch (mPhase % 4) {
        case 0:
            if (elapsed <= FILE_LOCAL::kPause) {
                return;
            }
            ShowNextPicture();
            break;
        case 1:
            if (elapsed <= FILE_LOCAL::kFade) {
                both(static_cast<float>(elapsed) * FILE_LOCAL::kFadeRate);
                return;
            }
            both(1.0f);
            break;
        case 2:
            if (elapsed < FILE_LOCAL::kHold) {
                return;
            }
            break;
        default:
            if (elapsed <= FILE_LOCAL::kFade) {
                both(1.0f - static_cast<float>(elapsed) * FILE_LOCAL::kFadeRate);
                return;
            }
            both(0.0f);
            HideImages();
            break;
    }
    ++mPhase;
    mPhaseStart = mTick;
}

void CreditsScreen::ShowNextPicture() {
    // Cycles 1 to 12: 0 gives 1, and 12 gives 1 again. Odd numbers go right and even ones left, so
    // picture 1 appears on the right.
    mPicture = mPicture % kPictureCount + 1;
    UIImage* image = mPicture % 2 == 0 ? mLeft : mRight;
    if (image == nullptr || mBoundPage == nullptr) {
        return;
    }
    const std::string name = "Images.Image" + std::to_string(mPicture);
    if (auto* style = static_cast<UIImageStyle*>(
            mBoundPage->GetObjectFromPathTyped(name, UITypeId::ImageStyle))) {
        image->SetStyle(style);
        const UIPoint size = style->GetSize();
        image->SetSize(size);
        if (auto* parent = As<UIWidget>(image->GetParent())) {
            // Flush with the outer edge and centred vertically: a 200 by 300 picture on the right
            // of an 800 by 600 parent lands at (600, 150).
            const int32_t x = image == mLeft ? 0 : parent->GetWidth() - size.x;
            image->SetLocation(UIPoint(x, (parent->GetHeight() - size.y) / 2));
        }
    }
    // Made transparent before it becomes visible, so the picture does not flash before its fade.
    image->SetOpacity(0.0f);
    image->SetVisible(true);
}
