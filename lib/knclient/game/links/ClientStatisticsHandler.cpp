/*
 * Keeps the play session's statistics for the player: deaths, kills, experience and two records of
 * entries by category. Values arrive as notices about the player's avatar from the object manager,
 * or as messages given to ApplyStatistics. A change of values is followed by Post, which tells
 * observers to read them again. Create makes the one handler of the process and Destroy ends it;
 * outside that span Instance gives null. Observers are taken off an avatar before mAvatar lets go
 * of it.
 */
#include "knclient/game/links/ClientStatisticsHandler.h"

#include <new>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "knclient/messages/AvatarAwardMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {

ClientStatisticsHandler* sHandler = nullptr;

// The avatar's notices the handler follows while it is the player's.
constexpr uint32_t kAvatarCodes[] = {GameObject_Deleting, GameObject_Destroyed,
                                     Avatar_BattleExperienceChanged,
                                     Avatar_CommandExperienceChanged};

// The message's kinds.
constexpr uint32_t kKindFirstRecord = 0;
constexpr uint32_t kKindSecondRecord = 1;
constexpr uint32_t kKindDeaths = 2;
constexpr uint32_t kKindKills = 3;

}  // namespace

// False means either that a handler already exists or that none could be made; Instance tells the
// two apart. When the existing one is kept, the manager passed here is not attached.
bool ClientStatisticsHandler::Create(GameObjectManager* objects) {
    // A second session while the first one's handler lives keeps that one.
    if (sHandler != nullptr) {
        return false;
    }
    // The nothrow form returns null when memory runs out, which the test below needs in order to
    // log it.
    sHandler = new (std::nothrow) ClientStatisticsHandler(objects);
    if (sHandler == nullptr) {
        klog::Error("ClientStatisticsHandler", "CreateSingleton",
                    "FATAL ERROR: Unable to create client statistics handler.");
        return false;
    }
    return true;
}

ClientStatisticsHandler* ClientStatisticsHandler::Instance() {
    return sHandler;
}

void ClientStatisticsHandler::Destroy() {
    // Deleting null does nothing, so Destroy may be called with no handler or twice in a row.
    delete sHandler;
    sHandler = nullptr;
}

ClientStatisticsHandler::ClientStatisticsHandler(GameObjectManager* objects) {
    // Attaching comes first because Post sends through mObjects and returns silently without it.
    Attach(objects);
    ClearValues();
    Post();
}

ClientStatisticsHandler::~ClientStatisticsHandler() {
    // The observers are taken off through the manager, so it must still be alive when the handler
    // is destroyed.
    Attach(nullptr);
}

void ClientStatisticsHandler::Attach(GameObjectManager* objects) {
    if (mObjects != nullptr) {
        // Observe works on mObjects, so this has to run while the old manager and the old avatar
        // are both still set.
        Observe(mAvatar, false);
        mObjects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    mAvatar = nullptr;
    mObjects = objects;
    if (mObjects != nullptr) {
        (void)mObjects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
}

void ClientStatisticsHandler::ClearValues() {
    const GameClock* clock = GameClock::Get();
    mSessionStartTime = clock != nullptr ? static_cast<uint32_t>(clock->now) : 0;
    mFirstRecord.Clear();
    mSecondRecord.Clear();
    mDeaths = 0;
    mKills = 0;
    // With the flags down, the next experience update sets a new start. If the start was 500 and
    // the avatar now has 810, that update makes both start and current 810.
    mBattleBaselineTaken = false;
    mCommandBaselineTaken = false;
    mStartBattleExperience = 0;
    mStartCommandExperience = 0;
    mBattleExperience = 0;
    mCommandExperience = 0;
    mSupportExperience = 0;
}

void ClientStatisticsHandler::Reset() {
    ClearValues();
    Post();
}

void ClientStatisticsHandler::Post() {
    if (mObjects == nullptr) {
        return;
    }
    // The subject is null because the statistics belong to no game object. The message lives on
    // the stack, so an observer must not keep its pointer.
    GameObjectMessage changed(Game_StatisticsChanged, nullptr);
    mObjects->NotifyObjectObservers(&changed);
    mObjects->NotifyCodeObservers(&changed);
}

// Adds or removes the four codes as one set, so what binding adds, unbinding takes off. A null
// avatar is accepted, which lets callers release mAvatar without a test.
void ClientStatisticsHandler::Observe(Avatar* avatar, bool on) {
    if (avatar == nullptr || mObjects == nullptr) {
        return;
    }
    for (uint32_t code : kAvatarCodes) {
        if (on) {
            mObjects->AddObjectObserver(this, avatar, code);
        } else {
            mObjects->RemoveObjectObserver(this, avatar, code);
        }
    }
}

void ClientStatisticsHandler::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            BindAvatar(message->mSubject);
            break;
        case GameObject_Destroyed:
            // Only the bound avatar's destruction is a death; a notice about another object is
            // ignored.
            if (message->mSubject == mAvatar) {
                CountDeath();
            }
            break;
        case GameObject_Deleting:
            if (message->mSubject == mAvatar) {
                // The pointer is dropped before the object is gone. Counts and baselines stay, so
                // the next avatar continues the same session.
                Observe(mAvatar, false);
                mAvatar = nullptr;
            }
            break;
        case Avatar_BattleExperienceChanged:
            UpdateBattleExperience();
            break;
        case Avatar_CommandExperienceChanged:
            UpdateCommandExperience();
            break;
        default:
            break;
    }
}

