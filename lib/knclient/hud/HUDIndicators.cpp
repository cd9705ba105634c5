// The HUD's side of the respawn menu, the rank popup and the grief
// indicator: what it shows of the player's notices and the dead state.
#include <cmath>
#include <string>

#include "core/GameClock.h"
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDDamage.h"
#include "knclient/hud/status/HUDRankPopup.h"
#include "knclient/hud/windows/HUDGrief.h"
#include "knclient/hud/windows/HUDRespawnMenu.h"
#include "knclient/options/Settings.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kIndicatorCodes[] = {Avatar_BattleRankChanged, Avatar_CommandRankChanged,
                                        Avatar_EquipmentLockTimeChanged, Avatar_GriefPointsChanged,
                                        GameObject_Destroyed};
constexpr int32_t kRankSeconds = 10;
// The carried ball's centre message.
constexpr float kBallMessageFade = 2.0f;
constexpr uint32_t kBallMessageHold = 3000;
// A hit on a friend: its sound, and the seconds between two of them.
constexpr const char* kFriendlyHitSound = "player_hit_friendly_feedback.wav";
constexpr uint32_t kFriendlyHitSoundGap = 5;

int32_t PlayerEmpire() {
    KorvaneGame* game = KorvaneGame::GetCurrent();
    return game != nullptr ? game->GetPlayerEmpire() : 3;
}

}  // namespace FILE_LOCAL
}  // namespace

std::span<const uint32_t> HUD::GetIndicatorCodes() {
    return FILE_LOCAL::kIndicatorCodes;
}

bool HUD::HandleIndicatorNotice(GameObjectMessage& message) {
    if (message.mCode == GameObject_Destroyed) {
        // Any other object's end is its own views' and the item strip's.
        if (message.mSubject == nullptr || message.mSubject != mPlayerObject) {
            return false;
        }
        // The player's own: no flash outlives him, and no window he had open.
        for (UIWidget* flash : {mDamageFeedback, mGriefFeedback}) {
            if (flash != nullptr) {
                flash->SetOpacity(0.0f);
            }
        }
        CloseAllObjectViews();
        return true;
    }
    switch (message.mCode) {
        case Avatar_BattleRankChanged:
        case Avatar_CommandRankChanged:
        case Avatar_EquipmentLockTimeChanged:
        case Avatar_GriefPointsChanged:
            break;
        case GameObject_BallCarrierChanged:
        case Avatar_CertificationPointsChanged:
        case Avatar_CommandExperienceChanged:
            HandleAwardNotice(message);
            return true;
        default:
            return false;
    }
    // Followed by code: only the player's own avatar counts.
    if (message.mSubject == nullptr || message.mSubject != mPlayerObject ||
        mPlayerAvatar == nullptr) {
        return true;
    }
    // A notice without its old value (sent bare) has nothing to compare.
    switch (message.mCode) {
        case Avatar_BattleRankChanged:
            if (const auto* rank = dynamic_cast<AvatarBattleRankChangedMessage*>(&message)) {
                ShowRankChange(false, rank->GetValue(), mPlayerAvatar->GetBattleRank());
            }
            break;
        case Avatar_CommandRankChanged:
            if (const auto* rank = dynamic_cast<AvatarCommandRankChangedMessage*>(&message)) {
                ShowRankChange(true, rank->GetValue(), mPlayerAvatar->GetCommandRank());
            }
            break;
        case Avatar_EquipmentLockTimeChanged:
            ShowWeaponsLock(mPlayerAvatar->GetGriefTimeRemaining());
            break;
        default:
            if (const auto* grief = dynamic_cast<AvatarGriefPointsChangedMessage*>(&message)) {
                ShowGriefPointsChange(grief->GetValue());
            }
            break;
    }
    return true;
}

void HUD::HandleAwardNotice(GameObjectMessage& message) {
    auto* avatar = As<Avatar>(message.mSubject);
    if (avatar == nullptr) {
        return;
    }
    switch (message.mCode) {
        case GameObject_BallCarrierChanged:
            // Only the player's own pick-up says so in the centre.
            if (avatar == mPlayerAvatar) {
                ShowCarriedBallMessage(*avatar);
            }
            break;
        case Avatar_CertificationPointsChanged:
            if (const auto* points =
                    dynamic_cast<AvatarCertificationPointsChangedMessage*>(&message)) {
                const int64_t increase = int64_t{avatar->GetAvailableCertificationPoints()} -
                                         int64_t{points->GetValue()};
                if (increase >= 1) {
                    PrintChatFormat("@Award_IncreasedCertificationPoints",
                                    static_cast<int32_t>(increase));
                }
            }
            break;
        default:
            if (const auto* experience =
                    dynamic_cast<AvatarCommandExperienceChangedMessage*>(&message)) {
                const int64_t increase =
                    int64_t{avatar->GetCommandExperience()} - int64_t{experience->GetValue()};
                if (increase >= 1) {
                    PrintChatFormat("@Award_IncreasedCommandExperience",
                                    static_cast<int32_t>(increase));
                }
            }
            break;
    }
}

void HUD::ShowCarriedBallMessage(Avatar& avatar) {
    GameObject* ball = avatar.GetCarriedBall();
    ClientGameObjectManager* clients = ClientGameObjectManager::Current();
    const ClientBallProperties* record =
        ball != nullptr && clients != nullptr
            ? clients->GetClientBallProperties(ball->GetClassName())
            : nullptr;
    if (record == nullptr || record->pickupMessage.IsNull() || record->pickupMessage.IsEmpty()) {
        return;
    }
    const char16_t* text = mContext.strings.Lookup(record->pickupMessage.c_str());
    if (text != nullptr) {
        DisplayMessage(text, FILE_LOCAL::kBallMessageFade, FILE_LOCAL::kBallMessageHold);
    }
}

