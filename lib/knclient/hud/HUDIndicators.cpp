// The HUD's side of the respawn menu, the rank popup and the grief
// indicator: what it shows of the player's notices and the dead state.
#include <cmath>
#include <string>

#include "core/GameClock.h"
#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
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
// In milliseconds: the message holds for three seconds.
constexpr uint32_t kBallMessageHold = 3000;
// A hit on a friend: its sound, and the seconds between two of them.
constexpr const char* kFriendlyHitSound = "player_hit_friendly_feedback.wav";
constexpr uint32_t kFriendlyHitSoundGap = 5;

// Without a session the empire is 3, so the rank popup can still be shown.
int32_t PlayerEmpire() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetPlayerEmpire() : 3;
}

}  // namespace FILE_LOCAL
}  // namespace

// The list has static storage, so the returned span stays valid for the whole run.
std::span<const uint32_t> HUDIndicators::GetIndicatorCodes() {
    return FILE_LOCAL::kIndicatorCodes;
}

// The result says whether the notice belongs here, not whether something was shown: a rank change
// of another avatar returns true and shows nothing.
bool HUDIndicators::HandleIndicatorNotice(GameObjectMessage& message) {
    // Destruction is settled first because it needs only the player's object, not the avatar. The
    // null test matters: without a player object, a notice without a subject would otherwise match
    // it.
    if (message.mCode == GameObject_Destroyed) {
        // Any other object's end is its own views' and the item strip's.
        if (message.mSubject == nullptr || message.mSubject != mHud.mPlayerObject) {
            return false;
        }
        // The player's own: no flash outlives him, and no window he had open.
        for (UIWidget* flash : {mHud.mDamageFeedback, mHud.mGriefFeedback}) {
            // Either feedback widget may be missing, and the other must still be cleared.
            if (flash != nullptr) {
                flash->SetOpacity(0.0f);
            }
        }
        mHud.CloseAllObjectViews();
        return true;
    }
    // Sorts the codes: four go on to the player test below, three go to the award handler, and the
    // rest are refused.
    switch (message.mCode) {
        case Avatar_BattleRankChanged:
        case Avatar_CommandRankChanged:
        case Avatar_EquipmentLockTimeChanged:
        case Avatar_GriefPointsChanged:
            break;
        // These leave before the player test, so HandleAwardNotice has to examine the subject
        // itself.
        case GameObject_BallCarrierChanged:
        case Avatar_CertificationPointsChanged:
        case Avatar_CommandExperienceChanged:
            HandleAwardNotice(message);
            return true;
        default:
            return false;
    }
    // Followed by code: only the player's own avatar counts.
    if (message.mSubject == nullptr || message.mSubject != mHud.mPlayerObject ||
        mHud.mPlayerAvatar == nullptr) {
        return true;
    }
    // A notice without its old value (sent bare) has nothing to compare.
    switch (message.mCode) {
        case Avatar_BattleRankChanged:
            // The message carries the old rank while the avatar already holds the new one. With 4
            // in the message and 5 on the avatar, this is a rise to 5.
            if (const auto* rank = dynamic_cast<AvatarBattleRankChangedMessage*>(&message)) {
                ShowRankChange(false, rank->GetValue(), mHud.mPlayerAvatar->GetBattleRank());
            }
            break;
        case Avatar_CommandRankChanged:
            if (const auto* rank = dynamic_cast<AvatarCommandRankChangedMessage*>(&message)) {
                ShowRankChange(true, rank->GetValue(), mHud.mPlayerAvatar->GetCommandRank());
            }
            break;
        // Needs no cast: the remaining time is read from the avatar, not from the message.
        case Avatar_EquipmentLockTimeChanged:
            ShowWeaponsLock(mHud.mPlayerAvatar->GetGriefTimeRemaining());
            break;
        // Only the grief points can arrive here, since the first switch let just four codes
        // through. A code added there needs its own case here.
        default:
            if (const auto* grief = dynamic_cast<AvatarGriefPointsChangedMessage*>(&message)) {
                ShowGriefPointsChange(grief->GetValue());
            }
            break;
    }
    return true;
}