void ClientStatisticsHandler::BindAvatar(GameObject* object) {
    // The old avatar is released even when the new object is null or no avatar. mAvatar is then
    // null, and both updates below return without a notice.
    Observe(mAvatar, false);
    mAvatar = nullptr;
    if (object != nullptr && object->IsKindOf(Avatar::kTypeId)) {
        mAvatar = static_cast<Avatar*>(object);
        Observe(mAvatar, true);
    }
    UpdateBattleExperience();
    UpdateCommandExperience();
}

void ClientStatisticsHandler::CountDeath() {
    ++mDeaths;
    Post();
}

void ClientStatisticsHandler::UpdateBattleExperience() {
    if (mAvatar == nullptr) {
        return;
    }
    // The first avatar bound after a reset gives the session's baseline, so
    // a respawn does not lose what was gained before it.
    mBattleExperience = mAvatar->GetBattleExperience();
    // An avatar bound with 1000 sets start and current to 1000; a later update at 1250 moves only
    // the current value, leaving 250 between them.
    if (!mBattleBaselineTaken) {
        mStartBattleExperience = mBattleExperience;
        mBattleBaselineTaken = true;
    }
    Post();
}

void ClientStatisticsHandler::UpdateCommandExperience() {
    if (mAvatar == nullptr) {
        return;
    }
    mCommandExperience = mAvatar->GetCommandExperience();
    // Command experience has its own flag and start value, so neither baseline depends on the
    // other having been taken.
    if (!mCommandBaselineTaken) {
        mStartCommandExperience = mCommandExperience;
        mCommandBaselineTaken = true;
    }
    Post();
}

void ClientStatisticsHandler::ApplyStatistics(const AvatarStatisticsMessage& message) {
    const uint32_t kind = message.GetKind();
    if (kind == kKindFirstRecord || kind == kKindSecondRecord) {
        uint32_t pairs[AvatarStatistics::kColumnCount][2] = {};
        for (int pair = 0; pair < AvatarStatistics::kColumnCount; ++pair) {
            pairs[pair][0] = message.GetValue(pair, 0);
            pairs[pair][1] = message.GetValue(pair, 1);
        }
        AvatarStatistics& record = kind == kKindFirstRecord ? mFirstRecord : mSecondRecord;
        // Categories 30 and 31 (the field's room past the table) change
        // nothing; the notice still goes out.
        (void)record.SetEntry(static_cast<int32_t>(message.GetCategory()), message.GetStatId(),
                              pairs);
    } else if (kind == kKindDeaths) {
        // The number replaces the total and is not added: with 4 deaths counted here, a message of
        // 6 makes it 6, and the next CountDeath makes it 7.
        mDeaths = static_cast<int32_t>(message.GetNumber());
    } else if (kind == kKindKills) {
        mKills = static_cast<int32_t>(message.GetNumber());
    }
    // Reached for every kind, so one that matches no branch changes nothing but still sends the
    // notice.
    Post();
}

// Amounts are gains already, so this sum needs no baseline; it runs on until ClearValues sets it
// to zero.
void ClientStatisticsHandler::AddSupportExperience(int32_t amount) {
    mSupportExperience += static_cast<uint32_t>(amount);
    Post();
}
