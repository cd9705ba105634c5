#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDCentreMessage.h"
#include "knclient/hud/status/HUDIcon.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/widgets/UIProgressbar.h"
#include "ui/widgets/UIText.h"

// The action progress bar, the info widgets, the status bars, the feedback
// flashes and the hit sounds.

namespace {
namespace FILE_LOCAL {

// A progress type's label key (null: the label stays, empty: emptied) and
// colour property.
struct ProgressStyle {
    const char* label;
    const char* colour;
    bool movesDown;
};

ProgressStyle StyleOf(int32_t type) {
    switch (type) {
        case HUD::kProgressHack:
            return {nullptr, "ColorHack", false};
        case HUD::kProgressRepair:
            return {"@RepairProgress", "ColorRepair", false};
        case HUD::kProgressHeal:
            return {"@Healing", "ColorHeal", false};
        case HUD::kProgressRevive:
            return {nullptr, "ColorRevive", false};
        case HUD::kProgressChargeModule:
            return {nullptr, "ColorChargeModule", true};
        case HUD::kProgressLazer:
            return {nullptr, "ColorLazer", true};
        case HUD::kProgressUpgradeShield:
            return {"@UpgradingShield", "ColorUpgrade", false};
        case HUD::kProgressUpgradeAmmo:
            return {"@UpgradingAmmo", "ColorUpgrade", false};
        case HUD::kProgressUpgrade:
            return {nullptr, "ColorUpgrade", false};
        default:
            return {"", "BarBackgroundColor", false};
    }
}

// Hits of 5 or less leave a soldier quiet.
constexpr float kPainThreshold = 5.0f;
// The vehicle hit's volume: 0.6 up to 10 damage, rising to 1.0 at 150.
constexpr float kHitVolumeLow = 0.6f;
constexpr float kHitVolumeSpan = 0.4f;
constexpr float kHitDamageLow = 10.0f;
constexpr float kHitDamageHigh = 150.0f;
constexpr uint32_t kPainGruntInterval = 1000;
constexpr uint32_t kVehicleHitSoundInterval = 500;
// Implant timers run for these progress types.
constexpr int32_t kFirstImplantType = 6;
constexpr int32_t kLastImplantType = 9;
// Held objects being removed are no weapon to show.
constexpr uint32_t kHeldObjectGoneFlags =
    (1u << GameObject::kFlagBeingDestroyed) | (1u << GameObject::kFlagBeingRemoved);

std::u16string ColourText(const UIColor& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return std::u16string(text, text + 7);
}

}  // namespace FILE_LOCAL
}  // namespace

void HUD::BindWidgets() {
    mInfo = nullptr;
    mBaseCrosshair = nullptr;
    mZoomText = nullptr;
    mTargetNameText = nullptr;
    mProgressView = nullptr;
    mProgressLabel = nullptr;
    mProgressBar = nullptr;
    UIPage* page = GetPage();
    if (page == nullptr) {
        return;
    }
    mInfo = static_cast<UIText*>(page->GetObjectFromPathTyped("Info", UITypeId::Text));
    mBaseCrosshair =
        static_cast<UIPage*>(page->GetObjectFromPathTyped("BaseCrosshair", UITypeId::Page));
    if (mBaseCrosshair != nullptr) {
        mZoomText =
            static_cast<UIText*>(mBaseCrosshair->GetObjectFromPathTyped("Zoom", UITypeId::Text));
        mTargetNameText = static_cast<UIText*>(
            mBaseCrosshair->GetObjectFromPathTyped("TargettedObjectName", UITypeId::Text));
    }
    mProgressView =
        static_cast<UIPage*>(page->GetObjectFromPathTyped("ProgressView", UITypeId::Page));
    if (mProgressView != nullptr) {
        mProgressLabel =
            static_cast<UIText*>(mProgressView->GetObjectFromPathTyped("InfoText", UITypeId::Text));
        mProgressBar = static_cast<UIProgressbar*>(
            mProgressView->GetObjectFromPathTyped("Progress", UITypeId::Progressbar));
    }
    page->SetVisible(false);
    if (mInfo != nullptr) {
        mInfo->SetVisible(true);
    }
    if (mTargetNameText != nullptr) {
        mTargetNameText->SetVisible(true);
        mTargetNameText->SetOpacity(0.0f);
    }
    RefreshStatusBars();
    SetTargetName(std::u16string());
    ClearCentreMessage();
}

