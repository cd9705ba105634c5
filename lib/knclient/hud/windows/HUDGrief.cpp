#include "knclient/hud/windows/HUDGrief.h"

#include <cstdio>

#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr float kFadeInSpeed = 5.0f;
constexpr float kFadeOutSpeed = 1.0f;
// The lock's end lets the indicator go on the next tick.
constexpr float kEndOfLockTime = 0.01f;
constexpr const char* kLockIcon = "grief_weapons_lock_icon";
constexpr const char* kEmpireLogos[] = {"small_au_logo", "small_ol_logo", "small_zu_logo",
                                        "small_bo_logo"};

void Fade(UIManager& manager, UIPage* indicator, float target, float speed) {
    manager.CancelEffectorsForTarget(indicator);
    UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>(target, speed);
    manager.ExecuteEffector(fade.Get(), indicator);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDGrief::~HUDGrief() {
    if (mIndicator != nullptr) {
        if (UIManager* manager = UIManager::Find()) {
            manager->CancelEffectorsForTarget(mIndicator);
        }
    }
}

HUDGrief::HUDGrief(const ClientContext& context) : mContext(context) {}

bool HUDGrief::Attach(UIPage* page) {
    mIndicator =
        page != nullptr
            ? static_cast<UIPage*>(page->GetObjectFromPathTyped("GriefIndicator", UITypeId::Page))
            : nullptr;
    mIcon = nullptr;
    mText = nullptr;
    if (mIndicator == nullptr) {
        return false;
    }
    mIcon = static_cast<UIImage*>(mIndicator->GetObjectFromPathTyped("GriefIcon", UITypeId::Image));
    mText = static_cast<UIText*>(mIndicator->GetObjectFromPathTyped("Text", UITypeId::Text));
    mIndicator->SetOpacity(0.0f);
    mIndicator->SetVisible(true);
    return true;
}

void HUDGrief::Tick(float seconds) {
    if (mDisplayTime <= 0.0f) {
        return;
    }
    mDisplayTime -= seconds;
    if (mDisplayTime <= 0.0f) {
        FadeOut();
    }
}

void HUDGrief::AddGriefPoints(float points) {
    if (mIndicator == nullptr) {
        return;
    }
    if (mWeaponsLock > 0) {
        // Points during a lock are not counted.
        mGriefPoints = 0.0f;
    } else if (mIndicator->GetOpacity() != 0.0f) {
        mGriefPoints += points;
    } else {
        mGriefPoints = points;
    }
    Refresh();
    FadeIn();
    mDisplayTime = kDisplayTime;
}

void HUDGrief::SetWeaponsLock(int32_t seconds) {
    if (seconds == mWeaponsLock) {
        return;
    }
    const bool ended = mWeaponsLock > 0 && seconds < 1;
    mWeaponsLock = seconds;
    if (ended) {
        Refresh();
        FadeIn();
        mDisplayTime = FILE_LOCAL::kEndOfLockTime;
        return;
    }
    if (seconds > 0) {
        mGriefPoints = 0.0f;
    }
    Refresh();
    FadeIn();
    mDisplayTime = kDisplayTime;
}

void HUDGrief::SetEmpire(int32_t empire) {
    if (empire == mEmpire) {
        return;
    }
    mEmpire = empire;
    Refresh();
}

void HUDGrief::Refresh() {
    if (mText != nullptr) {
        char text[32] = "";
        if (mWeaponsLock > 0) {
            std::snprintf(text, sizeof text, "%02d:%02d", mWeaponsLock / 60, mWeaponsLock % 60);
        } else if (mGriefPoints > 0.0f) {
            std::snprintf(text, sizeof text, "+%.0f", static_cast<double>(mGriefPoints));
        }
        const std::string narrow(text);
        mText->SetLocalText(std::u16string(narrow.begin(), narrow.end()));
    }
    if (mIcon != nullptr) {
        const char* icon = "";
        if (mWeaponsLock > 0) {
            icon = FILE_LOCAL::kLockIcon;
        } else if (mGriefPoints > 0.0f && mEmpire >= 0 && mEmpire <= 3) {
            icon = FILE_LOCAL::kEmpireLogos[mEmpire];
        }
        if (mCurrentIcon != icon) {
            mCurrentIcon = icon;
            (void)mIcon->SetProperty("SourceResource",
                                     std::u16string(mCurrentIcon.begin(), mCurrentIcon.end()));
        }
    }
}

void HUDGrief::FadeIn() {
    if (mIndicator == nullptr) {
        return;
    }
    if (mIndicator->GetOpacity() > 0.0f) {
        FILE_LOCAL::Fade(mContext.uiManager, mIndicator, 1.0f, FILE_LOCAL::kFadeInSpeed);
        return;
    }
    mContext.uiManager.CancelEffectorsForTarget(mIndicator);
    mIndicator->SetOpacity(1.0f);
}

void HUDGrief::FadeOut() {
    if (mIndicator == nullptr) {
        return;
    }
    FILE_LOCAL::Fade(mContext.uiManager, mIndicator, 0.0f, FILE_LOCAL::kFadeOutSpeed);
}
