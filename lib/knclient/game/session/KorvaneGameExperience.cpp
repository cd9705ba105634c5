// The player's battle experience, awards, soul marks and the rabbit game's
// scores, brought into the avatar, the HUD and the chat.
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/EmpireIncentives.h"

namespace {
namespace FILE_LOCAL {

// Played both to the winner of a rabbit round and by the capture action, which passes the same
// number.
constexpr int32_t kVictoryCue = 1;
constexpr int32_t kLossCue = 2;
// The one score mode shown in a window; updates with another mode are ignored.
constexpr int32_t kScoreBoard = 0;

}  // namespace FILE_LOCAL
}  // namespace

// Does nothing without a HUD, so callers need not check for one.
void KorvaneGame::ChatLocalized(const std::string& key, const std::vector<std::string>& args) {
    if (mHud != nullptr) {
        mHud->chat->PrintChatLocalized(key, args);
    }
}

// Takes over a new experience total and tells the player about the gain. The message carries the
// total, so the gain has to be worked out against the avatar's old value.
void GameMessageReceiver::OnBattleExperience(const BattleExperienceMessage& message) {
    auto* avatar = mGame.PlayerAvatar();
    // The null check must come first: with no avatar, an unknown guid would also give null and the
    // two would match.
    if (avatar == nullptr ||
        mGame.FindObjectByGuid(static_cast<uint16_t>(message.GetGuid())) != avatar) {
        return;
    }
    // Widened before subtracting, so a lower total gives a negative number instead of wrapping.
    // From 1200 to 1500 the gain is 300; from 1000 to 900 it is -100.
    const auto increase = static_cast<int64_t>(message.GetTotal()) -
                          static_cast<int64_t>(avatar->GetBattleExperience());
    // Stored after the gain is computed but before the return below, so a lower total is taken
    // over too, without a chat line.
    avatar->SetBattleExperience(message.GetTotal());
    if (increase <= 0) {
        return;
    }
    const std::string amount = std::to_string(increase);
    if ((message.GetFlags() & BattleExperienceMessage::kDueToSupport) != 0) {
        mGame.ChatLocalized("@Award_IncreasedBattleExperienceDueToSupport", {amount});
        if (mGame.mHud != nullptr) {
            // The cast cannot lose a sign, as increase is above zero here.
            mGame.mHud->player->AddSupportExperience(static_cast<uint32_t>(increase));
        }
    } else {
        // The rabbit bonus is looked at only for gains that are not due to support.
        const bool rabbit = (message.GetFlags() & BattleExperienceMessage::kRabbitBonus) != 0;
        mGame.PrintChatLine(KorvaneGame::KeyWithArguments(
            "@Award_IncreasedBattleExperience", {amount, rabbit ? "@Award_RabbitBonus" : ""}));
    }
    if ((message.GetFlags() & BattleExperienceMessage::kShowAdjustment) != 0) {
        const float factor = GetEmpireIncentives().GetExperienceModifier(
            static_cast<uint32_t>(mGame.mZone), avatar->GetEmpire());
        // A factor of 0.25 is shown as 25. One of 0.004 rounds to 0, and then no line is printed.
        const auto percent = static_cast<int32_t>(std::lround(factor * 100.0f));
        if (percent != 0) {
            mGame.ChatLocalized("@Award_IncreasedBattleExperienceAdjustmentPercentage",
                                {std::to_string(percent)});
        }
    }
}

void GameMessageReceiver::OnAvatarAward(const AvatarAwardMessage& message) {
    auto* avatar = mGame.PlayerAvatar();
    if (avatar == nullptr) {
        return;
    }
    const auto award = static_cast<int32_t>(message.GetAwardId());
    // The message's last byte is its state; the completed bit grants.
    constexpr uint32_t kStateRemoved = 2;
    // Removal is tested before completion, so a message that carries both takes the award away.
    const bool removed = message.GetExtra() == kStateRemoved;
    if (removed) {
        avatar->RemoveAward(award);
    } else if (message.IsCompleted()) {
        // A negative id cannot be granted, and the return also keeps it out of both HUD updates
        // below.
        if (award < 0) {
            return;
        }
        avatar->AddAward(award);
    }
    if (mGame.mHud == nullptr) {
        return;
    }
    // The progress window sees every message, then the award list the
    // grants and removals.
    mGame.mHud->player->UpdateAwardProgress(message);
    // Mere progress does not change which awards the avatar holds, so the list is left alone.
    if (removed || message.IsCompleted()) {
        mGame.mHud->player->RefreshAwardPane(message);
    }
}

void GameMessageReceiver::OnSoulMark(const SoulMarkMessage& message) {
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->ShowSoulMark(message);
    }
}

// Plays the end of a round for the player's side, then passes the message on. The display is
// updated in any case, also during a round or for a neutral player.
void GameMessageReceiver::OnRabbitUpdate(const RabbitUpdateMessage& message) {
    const int32_t empire = mGame.GetPlayerEmpire();
    const auto messageEmpire = static_cast<int32_t>(message.mEmpire);
    // With a neutral side on either end there is neither a winner nor a loser to play music for.
    if (message.IsRoundEnd() && empire != GameObject::kNeutralEmpire &&
        messageEmpire != GameObject::kNeutralEmpire) {
        MusicManager* music = mGame.mSound.music;
        // The capture sound goes with a win only; a loss has just its music.
        if (messageEmpire == empire) {
            if (music != nullptr) {
                music->PlayEventMusic(FILE_LOCAL::kVictoryCue);
            }
            if (mGame.mHost != nullptr) {
                mGame.mHost->PlaySound("llu_capture.wav");
            }
        } else if (music != nullptr) {
            music->PlayEventMusic(FILE_LOCAL::kLossCue);
        }
    }
    if (mGame.mHud != nullptr) {
        mGame.mHud->windows->UpdateRabbitDisplay(message);
    }
}

void GameMessageReceiver::OnGameScoreUpdate(const GameScoreUpdateMessage& message) {
    if (message.mMode == FILE_LOCAL::kScoreBoard && mGame.mHud != nullptr) {
        (void)mGame.mHud->windows->ShowScores(message);
    }
}
