/*
 * Drives one indicator page through three states, shown, hidden and fading, and ties it to the
 * local player's avatar. Image names have to be added before AttachToPage, which resolves them in
 * order, so an index from AddIconName also serves for the found images. On an avatar change the
 * base moves its subscriptions from the old object to the new one through the virtual Subscribe
 * and Unsubscribe, which lets derived lights add codes of their own.
 */
#include "knclient/hud/status/HUDIcon.h"

#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/widgets/UIImage.h"

namespace {
namespace FILE_LOCAL {

// What the base hears of the watched avatar.
constexpr uint32_t kPlayerCodes[] = {GameObject_StateChanged, GameObject_Destroyed,
                                     GameObject_Deleting};
const UIColor kOpaqueWhite(255, 255, 255, 255);

std::u16string Widen(const std::string& text) {
    // Each char becomes one unit without decoding, which suits plain ASCII widget names.
    return std::u16string(text.begin(), text.end());
}

GameObjectManager* SessionObjects() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetObjectManager() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDIcon::HUDIcon(const char* indicatorName, UIManager& manager)
    : mManager(manager),
      mIndicatorName(FILE_LOCAL::Widen(indicatorName != nullptr ? indicatorName : "")) {}

HUDIcon::~HUDIcon() {
    // The subscriptions go with the observer base; a fade still running on
    // the page must not outlive the icon's reason for it.
    if (mIndicator != nullptr) {
        // The manager is looked up afresh and tested, so the cancel is skipped when there is none.
        if (UIManager* manager = UIManager::Find()) {
            manager->CancelEffectorsForTarget(mIndicator);
        }
    }
}

int HUDIcon::AddIconName(const std::string& name) {
    mIconNames.push_back(FILE_LOCAL::Widen(name));
    return static_cast<int>(mIconNames.size()) - 1;
}

bool HUDIcon::AttachToPage(UIPage* hudPage) {
    mIndicator = hudPage != nullptr ? static_cast<UIPage*>(UIWidget::FindTypedChild(
                                          hudPage, mIndicatorName, UITypeId::Page))
                                    : nullptr;
    mIcons.clear();
    if (mIndicator == nullptr) {
        return false;
    }
    for (const std::u16string& name : mIconNames) {
        // An image that is not found still takes its place as null, or the later indices would
        // shift.
        mIcons.push_back(
            static_cast<UIImage*>(UIWidget::FindTypedChild(mIndicator, name, UITypeId::Image)));
    }
    ResetColor();
    // The flag keeps a second attach from subscribing twice; if there was no object manager it
    // stays false and the next attach tries again.
    if (GameObjectManager* objects = FILE_LOCAL::SessionObjects();
        objects != nullptr && !mHearsAvatarChanges) {
        mHearsAvatarChanges = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    return true;
}

void HUDIcon::ResetColor() {
    if (mIndicator == nullptr) {
        return;
    }
    mIndicator->SetColor(FILE_LOCAL::kOpaqueWhite);
    for (UIImage* image : mIcons) {
        if (image != nullptr) {
            image->SetColor(FILE_LOCAL::kOpaqueWhite);
        }
    }
}

void HUDIcon::Show() {
    if (mIndicator == nullptr) {
        return;
    }
    // A fade still running would go on pulling down the opacity set on the next line.
    mManager.CancelEffectorsForTarget(mIndicator);
    mIndicator->SetOpacity(1.0f);
    mIndicator->SetVisible(true);
    for (size_t i = 0; i < mIcons.size(); ++i) {
        if (mIcons[i] != nullptr) {
            // The selection is applied only here, so a changed index has no visible effect until
            // the next Show.
            mIcons[i]->SetVisible(static_cast<int32_t>(i) == mSelectedIcon);
        }
    }
    mFading = false;
    mFadeLevel = 0.0f;
}

void HUDIcon::Hide() {
    if (mIndicator == nullptr) {
        return;
    }
    mManager.CancelEffectorsForTarget(mIndicator);
    mIndicator->SetVisible(false);
    mFading = false;
    mFadeLevel = 0.0f;
}

void HUDIcon::FadeOut() {
    if (mIndicator == nullptr) {
        return;
    }
    // Stays set after the fade has finished, until Show or Hide clears it. The page is left
    // visible at opacity 0, so IsShown has to test this flag too.
    mFading = true;
    mFadeLevel = 0.5f;
    mManager.CancelEffectorsForTarget(mIndicator);
    // The level of 0.5 doubled gives 1.0 as the effector's second argument; the first is the
    // target opacity.
    UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>(0.0f, mFadeLevel * 2.0f);
    mManager.ExecuteEffector(fade.Get(), mIndicator);
}

bool HUDIcon::IsShown() const {
    return mIndicator != nullptr && mIndicator->IsVisible() && !mFading;
}

void HUDIcon::SubscribePlayerCode(uint32_t code) {
    if (mPlayer != nullptr) {
        (void)mPlayer->AddObserver(this, code);
    }
}

void HUDIcon::UnsubscribePlayerCode(uint32_t code) {
    if (mPlayer != nullptr) {
        mPlayer->RemoveObserver(this, code);
    }
}

void HUDIcon::Subscribe() {
    for (const uint32_t code : FILE_LOCAL::kPlayerCodes) {
        SubscribePlayerCode(code);
    }
}

void HUDIcon::Unsubscribe() {
    for (const uint32_t code : FILE_LOCAL::kPlayerCodes) {
        UnsubscribePlayerCode(code);
    }
}

void HUDIcon::OnMessage(GameObjectMessage* message) {
    switch (message->mCode) {
        case Game_PlayerAvatarChanged: {
            // Has to run while mPlayer still names the old avatar, since the codes are removed
            // from that object; Subscribe below then works on the new one.
            Unsubscribe();
            FadeOut();
            SessionFace* game = HUDSession();
            mPlayer = game != nullptr ? game->GetPlayerAvatar() : nullptr;
            Subscribe();
            break;
        }
        // The avatar stays watched here; the subscriptions and the pointer are dropped only when
        // it is deleted.
        case GameObject_Destroyed:
            FadeOut();
            break;
        case GameObject_Deleting:
            Unsubscribe();
            FadeOut();
            // Cleared last, because Unsubscribe needs the pointer to remove the codes.
            mPlayer = nullptr;
            break;
        default:
            break;
    }
}
