/*
 * Shows the progress of a load by polling FrontEndServices and copying what it reports into the
 * page's widgets. OnShow resets the page, Prepare stacks it before the HUD and picks a picture and
 * zone name, and Update refreshes the status line, bar and icons. Finish raises mDone and leaves
 * the hiding to the next Tick; OnHide lowers the flag again and releases textures. Widgets the
 * page lacks stay null and are tested before they are dereferenced.
 */
#include "knclient/frontend/LoadingScreen.h"

#include <string>

#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// T must be the class that type stands for, because the static_cast itself checks nothing.
template <class T>
T* Find(UIPage* page, const char* path, int32_t type) {
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

// An empty key and a key the table lacks both give an empty string, so the result can go straight
// to SetText.
std::u16string LookUp(StringTable& strings, const std::string& key) {
    if (key.empty()) {
        return {};
    }
    const char16_t* text = strings.Lookup(key);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace FILE_LOCAL
}  // namespace

LoadingScreen::LoadingScreen(KorvaneUI& ui, FrontEndServices& services)
    : mUI(ui), mServices(services) {}

LoadingScreen::~LoadingScreen() {
    DetachPage();
}

void LoadingScreen::SetOpacity(UIWidget* widget, float opacity) {
    if (widget != nullptr) {
        widget->SetOpacity(opacity);
    }
}

// The map icon is not set here: OnShow dims it, and Update lights it once a load it saw running
// has stopped.
void LoadingScreen::SetStageIcons(bool textures, bool objects, bool avatars) {
    SetOpacity(mTexturesIcon, textures ? kStageDone : kStagePending);
    SetOpacity(mObjectsIcon, objects ? kStageDone : kStagePending);
    SetOpacity(mAvatarsIcon, avatars ? kStageDone : kStagePending);
}

void LoadingScreen::AttachPage(UIPage* page) {
    // Takes the callback off any previous page first; with a null page the widget pointers then
    // simply stay null.
    DetachPage();
    KNUIModule::AttachPage(page);
    mBoundPage = page;
    if (page == nullptr) {
        return;
    }
    page->AddCallback(this);
    // No mouse cursor over the loading screen.
    (void)page->SetProperty("ShowCursor", u"false");
    using FILE_LOCAL::Find;
    mZoneName = Find<UIText>(page, "ZoneName", UITypeId::Text);
    mIcons = Find<UIPage>(page, "Icons", UITypeId::Page);
    mTexturesIcon = Find<UIWidget>(page, "Icons.Textures", UITypeId::Widget);
    mObjectsIcon = Find<UIWidget>(page, "Icons.Objects", UITypeId::Widget);
    mAvatarsIcon = Find<UIWidget>(page, "Icons.Avatars", UITypeId::Widget);
    mMapIcon = Find<UIWidget>(page, "Icons.Map", UITypeId::Widget);
    mPreview = Find<UIPage>(page, "Preview", UITypeId::Page);
    mMapImage = Find<UIImage>(page, "Preview.MapImage", UITypeId::Image);
    mStatus = Find<UIPage>(page, "BottomLetterBox.Status", UITypeId::Page);
    mStatusText = Find<UIText>(page, "BottomLetterBox.Status.Text", UITypeId::Text);
    mProgress = Find<UIProgressbar>(page, "BottomLetterBox.Status.Progress", UITypeId::Progressbar);
    mIntel = Find<UIImage>(page, "Intel", UITypeId::Image);
    // These parts stay hidden until Prepare shows them.
    for (UIPage* part : {mIcons, mPreview, mStatus}) {
        if (part != nullptr) {
            part->SetVisible(false);
        }
    }
}

void LoadingScreen::DetachPage() {
    if (mBoundPage != nullptr) {
        mBoundPage->RemoveCallback(this);
    }
    mBoundPage = nullptr;
    mZoneName = nullptr;
    mIcons = nullptr;
    mTexturesIcon = mObjectsIcon = mAvatarsIcon = mMapIcon = nullptr;
    mPreview = nullptr;
    mMapImage = nullptr;
    mStatus = nullptr;
    mStatusText = nullptr;
    mProgress = nullptr;
    mIntel = nullptr;
    KNUIModule::DetachPage();
}

void LoadingScreen::OnShow(UIWidget* widget) {
    // The null test matters because a null widget would equal mBoundPage while no page is
    // attached. With mDone set the reset is skipped, so the SetVisible(true) in Finish cannot
    // blank a finished screen.
    if (widget != mBoundPage || mBoundPage == nullptr || mDone) {
        return;
    }
    mTicks.Restart();
    UIImageStyle* orbital = nullptr;
    if (mServices.TakeOrbitalPictureFlag()) {
        // Empire 2, for example, selects the style named orbital2.
        const std::string name = "orbital" + std::to_string(mServices.GetPlayerEmpire());
        orbital = static_cast<UIImageStyle*>(
            mBoundPage->GetObjectFromPathTyped(name, UITypeId::ImageStyle));
    }
    if (mStatusText != nullptr) {
        mStatusText->SetText(u"");
    }
    if (mProgress != nullptr) {
        mProgress->SetProgress(0.0f);
    }
    SetOpacity(mMapIcon, kStagePending);
    mLoadingStarted = false;
    const FrontEndServices::LoadingProgress progress = mServices.GetLoadingProgress();
    SetStageIcons(progress.texturesDone, progress.objectsDone, progress.avatarsDone);
    if (mMapImage != nullptr) {
        if (orbital != nullptr) {
            mMapImage->SetStyle(orbital);
        }
        // Prepare reads this visibility: an orbital picture already showing keeps it from choosing
        // the map's picture and the zone name.
        mMapImage->SetVisible(orbital != nullptr);
    }
    if (mZoneName != nullptr) {
        mZoneName->SetText(u"");
    }
}

void LoadingScreen::Prepare() {
    if (mBoundPage != nullptr) {
        // Just before the HUD's page among its siblings, so that it covers
        // the game screen.
        if (auto* parent = As<UIPage>(mBoundPage->GetParent())) {
            UIBaseObject* hud = parent->GetChild("hud");
            if (hud != nullptr && hud != mBoundPage) {
                // Keeps the page alive between its removal from the parent and its reinsertion.
                UIRef<UIPage> hold(mBoundPage);
                if (parent->RemoveChild(mBoundPage)) {
                    (void)parent->InsertChildBefore(mBoundPage, hud);
                }
            }
        }
    }
    if (!mDone && (mMapImage == nullptr || !mMapImage->IsVisible()) && mBoundPage != nullptr) {
        auto* style = static_cast<UIImageStyle*>(
            mBoundPage->GetObjectFromPathTyped(mServices.GetMapName(), UITypeId::ImageStyle));
        // A map without a style of its own falls back to orbital1; if that is missing too, the
        // image is hidden.
        if (style == nullptr) {
            style = static_cast<UIImageStyle*>(
                mBoundPage->GetObjectFromPathTyped("orbital1", UITypeId::ImageStyle));
        }
        if (mMapImage != nullptr) {
            if (style != nullptr) {
                mMapImage->SetStyle(style);
            }
            mMapImage->SetVisible(style != nullptr);
        }
        if (mZoneName != nullptr) {
            const int32_t zone = mServices.GetZone();
            const char* label = zone != 0 ? GetZoneLabelKey(zone) : nullptr;
            mZoneName->SetText(label != nullptr ? FILE_LOCAL::LookUp(mUI.Context().strings, label)
                                                : std::u16string());
        }
    }
    for (UIPage* part : {mIcons, mPreview, mStatus}) {
        if (part != nullptr) {
            part->SetVisible(true);
        }
    }
}

void LoadingScreen::Update(uint32_t milliseconds) {
    const FrontEndServices::LoadingProgress progress = mServices.GetLoadingProgress();
    if (progress.running) {
        // Remembered because running is false both before a load begins and after it ends, and
        // only the end may light the map icon.
        mLoadingStarted = true;
        if (mStatusText != nullptr) {
            std::string key = progress.statusKey;
            const int32_t zone = mServices.GetZone();
            // A status key from the services wins. Otherwise a zone label L gives the key
            // @Loading^L~, and with no zone or label the key stays empty and the line is blanked.
            if (key.empty() && zone != 0) {
                if (const char* label = GetZoneLabelKey(zone)) {
                    key = std::string("@Loading^") + label + "~";
                }
            }
            mStatusText->SetText(FILE_LOCAL::LookUp(mUI.Context().strings, key));
        }
        if (mProgress != nullptr) {
            // Turns the percentage into a fraction: 45 sets the bar to 0.45.
            mProgress->SetProgress(static_cast<float>(progress.percent) * 0.01f);
            if (progress.percent > 99) {
                mUI.OnDisplayModeChanged();
            }
        }
        SetStageIcons(progress.texturesDone, progress.objectsDone, progress.avatarsDone);
    } else if (mLoadingStarted) {
        SetOpacity(mMapIcon, kStageDone);
    }
    const uint32_t steps = mTicks.Advance(milliseconds);
    for (uint32_t i = 0; i < steps; ++i) {
        Tick();
    }
}

void LoadingScreen::Tick() {
    if (mBoundPage != nullptr && mBoundPage->IsVisible() && mDone) {
        mBoundPage->SetVisible(false);
    }
}

void LoadingScreen::Finish() {
    // Set before the page is shown, because OnShow tests it to skip its reset.
    mDone = true;
    if (mBoundPage != nullptr) {
        mBoundPage->SetVisible(true);
    }
}

void LoadingScreen::OnHide(UIWidget* widget) {
    if (widget != mBoundPage || mBoundPage == nullptr) {
        return;
    }
    // Lowered so that the next OnShow resets the page and the next Tick does not hide it at once.
    mDone = false;
    mServices.ReleaseImageTextures(mMapImage);
    mServices.ReleaseImageTextures(mIntel);
    mServices.UnloadTexture(kFontTexture);
}