void HUD::ShowRankChange(bool command, uint32_t oldRank, uint32_t newRank) {
    if (newRank == oldRank) {
        return;
    }
    auto* popup = GetWindowAs<HUDRankPopup>(HUDRole::kRankPopup);
    if (popup == nullptr) {
        return;
    }
    const bool up = newRank > oldRank;
    const char* key = command ? (up ? "@Award_IncreasedCommandRank" : "@Award_DecreasedCommandRank")
                              : (up ? "@Award_IncreasedBattleRank" : "@Award_DecreasedBattleRank");
    // The key with the new rank as its one parameter.
    const std::string request = std::string(key) + "^" + std::to_string(newRank) + "~";
    std::u16string text;
    (void)mContext.strings.ExpandInto(std::u16string(request.begin(), request.end()), text);
    popup->ShowRank(text, FILE_LOCAL::PlayerEmpire(), FILE_LOCAL::kRankSeconds);
}

void HUD::ShowGriefPointsChange(float old) {
    if (mPlayerAvatar == nullptr || mPlayerObject == nullptr ||
        mPlayerObject->GetClientObject() == nullptr ||
        !mPlayerObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    const float points = mPlayerAvatar->GetGriefPoints();
    const float difference = points - old;
    if (difference == 0.0f) {
        return;
    }
    if (difference > 0.0f) {
        ShowFriendlyHitFeedback(difference);
    }
    // Crossing a grief level up warns, and the third locks the equipment;
    // falling back tells the level reached.
    const int32_t level = Avatar::GetGriefLevel(points);
    const int32_t before = Avatar::GetGriefLevel(old);
    if (level > before) {
        switch (level) {
            case 1:
                PrintChatFormatShort("@GriefWarning1");
                break;
            case 2:
                PrintChatFormatShort("@GriefWarning2");
                break;
            case 3:
                ShowGameDialog("@GriefEquipmentLock", false);
                break;
            default:
                break;
        }
    } else if (level < before) {
        PrintChatFormatShort("@GriefDecrease", level);
    }
}

void HUD::ShowDamage(float amount) {
    // The user's damage indicator option decides on the flash alone.
    if (amount >= 0.0f && Settings::GetInstance().GetBool("game showDamageIndicator")) {
        FlashDamageFeedback(amount);
    }
    OnPlayerDamaged(amount);
}

void HUD::ShowDamageFromDirection(uint16_t source, float amount, int32_t angle, bool hint) {
    if (amount >= 0.0f && Settings::GetInstance().GetBool("game showDamageIndicator")) {
        FlashDamageFeedback(amount);
    }
    if (mDamage != nullptr) {
        mDamage->AddHit(source, angle, amount, hint);
    }
    OnPlayerDamaged(amount);
}

void HUD::ShowFriendlyHitFeedback(float amount) {
    if (amount <= 0.0f) {
        return;
    }
    FlashGriefFeedback(amount);
    if (mGrief != nullptr && mPlayerAvatar != nullptr &&
        !mPlayerAvatar->TestFlag(GameObject::kFlagDestroyed)) {
        mGrief->AddGriefPoints(amount);
        mGrief->SetEmpire(mPlayerAvatar->GetEmpire());
    }
    // The sound at most once in five seconds of hits.
    const GameClock* clock = &mContext.clock;
    const uint32_t now = clock != nullptr ? clock->now / 1000 : 0;
    if (!mFriendlyHitSoundPlayed ||
        now - mLastFriendlyHitSound > FILE_LOCAL::kFriendlyHitSoundGap) {
        (void)SoundSystem::GetInstance().PlaySound(InternName(FILE_LOCAL::kFriendlyHitSound), 1);
        mLastFriendlyHitSound = now;
        mFriendlyHitSoundPlayed = true;
    }
}

void HUD::ShowWeaponsLock(float seconds) {
    if (mGrief != nullptr) {
        mGrief->SetWeaponsLock(static_cast<int32_t>(std::lround(seconds)));
    }
}

void HUD::ShowRespawnMenu(int32_t total, int32_t remaining) {
    auto* menu = GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu);
    if (menu == nullptr || menu->GetWidget() == nullptr) {
        return;
    }
    for (HUDRole role : {HUDRole::kEscapeMenu, HUDRole::kPlayerInterfaceMenu}) {
        if (IsWindowVisible(role)) {
            GetWindow(role)->Hide();
        }
    }
    CloseAllObjectViews();
    menu->SetTimes(total, remaining);
    (void)menu->SetVisible(true);
    if (HUDWindow* radar = GetWindow(HUDRole::kRadar); radar != nullptr && radar->GetWidget()) {
        radar->BringToFront();
    }
    if (UIWidget* chat = GetChatWindow()) {
        if (UIBaseObject* parent = chat->GetParent()) {
            (void)parent->MoveChild(chat, UIBaseObject::kMoveToFront);
        }
    }
}

void HUD::HideRespawnMenu() {
    if (HUDWindow* menu = GetWindow(HUDRole::kRespawnMenu); menu != nullptr && menu->GetWidget()) {
        menu->Hide();
    }
}