void HUD::ShowActionProgressBar(bool show, int32_t type) {
    if (mProgressView == nullptr) {
        return;
    }
    const FILE_LOCAL::ProgressStyle style = FILE_LOCAL::StyleOf(type);
    if (show && mProgressBar != nullptr) {
        if (mProgressLabel != nullptr && style.label != nullptr) {
            mProgressLabel->SetLocalText(style.label[0] == '\0'
                                             ? std::u16string()
                                             : mContext.strings.GetString(style.label));
        }
        UIColor colour;
        if (mProgressBar->GetPropertyColor(style.colour, colour)) {
            std::u16string text;
            if (mProgressBar->GetProperty(style.colour, text)) {
                (void)mProgressBar->SetProperty("BarBackgroundColor", text);
            }
        }
        if (style.movesDown) {
            MoveProgressView(true);
        }
    } else if (!show && style.movesDown) {
        MoveProgressView(false);
    }
    mProgressView->SetVisible(show);
}

void HUD::MoveProgressView(bool down) {
    const auto* parent = As<const UIWidget>(mProgressView->GetParent());
    if (parent == nullptr) {
        return;
    }
    const int32_t height = parent->GetHeight();
    const int32_t top = down ? height * 3 / 4 : height / 2 - mProgressView->GetHeight() / 2;
    mProgressView->SetLocation(UIPoint(mProgressView->GetLocation().x, top));
}

void HUD::SetActionProgressValue(float percent) {
    if (mProgressBar == nullptr) {
        return;
    }
    float fill = percent * 0.01f;
    // Not a number fills the bar, as a value beyond 100 does.
    if (std::isnan(percent) || percent > 100.0f) {
        fill = 1.0f;
    } else if (percent < 0.0f) {
        fill = 0.0f;
    }
    mProgressBar->SetProgress(fill);
}

void HUD::SetActionProgress(int32_t type, float percent) {
    if (type >= FILE_LOCAL::kFirstImplantType && type <= FILE_LOCAL::kLastImplantType) {
        auto* character = GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane);
        if (character != nullptr && mPlayerAvatar != nullptr) {
            character->StartImplantTimer(type - FILE_LOCAL::kFirstImplantType, percent * 0.01f,
                                         mPlayerAvatar);
        }
        return;
    }
    // A repair done with a medical applicator in hand is a heal.
    if (type == kProgressRepair && mProgressView != nullptr && mPlayerAvatar != nullptr) {
        const GameObject* held = mPlayerAvatar->GetHeldObject();
        if (held != nullptr && held->IsKindOf(ObjectClassId::Applicator)) {
            type = kProgressHeal;
        }
    }
    ShowActionProgressBar(true, type);
    SetActionProgressValue(percent);
}

void HUD::SetActionProgressLabel(const std::u16string& label) {
    if (mProgressLabel != nullptr) {
        mProgressLabel->SetLocalText(label);
    }
}

void HUD::SetActionProgressLabel(std::string_view key) {
    SetActionProgressLabel(mContext.strings.GetString(std::string(key).c_str()));
}

void HUD::SetRepairProgressLabel() {
    SetActionProgressLabel(std::string_view("@RepairProgress"));
}

void HUD::RefreshStatusBars() {
    auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
    RefreshStatusValues();
    if (items != nullptr) {
        items->RefreshAll();
    }
    ClientChatManager::Instance().RefreshVoiceState();
}

void HUD::FlashFeedback(UIWidget* widget, float amount, const FeedbackParameters& parameters) {
    if (widget == nullptr) {
        return;
    }
    const float current = widget->GetOpacity();
    const float base = current < parameters.base ? parameters.base : current;
    widget->SetOpacity(std::min(base + amount * parameters.gain, parameters.maximum));
    if (current == 0.0f) {
        UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>(0.0f, parameters.fadeSpeed);
        mContext.uiManager.ExecuteEffector(fade.Get(), widget);
    }
    widget->SetVisible(true);
}

