// Side effects of server chat lines, the empire records and the start of a
// zone change.
#include <strings.h>

#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/text/Utf8.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ChatMsg.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/session/EmpireRecordsUpdate.h"
#include "knclient/sound/MusicManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/zones/EmpireIncentives.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// How far ahead of the game clock a spoken line sets the speaker's talk time.
constexpr uint32_t kTalkMilliseconds = 1000;
// Chat types 222 to 224 and 230 act as signals to the client here; the text of the line is not
// read for them.
constexpr uint32_t kChatFlagStolen = 222;
constexpr uint32_t kChatFlagLost = 223;
constexpr uint32_t kChatDismount = 224;
constexpr uint32_t kChatMount = 230;
// The mount line's soldier drops the mount he waits for when he is the
// player's own: the base object's local-player flag, not a bit of the
// soldier's table.
constexpr uint32_t kClientFlagRemoteMount = 1u << ClientObjectFlags::kPlayerObject;

// Channels whose lines mark the sender's avatar as talking. The range 26 to 34 includes both ends,
// so 34 counts while 35, 37 and 41 do not.
bool IsSpokenChannel(uint32_t type) {
    return type == 3 || type == 4 || type == 5 || (type >= 26 && type <= 34) || type == 38 ||
           type == 39 || type == 40 || type == 42;
}

}  // namespace FILE_LOCAL
}  // namespace

// Splits chat lines into two groups. Spoken channels and the mount line concern the sender, so his
// avatar is looked up by name and the method ends there. The remaining types concern the player
// himself or a sound, and need no sender.
void GameMessageReceiver::OnChat(const ChatMsg& message) {
    using namespace FILE_LOCAL;
    const uint32_t type = message.mChatType;
    if (IsSpokenChannel(type) || type == kChatMount) {
        // Without the object manager there are no avatars to search, so the line has no side
        // effect.
        if (mGame.mObjectManager == nullptr) {
            return;
        }
        const std::string sender = WideToUtf8(message.mName);
        std::vector<GameObject*> avatars;
        mGame.mObjectManager->GetObjectsOfType(ObjectClassId::Avatar, avatars);
        GameObject* speaker = nullptr;
        for (GameObject* avatar : avatars) {
            // Names are compared as UTF-8 and without regard to case, so "Kern" and "KERN" are the
            // same sender. The first match ends the search.
            const std::string name = WideToUtf8(static_cast<Avatar*>(avatar)->GetNameText());
            if (strcasecmp(name.c_str(), sender.c_str()) == 0) {
                speaker = avatar;
                break;
            }
        }
        // A sender whose avatar is not among this client's objects is normal, for instance when he
        // is far away, and is passed over.
        if (speaker == nullptr || mGame.mClientObjects == nullptr) {
            return;
        }
        if (type == kChatMount) {
            // A soldier with no health left keeps his pending mount untouched.
            if (speaker->GetHealth() > 0.0f &&
                mGame.mClientObjects->ObjectOf(*speaker).TestClientFlags(kClientFlagRemoteMount)) {
                mGame.mClientObjects->SoldierOf(*speaker).DropPendingMount();
            }
        } else {
            // With the clock at 5000 the talk time becomes 6000. Another line at 5400 moves it to
            // 6400, so the times do not add up.
            mGame.mClientObjects->SoldierKitOf(*speaker).SetTalkTime(GameClock::Get()->now +
                                                                     kTalkMilliseconds);
        }
        return;
    }
    switch (type) {
        case kChatFlagStolen:
            if (mGame.mHost != nullptr) {
                mGame.mHost->PlaySound("llu_stolen.wav");
            }
            break;
        case kChatFlagLost:
            if (mGame.mSound.music != nullptr) {
                mGame.mSound.music->PlayEventMusic(2);
            }
            break;
        case kChatDismount:
            // This signal concerns the player's own avatar, whoever is named as the sender.
            if (GameObject* avatar = mGame.GetPlayerAvatar();
                avatar != nullptr && mGame.mClientObjects) {
                mGame.mClientObjects->SoldierOf(*avatar).ForgetCargoDismount();
            }
            break;
        default:
            break;
    }
}

void GameMessageReceiver::OnEmpireBenefits(const EmpireBenefitsMessage& message) {
    ApplyEmpireBenefitsMessage(message);
}

// Only records the empire among the binds; no object changes its empire here.
void GameMessageReceiver::OnForceEmpire(const ForceEmpireMessage& message) {
    mGame.mBinds.mForcedEmpire = static_cast<int32_t>(message.GetEmpire());
}

// The new incentives are applied first, so that the HUD notice and the objects reached by the
// broadcast already find them in place.
void GameMessageReceiver::OnEmpireIncentives(const EmpireIncentivesMessage& message) {
    ApplyEmpireIncentivesMessage(message);
    // The HUD keeps the adjustment it last told and tells a change.
    if (mGame.GetPlayerAvatar() != nullptr && mGame.mHud != nullptr) {
        mGame.mHud->notices->ShowMaxHealthAdjustment();
    }
    if (mGame.mObjectManager != nullptr) {
        // Sent even when there is no avatar or HUD, since other objects may depend on the
        // incentives too.
        mGame.mObjectManager->BroadcastCode(KorvaneGame::kCodeIncentivesChanged);
    }
}

// Clears away what belongs to the old zone, resets the zone state and brings up the loading screen
// last, once the map, the warp queue and the host's pages are closed.
void GameMessageReceiver::OnBeginZoning() {
    if (mGame.mHud != nullptr) {
        // The call is a toggle, so it is made only when the map is open.
        if (mGame.mHud->map->IsOverheadMapOpen()) {
            mGame.mHud->map->ToggleOverheadMap(true);
        }
        if (mGame.mHud->map->IsWarpQueueOpen()) {
            mGame.mHud->map->CloseWarpQueue();
        }
    }
    if (mGame.mHost != nullptr) {
        mGame.mHost->HideSecondaryPage();
        mGame.mHost->StopVideoPage();
    }
    mGame.mZoneCode.clear();
    // The sanctuary bit and the training flag below are both worked out from this number, so it
    // must be set before them.
    mGame.mZone = GetZoneNumberByCode(mGame.mZoneCode.c_str());
    mGame.mStateBits.Set(KorvaneGame::kBitSanctuary, IsSanctuaryZone(mGame.mZone));
    // A reference into the shared client settings, so the assignment takes effect for all their
    // readers. Just the training bit is set or cleared, and the other bits keep their values.
    uint32_t& flags = ClientSettings::Get().stateFlags;
    flags = IsVirtualTrainingZone(mGame.mZone) ? (flags | ClientSettings::kStateTrainingZone)
                                               : (flags & ~ClientSettings::kStateTrainingZone);
    if (mGame.mHost != nullptr) {
        mGame.mHost->ShowLoadingScreen(true);
    }
}
