/*
 * Connects mission triggers to what can set them off: notices about the player's object, notices
 * of one code from any object, ticks of the frame clock, or a condition tested at activation.
 * Activate subscribes a watcher, incoming notices or ticks are filtered, and those that pass lead
 * to Fire or to a hook of the concrete class; Deactivate takes the subscriptions back. The
 * managers are looked up through the mission's host on each use, and a missing link skips the
 * subscription step. Deactivate therefore has to run while the mission still leads to the manager
 * that holds the subscriptions.
 */
#include "knclient/missions/MissionWatchers.h"

#include <algorithm>

#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionHost.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {

MissionHost* HostOf(const MissionTrigger& trigger) {
    return trigger.mMission != nullptr ? trigger.mMission->GetHost() : nullptr;
}

GameObjectManager* ObjectsOf(const MissionTrigger& trigger) {
    MissionHost* host = HostOf(trigger);
    return host != nullptr ? host->GetObjectManager() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

// --- the player's watcher --------------------------------------------------

MissionTriggerPlayerObserver::~MissionTriggerPlayerObserver() = default;

GameObjectManager* MissionTriggerPlayerObserver::Objects() const {
    return FILE_LOCAL::ObjectsOf(*this);
}

// Only stores the code, and only once, since each entry becomes a subscription of its own.
// SetWatchedAvatar does the subscribing, so a code added while an object is already watched is not
// subscribed for that object.
void MissionTriggerPlayerObserver::AddWatchedCode(uint32_t code) {
    if (std::find(mCodes.begin(), mCodes.end(), code) == mCodes.end()) {
        mCodes.push_back(code);
    }
}

// Moves the object subscriptions from the old object to the new one; null just drops them. The
// early return keeps a repeated call from subscribing the same object twice. The pointer changes
// even when no manager is found.
void MissionTriggerPlayerObserver::SetWatchedAvatar(GameObject* avatar) {
    if (avatar == mAvatar) {
        return;
    }
    GameObjectManager* objects = Objects();
    // Unsubscribing needs the old pointer, so it comes before mAvatar is overwritten.
    if (mAvatar != nullptr && objects != nullptr) {
        objects->RemoveObjectObserver(this, mAvatar, GameObject_Deleting);
        for (uint32_t code : mCodes) {
            objects->RemoveObjectObserver(this, mAvatar, code);
        }
    }
    mAvatar = avatar;
    if (mAvatar != nullptr && objects != nullptr) {
        objects->AddObjectObserver(this, mAvatar, GameObject_Deleting);
        for (uint32_t code : mCodes) {
            objects->AddObjectObserver(this, mAvatar, code);
        }
    }
}

void MissionTriggerPlayerObserver::Activate() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    SetWatchedAvatar(host != nullptr ? host->GetPlayerObject() : nullptr);
    if (GameObjectManager* objects = Objects()) {
        // This subscription is not tied to an object, so it outlasts the loss of the avatar and
        // lets the trigger pick up the next one.
        objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
}

void MissionTriggerPlayerObserver::Deactivate() {
    if (GameObjectManager* objects = Objects()) {
        objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    SetWatchedAvatar(nullptr);
}

void MissionTriggerPlayerObserver::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == Game_PlayerAvatarChanged) {
        MissionHost* host = FILE_LOCAL::HostOf(*this);
        SetWatchedAvatar(host != nullptr ? host->GetPlayerObject() : nullptr);
        return;
    }
    // Tested ahead of the watched codes: the deletion of the watched object never reaches
    // OnWatchedMessage, even if a concrete watcher lists that code.
    if (message->mCode == GameObject_Deleting && message->mSubject == mAvatar) {
        SetWatchedAvatar(nullptr);
        return;
    }
    // A notice of the watched object with an unlisted code ends here and is not passed to
    // OnOtherMessage.
    if (mAvatar != nullptr && message->mSubject == mAvatar) {
        if (std::find(mCodes.begin(), mCodes.end(), message->mCode) != mCodes.end()) {
            OnWatchedMessage(*message);
        }
        return;
    }
    OnOtherMessage(*message);
}