// Increases are worked out as the avatar's present value less the old one in the message, so the
// avatar must be updated before the notice is handled.
void HUDIndicators::HandleAwardNotice(GameObjectMessage& message) {
    auto* avatar = As<Avatar>(message.mSubject);
    if (avatar == nullptr) {
        return;
    }
    switch (message.mCode) {
        case GameObject_BallCarrierChanged:
            // Only the player's own pick-up says so in the centre.
            if (avatar == mHud.mPlayerAvatar) {
                ShowCarriedBallMessage(*avatar);
            }
            break;
        case Avatar_CertificationPointsChanged:
            if (const auto* points =
                    dynamic_cast<AvatarCertificationPointsChangedMessage*>(&message)) {
                // Both sides are widened to 64 bits so that a loss comes out negative instead of
                // wrapping around. From 5 to 7 points prints 2; from 7 to 5 gives -2 and prints
                // nothing.
                const int64_t increase = int64_t{avatar->GetAvailableCertificationPoints()} -
                                         int64_t{points->GetValue()};
                if (increase >= 1) {
                    mHud.PrintChatFormat("@Award_IncreasedCertificationPoints",
                                         static_cast<int32_t>(increase));
                }
            }
            break;
        // Stands for command experience, the last of the three codes HandleIndicatorNotice sends
        // here. It follows the same rule as the points: only a gain of at least 1 is printed.
        default:
            if (const auto* experience =
                    dynamic_cast<AvatarCommandExperienceChangedMessage*>(&message)) {
                const int64_t increase =
                    int64_t{avatar->GetCommandExperience()} - int64_t{experience->GetValue()};
                if (increase >= 1) {
                    mHud.PrintChatFormat("@Award_IncreasedCommandExperience",
                                         static_cast<int32_t>(increase));
                }
            }
            break;
    }
}

// Follows a chain from the carried ball to the client record of its class, then to the record's
// message key and its text. If a link is missing, nothing is shown.
void HUDIndicators::ShowCarriedBallMessage(Avatar& avatar) {
    GameObject* ball = avatar.GetCarriedBall();
    ClientGameObjectManager* clients = ClientGameObjectManager::Current();
    const ClientBallProperties* record =
        ball != nullptr && clients != nullptr
            ? clients->GetClientBallProperties(ball->GetClassName())
            : nullptr;
    if (record == nullptr || record->pickupMessage.IsNull() || record->pickupMessage.IsEmpty()) {
        return;
    }
    const char16_t* text = mHud.mContext.strings.Lookup(record->pickupMessage.c_str());
    if (text != nullptr) {
        mHud.DisplayMessage(text, FILE_LOCAL::kBallMessageFade, FILE_LOCAL::kBallMessageHold);
    }
}

// Takes the old rank before the new one. Equal ranks end it at once, so a repeated notice opens no
// popup.
void HUDIndicators::ShowRankChange(bool command, uint32_t oldRank, uint32_t newRank) {
    if (newRank == oldRank) {
        return;
    }
    auto* popup = mHud.GetWindowAs<HUDRankPopup>(HUDRole::kRankPopup);
    if (popup == nullptr) {
        return;
    }
    const bool up = newRank > oldRank;
    const char* key = command ? (up ? "@Award_IncreasedCommandRank" : "@Award_DecreasedCommandRank")
                              : (up ? "@Award_IncreasedBattleRank" : "@Award_DecreasedBattleRank");
    // The key with the new rank as its one parameter.
    const std::string request = std::string(key) + "^" + std::to_string(newRank) + "~";
    // A battle rank rising to 5 makes the request "@Award_IncreasedBattleRank^5~". Widening it
    // character by character works because the keys and digits are plain ASCII.
    std::u16string text;
    (void)mHud.mContext.strings.ExpandInto(std::u16string(request.begin(), request.end()), text);
    popup->ShowRank(text, FILE_LOCAL::PlayerEmpire(), FILE_LOCAL::kRankSeconds);
}

