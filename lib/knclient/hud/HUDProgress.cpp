/*
 * Drives the HUD page's action progress bar, the opacity flashes, the hit sounds and the status
 * icons. BindWidgets looks up the page's widgets by path and stores them in the HUD; the other
 * methods work through those pointers, where null means the page lacks the widget, so it has to
 * run first and again for a new page. A progress report enters at SetActionProgress, which either
 * starts an implant timer or passes through the bar's style and then its fill. Damage enters at
 * OnPlayerDamaged for sound and at the flash methods for the screen. The flash settings and the
 * time of the last hit sound are the only state kept outside the HUD.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameClock.h"
#include "core/math/CRandom.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameWorldHost.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/session/SessionFace.h"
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
    // The name of a property on the bar itself, so the page's layout decides the actual colour.
    const char* colour;
    // True for the types whose view sits low on the screen while shown and goes back to the middle
    // when hidden.
    bool movesDown;
};

// Types with a null label keep whatever text the label last had, so their caller sets it through
// SetActionProgressLabel when it should change.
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
        // An unlisted type empties the label and names the bar's own background property, so
        // ShowActionProgressBar copies that property onto itself and the colour stays.
        default:
            return {"", "BarBackgroundColor", false};
    }
}

// Hits of 5 or less leave a soldier quiet.
constexpr float kPainThreshold = 5.0f;
// The vehicle hit's volume: 0.6 up to 10 damage, rising to 1.0 at 150.
constexpr float kHitVolumeLow = 0.6f;
// Added in full to the low volume this gives the top one: 0.6 + 0.4 = 1.0.
constexpr float kHitVolumeSpan = 0.4f;
constexpr float kHitDamageLow = 10.0f;
constexpr float kHitDamageHigh = 150.0f;
// Both intervals are in game-clock milliseconds and stand in when the session gives no properties.
constexpr uint32_t kPainGruntInterval = 1000;
constexpr uint32_t kVehicleHitSoundInterval = 500;
// Implant timers run for these progress types.
constexpr int32_t kFirstImplantType = 6;
constexpr int32_t kLastImplantType = 9;
// Held objects being removed are no weapon to show.
constexpr uint32_t kHeldObjectGoneFlags =
    (1u << GameObject::kFlagBeingDestroyed) | (1u << GameObject::kFlagBeingRemoved);

// Seven characters and the terminator fill the buffer exactly, and the terminator is left out of
// the result. Red 255, green 128 and blue 0 give "#FF8000".
std::u16string ColourText(const UIColor& colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return std::u16string(text, text + 7);
}

}  // namespace FILE_LOCAL
}  // namespace

// The pointers are cleared before anything is looked up, so a missing page leaves nulls and not
// pointers into the previous page.
void HUDProgress::BindWidgets() {
    mHud.mInfo = nullptr;
    mHud.mBaseCrosshair = nullptr;
    mHud.mZoomText = nullptr;
    mHud.mTargetNameText = nullptr;
    mHud.mProgressView = nullptr;
    mHud.mProgressLabel = nullptr;
    mHud.mProgressBar = nullptr;
    UIPage* page = mHud.GetPage();
    if (page == nullptr) {
        return;
    }
    // The type id in each lookup and the class in its cast belong together: static_cast checks
    // nothing, so change both or neither.
    mHud.mInfo = static_cast<UIText*>(page->GetObjectFromPathTyped("Info", UITypeId::Text));
    mHud.mBaseCrosshair =
        static_cast<UIPage*>(page->GetObjectFromPathTyped("BaseCrosshair", UITypeId::Page));
    // The zoom and target name texts are children of the crosshair page; without that page both
    // stay null.
    if (mHud.mBaseCrosshair != nullptr) {
        mHud.mZoomText = static_cast<UIText*>(
            mHud.mBaseCrosshair->GetObjectFromPathTyped("Zoom", UITypeId::Text));
        mHud.mTargetNameText = static_cast<UIText*>(
            mHud.mBaseCrosshair->GetObjectFromPathTyped("TargettedObjectName", UITypeId::Text));
    }
    mHud.mProgressView =
        static_cast<UIPage*>(page->GetObjectFromPathTyped("ProgressView", UITypeId::Page));
    if (mHud.mProgressView != nullptr) {
        mHud.mProgressLabel = static_cast<UIText*>(
            mHud.mProgressView->GetObjectFromPathTyped("InfoText", UITypeId::Text));
        mHud.mProgressBar = static_cast<UIProgressbar*>(
            mHud.mProgressView->GetObjectFromPathTyped("Progress", UITypeId::Progressbar));
    }
    // The page starts hidden while the texts on it are marked visible, so showing the page is
    // enough to bring them up. The target name is also fully transparent until something raises
    // its opacity.
    page->SetVisible(false);
    if (mHud.mInfo != nullptr) {
        mHud.mInfo->SetVisible(true);
    }
    if (mHud.mTargetNameText != nullptr) {
        mHud.mTargetNameText->SetVisible(true);
        mHud.mTargetNameText->SetOpacity(0.0f);
    }
    // The resets come last because they act on the HUD whose widget pointers were just set.
    RefreshStatusBars();
    mHud.SetTargetName(std::u16string());
    mHud.ClearCentreMessage();
}

// The type matters on hiding too: a view that was moved down returns to the middle only when the
// hiding call passes a type that moves down. Hiding leaves label and colour alone.
void HUDProgress::ShowActionProgressBar(bool show, int32_t type) {
    if (mHud.mProgressView == nullptr) {
        return;
    }
    const FILE_LOCAL::ProgressStyle style = FILE_LOCAL::StyleOf(type);
    if (show && mHud.mProgressBar != nullptr) {
        if (mHud.mProgressLabel != nullptr && style.label != nullptr) {
            mHud.mProgressLabel->SetLocalText(style.label[0] == '\0'
                                                  ? std::u16string()
                                                  : mHud.mContext.strings.GetString(style.label));
        }
        // The parsed colour serves only as a check. What gets written is the property's own text,
        // so a property that is missing or no colour leaves the bar as it was.
        UIColor colour;
        if (mHud.mProgressBar->GetPropertyColor(style.colour, colour)) {
            std::u16string text;
            if (mHud.mProgressBar->GetProperty(style.colour, text)) {
                (void)mHud.mProgressBar->SetProperty("BarBackgroundColor", text);
            }
        }
        if (style.movesDown) {
            MoveProgressView(true);
        }
    } else if (!show && style.movesDown) {
        MoveProgressView(false);
    }
    mHud.mProgressView->SetVisible(show);
}

// The caller must have checked that the progress view exists; only the parent is tested here.
void HUDProgress::MoveProgressView(bool down) {
    const auto* parent = As<const UIWidget>(mHud.mProgressView->GetParent());
    if (parent == nullptr) {
        return;
    }
    const int32_t height = parent->GetHeight();
    // With a parent 600 high and a view 40 high, down puts the top edge at 450 and the middle
    // position puts it at 300 - 20 = 280. The x position is kept.
    const int32_t top = down ? height * 3 / 4 : height / 2 - mHud.mProgressView->GetHeight() / 2;
    mHud.mProgressView->SetLocation(UIPoint(mHud.mProgressView->GetLocation().x, top));
}

// Takes 0 to 100 and hands the bar 0 to 1, so 45 becomes 0.45. Values outside the range are
// clamped.
void HUDProgress::SetActionProgressValue(float percent) {
    if (mHud.mProgressBar == nullptr) {
        return;
    }
    float fill = percent * 0.01f;
    // Not a number fills the bar, as a value beyond 100 does.
    if (std::isnan(percent) || percent > 100.0f) {
        fill = 1.0f;
    } else if (percent < 0.0f) {
        fill = 0.0f;
    }
    mHud.mProgressBar->SetProgress(fill);
}

void HUDProgress::SetActionProgress(int32_t type, float percent) {
    // Type 6 is timer 0 and type 9 is timer 3. These types return before the bar is touched, even
    // when the character window or the avatar is absent.
    if (type >= FILE_LOCAL::kFirstImplantType && type <= FILE_LOCAL::kLastImplantType) {
        auto* character = mHud.GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane);
        if (character != nullptr && mHud.mPlayerAvatar != nullptr) {
            character->StartImplantTimer(type - FILE_LOCAL::kFirstImplantType, percent * 0.01f,
                                         mHud.mPlayerAvatar);
        }
        return;
    }
    // A repair done with a medical applicator in hand is a heal.
    if (type == HUD::kProgressRepair && mHud.mProgressView != nullptr &&
        mHud.mPlayerAvatar != nullptr) {
        // The swap has to happen before ShowActionProgressBar, since the type picks both the label
        // and the colour there.
        const GameObject* held = mHud.mPlayerAvatar->GetHeldObject();
        if (held != nullptr && held->IsKindOf(ObjectClassId::Applicator)) {
            type = HUD::kProgressHeal;
        }
    }
    // Each report shows the bar again and reapplies its style, so a label set by hand lasts only
    // for types whose style has a null label.
    ShowActionProgressBar(true, type);
    SetActionProgressValue(percent);
}

// The text stays until another call replaces it or a style with a label of its own is shown.
void HUDProgress::SetActionProgressLabel(const std::u16string& label) {
    if (mHud.mProgressLabel != nullptr) {
        mHud.mProgressLabel->SetLocalText(label);
    }
}

// A string_view need not end in a terminator, so the key is copied into a std::string before its
// c_str is passed on.
void HUDProgress::SetActionProgressLabel(std::string_view key) {
    SetActionProgressLabel(mHud.mContext.strings.GetString(std::string(key).c_str()));
}

void HUDProgress::SetRepairProgressLabel() {
    SetActionProgressLabel(std::string_view("@RepairProgress"));
}

// The item overlay is optional; the status values and the voice state are refreshed with or
// without it.
void HUDProgress::RefreshStatusBars() {
    auto* items = mHud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems);
    mHud.RefreshStatusValues();
    if (items != nullptr) {
        items->RefreshAll();
    }
    mHud.Chat().RefreshVoiceState();
}

// Raises the opacity by amount times gain, starting from at least the base and stopping at the
// maximum. With the default parameters and a widget at 0, an amount of 10 gives 0.2 + 0.2 = 0.4,
// and 20 would give 0.6 but is held at 0.5.
void HUDProgress::FlashFeedback(UIWidget* widget, float amount,
                                const FeedbackParameters& parameters) {
    if (widget == nullptr) {
        return;
    }
    const float current = widget->GetOpacity();
    const float base = current < parameters.base ? parameters.base : current;
    widget->SetOpacity(std::min(base + amount * parameters.gain, parameters.maximum));
    // A fade to zero is started only from zero. A widget above zero is taken to be fading already
    // from an earlier flash, so a second effector is not added to it. The test uses the opacity
    // read before it was raised.
    if (current == 0.0f) {
        UIRef<UIOpacityEffector> fade = MakeUIRef<UIOpacityEffector>(0.0f, parameters.fadeSpeed);
        mHud.mContext.uiManager.ExecuteEffector(fade.Get(), widget);
    }
    widget->SetVisible(true);
}

// A player object without a parent is on foot and may grunt; one with a parent gets the vehicle
// hit sound. Both share one timestamp, so either sound holds back the other.
void HUDProgress::OnPlayerDamaged(float damage) {
    if (mHud.mPlayerObject == nullptr) {
        return;
    }
    const GameClock* clock = &mHud.mContext.clock;
    const uint32_t now = clock != nullptr ? clock->now : 0;
    SessionFace* game = mHud.Session();
    const GameProperties* properties = game != nullptr ? game->GetGameProperties() : nullptr;
    // Without the game's records the records' own defaults hold.
    const uint32_t painInterval =
        properties != nullptr ? properties->painGruntInterval : FILE_LOCAL::kPainGruntInterval;
    const uint32_t hitInterval = properties != nullptr ? properties->vehicleHitSoundInterval
                                                       : FILE_LOCAL::kVehicleHitSoundInterval;
    // Unsigned subtraction stays right when the clock wraps: a last time of 0xFFFFFF00 and a
    // present time of 0x100 give 0x200, or 512 milliseconds.
    const uint32_t passed = now - mLastHitSound;
    if (mHud.mPlayerObject->GetParent() == nullptr) {
        // Written as a negated comparison so that damage that is not a number is quiet as well.
        if (mHud.mPlayerObject->IsDestroyed() || !(damage > FILE_LOCAL::kPainThreshold)) {
            return;
        }
        if (passed > painInterval) {
            // The time is taken before the client objects are looked up, so the interval restarts
            // even when there is no one to play the grunt.
            mLastHitSound = now;
            if (ClientObjectHost* clients = game != nullptr ? game->GetClientObjects() : nullptr) {
                clients->SoldierKitOf(*mHud.mPlayerObject).PlayPainSound();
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
        // Linear between the two limits: 80 damage gives 0.6 + 70 * 0.4 / 140 = 0.8.
        volume += (damage - FILE_LOCAL::kHitDamageLow) * FILE_LOCAL::kHitVolumeSpan /
                  (FILE_LOCAL::kHitDamageHigh - FILE_LOCAL::kHitDamageLow);
    }
    // A remainder of 0 gives a pitch of 0.5 and one of 99 gives 1.49, which keeps repeated hits
    // from sounding alike.
    const float pitch = 0.5f + static_cast<float>(CRandom::Global().Next() % 100) * 0.01f;
    mLastHitSound = now;
    // Session, world and queue can each be absent, and the hit is then silent though its interval
    // has already begun.
    GameWorldHost* world = game != nullptr ? game->GetWorldHost() : nullptr;
    DeferredCommandQueue* queue = world != nullptr ? world->GetFrameQueue() : nullptr;
    if (queue == nullptr) {
        return;
    }
    // Placed at the listener's own position, so the sound comes from where the player hears and
    // not from the point of impact.
    SoundRequest request(InternName(HUD::kVehicleHitSound), 1,
                         SoundSystem::GetInstance().GetListenerPosition(), HUD::kVehicleHitRange,
                         volume, 0);
    // The constructor is given no pitch, so the kind that uses one and its value are set together
    // afterwards.
    request.kind = SoundRequest::kAttenuatedWithPitch;
    request.pitch = pitch;
    // A full queue drops the request.
    (void)queue->QueueSound(request);
}

// Works down through nested pages. The widget passed in is not coloured itself, and anything but a
// page is ignored.
void HUDProgress::ColorizeWidgets(UIWidget* widget, const UIColor& colour) {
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
        // Colouring is opt-in: a child must carry the "colorize" property set to true.
        if (childWidget->GetPropertyBoolean("colorize", colorize) && colorize) {
            childWidget->SetColor(colour);
            // A text box gets the colour a second time, as text in its "TextColor" property, on
            // top of SetColor.
            if (childWidget->IsA(UITypeId::Textbox)) {
                (void)childWidget->SetProperty("TextColor", FILE_LOCAL::ColourText(colour));
            }
        }
        // A nested page is entered whether or not it was coloured, so its children can opt in on
        // their own.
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

void HUDProgress::SetStealthIndicator(bool on) {
    if (auto* items = mHud.GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->SetCloaked(on);
    }
}

// Takes the action number as it arrives; numbers other than the two below leave the icon
// unchanged.
void HUDProgress::SetMosquitoIconState(int32_t state) {
    // The generic action message's air-radar actions: 3 shows, 4 fades.
    constexpr int32_t kShowAction = 3;
    constexpr int32_t kFadeAction = 4;
    if (mHud.mIcons[1] == nullptr) {
        return;
    }
    if (state == kShowAction) {
        mHud.mIcons[1]->Show();
    } else if (state == kFadeAction) {
        mHud.mIcons[1]->FadeOut();
    }
}

// At most one of the two icons is asked to show: the fourth entry for available but unarmed, the
// fifth for armed. Without a bomb both are hidden, whatever the armed flag says.
void HUDProgress::SetBombIcons(bool available, bool armed) {
    if (mHud.mIcons[3] != nullptr) {
        mHud.mIcons[3]->SetShown(available && !armed);
    }
    if (mHud.mIcons[4] != nullptr) {
        mHud.mIcons[4]->SetShown(available && armed);
    }
}

// Gives null while the held object is being destroyed or removed, although the HUD's pointer to it
// is still set. Use this and not the pointer when deciding what the player has in hand.
GameObject* HUD::GetHeldWeapon() const {
    if (mHeldObject == nullptr ||
        (mHeldObject->GetFlags() & FILE_LOCAL::kHeldObjectGoneFlags) != 0) {
        return nullptr;
    }
    return mHeldObject;
}

// Damage and grief share FlashFeedback but have their own widget and parameters, so one can be
// tuned without the other.
void HUDProgress::FlashDamageFeedback(float amount) {
    FlashFeedback(mHud.mDamageFeedback, amount, mDamageParameters);
}

void HUDProgress::FlashGriefFeedback(float amount) {
    FlashFeedback(mHud.mGriefFeedback, amount, mGriefParameters);
}

// This and the accessors below return the HUD's current pointers, which may be null. BindWidgets
// replaces the ones it looks up, so don't keep a result across a rebind.
UIText* HUDProgress::GetCentreMessageText() const {
    return mHud.mInfo;
}

UIPage* HUDProgress::GetProgressView() const {
    return mHud.mProgressView;
}

UIText* HUDProgress::GetProgressLabel() const {
    return mHud.mProgressLabel;
}

UIProgressbar* HUDProgress::GetProgressBar() const {
    return mHud.mProgressBar;
}

UIPage* HUDProgress::GetBaseCrosshair() const {
    return mHud.mBaseCrosshair;
}

// Not among the widgets BindWidgets clears and looks up, so its lifetime does not follow that
// call; the two feedback widgets below are the same.
UIPage* HUDProgress::GetUnarmedCrosshair() const {
    return mHud.mUnarmedCrosshair;
}

UIText* HUDProgress::GetZoomText() const {
    return mHud.mZoomText;
}

UIText* HUDProgress::GetTargetNameText() const {
    return mHud.mTargetNameText;
}

UIWidget* HUDProgress::GetDamageFeedback() const {
    return mHud.mDamageFeedback;
}

UIWidget* HUDProgress::GetGriefFeedback() const {
    return mHud.mGriefFeedback;
}