// --- the global watcher ------------------------------------------------------

MissionTriggerGlobalObserver::~MissionTriggerGlobalObserver() = default;

void MissionTriggerGlobalObserver::Activate() {
    if (GameObjectManager* objects = FILE_LOCAL::ObjectsOf(*this)) {
        objects->AddCodeObserver(this, mCode);
    }
}

void MissionTriggerGlobalObserver::Deactivate() {
    if (GameObjectManager* objects = FILE_LOCAL::ObjectsOf(*this)) {
        objects->RemoveCodeObserver(this, mCode);
    }
}

// Matches runs last, so an override can rely on a message that carries mCode. Firing does not end
// the subscription.
void MissionTriggerGlobalObserver::NotifyObjectChanged(GameObjectMessage* message) {
    if (message != nullptr && message->mCode == mCode && Matches(*message)) {
        Fire();
    }
}

// --- the clock watcher -------------------------------------------------------

MissionTriggerClockObserver::~MissionTriggerClockObserver() = default;

void MissionTriggerClockObserver::Register() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    if (ClientGameObjectManager* clock =
            host != nullptr ? host->GetClientObjectManager() : nullptr) {
        clock->AddClockObserver(this, kClockCategory);
    }
}

void MissionTriggerClockObserver::Activate() {
    Register();
    if (GameObjectManager* objects = FILE_LOCAL::ObjectsOf(*this)) {
        objects->AddCodeObserver(this, Game_ObjectsReset);
        objects->AddCodeObserver(this, Game_MapLoaded);
    }
}

void MissionTriggerClockObserver::Deactivate() {
    MissionHost* host = FILE_LOCAL::HostOf(*this);
    if (ClientGameObjectManager* clock =
            host != nullptr ? host->GetClientObjectManager() : nullptr) {
        clock->RemoveClockObserver(this);
    }
    if (GameObjectManager* objects = FILE_LOCAL::ObjectsOf(*this)) {
        objects->RemoveCodeObserver(this, Game_ObjectsReset);
        objects->RemoveCodeObserver(this, Game_MapLoaded);
    }
}

void MissionTriggerClockObserver::OnClock(GameClock* clock) {
    if (clock == nullptr) {
        return;
    }
    // Unsigned: a clock that went back counts as a long gap.
    if (clock->now - mLastCheck > mInterval) {
        // Takes the current time instead of adding the interval, so a long stall is followed by
        // one check and not by a series of them.
        mLastCheck = clock->now;
        Check();
    }
}

void MissionTriggerClockObserver::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    if (message->mCode == Game_ObjectsReset) {
        // The reset emptied the clock's pools; the link is stale.
        registration = nullptr;
    } else if (message->mCode == Game_MapLoaded) {
        // Renews the clock link alone; the two code subscriptions made in Activate are not added
        // again.
        Register();
    }
}

// --- one-time checks -----------------------------------------------------------

void MissionTriggerPlayerRank::Activate() {
    MissionHost* host = mMission != nullptr ? mMission->GetHost() : nullptr;
    Avatar* avatar = host != nullptr ? host->GetPlayerAvatar() : nullptr;
    // Without an avatar nothing fires, and as nothing is subscribed either, the rank is tested
    // again only by another Activate.
    if (avatar == nullptr) {
        return;
    }
    const uint32_t rank = mCommand ? avatar->GetCommandRank() : avatar->GetBattleRank();
    if (rank >= mThreshold) {
        Fire();
    }
}

// Stops at the first certification the player lacks. An empty list fires at once, provided there
// is an avatar.
void MissionTriggerPlayerCertification::Activate() {
    MissionHost* host = mMission != nullptr ? mMission->GetHost() : nullptr;
    Avatar* avatar = host != nullptr ? host->GetPlayerAvatar() : nullptr;
    if (avatar == nullptr) {
        return;
    }
    for (int32_t certification : mCertifications) {
        if (!avatar->HasCertification(certification, true)) {
            return;
        }
    }
    Fire();
}