void HUD::OnPlayerDamaged(float damage) {
    if (mPlayerObject == nullptr) {
        return;
    }
    const GameClock* clock = &mContext.clock;
    const uint32_t now = clock != nullptr ? clock->now : 0;
    KorvaneGame* game = KorvaneGame::GetCurrent();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    // Without the game's records the records' own defaults hold.
    const uint32_t painInterval =
        properties != nullptr ? properties->painGruntInterval : FILE_LOCAL::kPainGruntInterval;
    const uint32_t hitInterval = properties != nullptr ? properties->vehicleHitSoundInterval
                                                       : FILE_LOCAL::kVehicleHitSoundInterval;
    const uint32_t passed = now - mLastHitSound;
    if (mPlayerObject->GetParent() == nullptr) {
        if (mPlayerObject->IsDestroyed() || !(damage > FILE_LOCAL::kPainThreshold)) {
            return;
        }
        if (passed > painInterval) {
            mLastHitSound = now;
            if (ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr) {
                clients->SoldierKitOf(*mPlayerObject).PlayPainSound();
            }
        }
        return;
    }
    if (passed <= hitInterval) {
        return;
    }
    float volume = FILE_LOCAL::kHitVolumeLow;
    if (damage > FILE_LOCAL::kHitDamageHigh) {
        volume = 1.0f;
    } else if (damage > FILE_LOCAL::kHitDamageLow) {
        volume += (damage - FILE_LOCAL::kHitDamageLow) * FILE_LOCAL::kHitVolumeSpan /
                  (FILE_LOCAL::kHitDamageHigh - FILE_LOCAL::kHitDamageLow);
    }
    const float pitch = 0.5f + static_cast<float>(CRandom::Global().Next() % 100) * 0.01f;
    mLastHitSound = now;
    GameWorldHost* world = game != nullptr ? game->GetWorldHost() : nullptr;
    DeferredCommandQueue* queue = world != nullptr ? world->GetFrameQueue() : nullptr;
    if (queue == nullptr) {
        return;
    }
    SoundRequest request(InternName(kVehicleHitSound), 1,
                         SoundSystem::GetInstance().GetListenerPosition(), kVehicleHitRange, volume,
                         0);
    request.kind = SoundRequest::kAttenuatedWithPitch;
    request.pitch = pitch;
    // A full queue drops the request.
    (void)queue->QueueSound(request);
}

void HUD::ColorizeWidgets(UIWidget* widget, const UIColor& colour) {
    auto* page = As<UIPage>(widget);
    if (page == nullptr) {
        return;
    }
    UIObjectList children;
    page->GetChildren(children);
    for (UIBaseObject* child : children) {
        auto* childWidget = As<UIWidget>(child);
        if (childWidget == nullptr) {
            continue;
        }
        bool colorize = false;
        if (childWidget->GetPropertyBoolean("colorize", colorize) && colorize) {
            childWidget->SetColor(colour);
            if (childWidget->IsA(UITypeId::Textbox)) {
                (void)childWidget->SetProperty("TextColor", FILE_LOCAL::ColourText(colour));
            }
        }
        if (childWidget->IsA(UITypeId::Page)) {
            ColorizeWidgets(childWidget, colour);
        }
    }
}

void HUD::SetHudColour(const UIColor& colour) {
    if (UIPage* page = GetPage()) {
        ColorizeWidgets(page, colour);
    }
}

void HUD::SetStealthIndicator(bool on) {
    if (auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->SetCloaked(on);
    }
}

void HUD::SetMosquitoIconState(int32_t state) {
    // The generic action message's air-radar actions: 3 shows, 4 fades.
    constexpr int32_t kShowAction = 3;
    constexpr int32_t kFadeAction = 4;
    if (mIcons[1] == nullptr) {
        return;
    }
    if (state == kShowAction) {
        mIcons[1]->Show();
    } else if (state == kFadeAction) {
        mIcons[1]->FadeOut();
    }
}

void HUD::SetBombIcons(bool available, bool armed) {
    if (mIcons[3] != nullptr) {
        mIcons[3]->SetShown(available && !armed);
    }
    if (mIcons[4] != nullptr) {
        mIcons[4]->SetShown(available && armed);
    }
}

GameObject* HUD::GetHeldWeapon() const {
    if (mHeldObject == nullptr ||
        (mHeldObject->GetFlags() & FILE_LOCAL::kHeldObjectGoneFlags) != 0) {
        return nullptr;
    }
    return mHeldObject;
}