// Shows nothing until the player's object has its client object and is active, so points set
// before then bring no flash or warning.
void HUDIndicators::ShowGriefPointsChange(float old) {
    if (mHud.mPlayerAvatar == nullptr || mHud.mPlayerObject == nullptr ||
        mHud.mPlayerObject->GetClientObject() == nullptr ||
        !mHud.mPlayerObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    const float points = mHud.mPlayerAvatar->GetGriefPoints();
    const float difference = points - old;
    if (difference == 0.0f) {
        return;
    }
    // Only a rise flashes and sounds; a fall can at most print a line further down.
    if (difference > 0.0f) {
        ShowFriendlyHitFeedback(difference);
    }
    // Crossing a grief level up warns, and the third locks the equipment;
    // falling back tells the level reached.
    const int32_t level = Avatar::GetGriefLevel(points);
    const int32_t before = Avatar::GetGriefLevel(old);
    // Only the level reached counts, not those passed on the way: a jump from level 0 to 2 prints
    // the second warning alone. A change within one level prints nothing.
    if (level > before) {
        switch (level) {
            case 1:
                mHud.PrintChatFormatShort("@GriefWarning1");
                break;
            case 2:
                mHud.PrintChatFormatShort("@GriefWarning2");
                break;
            case 3:
                mHud.ShowGameDialog("@GriefEquipmentLock", false);
                break;
            default:
                break;
        }
    } else if (level < before) {
        mHud.PrintChatFormatShort("@GriefDecrease", level);
    }
}

// A negative amount never flashes, but OnPlayerDamaged still hears of it, as it does when the
// option is off.
void HUDIndicators::ShowDamage(float amount) {
    // The user's damage indicator option decides on the flash alone.
    if (amount >= 0.0f && Settings::GetInstance().GetBool("game showDamageIndicator")) {
        mHud.FlashDamageFeedback(amount);
    }
    mHud.OnPlayerDamaged(amount);
}

void HUDIndicators::ShowDamageFromDirection(uint16_t source, float amount, int32_t angle,
                                            bool hint) {
    if (amount >= 0.0f && Settings::GetInstance().GetBool("game showDamageIndicator")) {
        mHud.FlashDamageFeedback(amount);
    }
    // The direction mark is added whatever the option says. AddHit takes the angle before the
    // amount, the reverse of this method's own order.
    if (mHud.mDamage != nullptr) {
        mHud.mDamage->AddHit(source, angle, amount, hint);
    }
    mHud.OnPlayerDamaged(amount);
}

// ShowGriefPointsChange passes only rises; the test turns away zero and negative amounts from any
// other caller.
void HUDIndicators::ShowFriendlyHitFeedback(float amount) {
    if (amount <= 0.0f) {
        return;
    }
    mHud.FlashGriefFeedback(amount);
    // The flash above comes in any case, while the indicator takes points only for an avatar that
    // exists and isn't flagged destroyed.
    if (mHud.mGrief != nullptr && mHud.mPlayerAvatar != nullptr &&
        !mHud.mPlayerAvatar->TestFlag(GameObject::kFlagDestroyed)) {
        mHud.mGrief->AddGriefPoints(amount);
        mHud.mGrief->SetEmpire(mHud.mPlayerAvatar->GetEmpire());
    }
    // The sound at most once in five seconds of hits.
    const GameClock* clock = &mHud.mContext.clock;
    // The clock is cut to whole seconds, the unit of the gap and of the stored time.
    const uint32_t now = clock != nullptr ? clock->now / 1000 : 0;
    // The flag lets the first hit sound whatever the stored time holds. After that the gap must be
    // exceeded, not just reached: after a sound at second 100, a hit at 105 is silent and one at
    // 106 sounds.
    if (!mFriendlyHitSoundPlayed ||
        now - mLastFriendlyHitSound > FILE_LOCAL::kFriendlyHitSoundGap) {
        (void)SoundSystem::GetInstance().PlaySound(InternName(FILE_LOCAL::kFriendlyHitSound), 1);
        // Stored only when the sound is played, so silent hits in between don't put off the next
        // one.
        mLastFriendlyHitSound = now;
        mFriendlyHitSoundPlayed = true;
    }
}

// Rounds to the nearest whole second, halves away from zero: 2.5 gives 3, 0.4 gives 0.
void HUDIndicators::ShowWeaponsLock(float seconds) {
    if (mHud.mGrief != nullptr) {
        mHud.mGrief->SetWeaponsLock(static_cast<int32_t>(std::lround(seconds)));
    }
}

// Clears the screen before the menu appears, then raises the radar and the chat over it. The
// raising has to come last, or the newly shown menu could cover them. Without the menu's widget
// none of this happens, so other windows stay as they were.
void HUDIndicators::ShowRespawnMenu(int32_t total, int32_t remaining) {
    auto* menu = mHud.GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu);
    if (menu == nullptr || menu->GetWidget() == nullptr) {
        return;
    }
    for (HUDRole role : {HUDRole::kEscapeMenu, HUDRole::kPlayerInterfaceMenu}) {
        // A window that reports itself visible exists, which is why the pointer is used next
        // without a null test.
        if (mHud.IsWindowVisible(role)) {
            mHud.GetWindow(role)->Hide();
        }
    }
    mHud.CloseAllObjectViews();
    // Set before the menu is shown, so it doesn't appear with the times of an earlier death.
    menu->SetTimes(total, remaining);
    (void)menu->SetVisible(true);
    if (HUDWindow* radar = mHud.GetWindow(HUDRole::kRadar);
        radar != nullptr && radar->GetWidget()) {
        radar->BringToFront();
    }
    // The chat is raised through its parent's list of children; without a parent it stays where it
    // is.
    if (UIWidget* chat = mHud.GetChatWindow()) {
        if (UIBaseObject* parent = chat->GetParent()) {
            (void)parent->MoveChild(chat, UIBaseObject::kMoveToFront);
        }
    }
}

// Hides the menu alone: the menus and object views closed by ShowRespawnMenu aren't brought back.
void HUDIndicators::HideRespawnMenu() {
    if (HUDWindow* menu = mHud.GetWindow(HUDRole::kRespawnMenu);
        menu != nullptr && menu->GetWidget()) {
        menu->Hide();
    }
}
