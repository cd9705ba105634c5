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

constexpr uint32_t kTalkMilliseconds = 1000;
constexpr uint32_t kChatFlagStolen = 222;
constexpr uint32_t kChatFlagLost = 223;
constexpr uint32_t kChatDismount = 224;
constexpr uint32_t kChatMount = 230;
// The mount line's soldier drops the mount he waits for when he is the
// player's own: the base object's local-player flag, not a bit of the
// soldier's table.
constexpr uint32_t kClientFlagRemoteMount = 1u << ClientObjectFlags::kPlayerObject;

bool IsSpokenChannel(uint32_t type) {
    return type == 3 || type == 4 || type == 5 || (type >= 26 && type <= 34) || type == 38 ||
           type == 39 || type == 40 || type == 42;
}

}  // namespace FILE_LOCAL
}  // namespace

void KorvaneGame::OnChat(const ChatMsg& message) {
    using namespace FILE_LOCAL;
    const uint32_t type = message.mChatType;
    if (IsSpokenChannel(type) || type == kChatMount) {
        if (mObjectManager == nullptr) {
            return;
        }
        const std::string sender = WideToUtf8(message.mName);
        std::vector<GameObject*> avatars;
        mObjectManager->GetObjectsOfType(ObjectClassId::Avatar, avatars);
        GameObject* speaker = nullptr;
        for (GameObject* avatar : avatars) {
            const std::string name = WideToUtf8(static_cast<Avatar*>(avatar)->GetNameText());
            if (strcasecmp(name.c_str(), sender.c_str()) == 0) {
                speaker = avatar;
                break;
            }
        }
        if (speaker == nullptr || mClientObjects == nullptr) {
            return;
        }
        if (type == kChatMount) {
            if (speaker->GetHealth() > 0.0f &&
                mClientObjects->ObjectOf(*speaker).TestClientFlags(kClientFlagRemoteMount)) {
                mClientObjects->SoldierOf(*speaker).DropPendingMount();
            }
        } else {
            mClientObjects->SoldierKitOf(*speaker).SetTalkTime(GameClock::Get()->now +
                                                               kTalkMilliseconds);
        }
        return;
    }
    switch (type) {
        case kChatFlagStolen:
            if (mHost != nullptr) {
                mHost->PlaySound("llu_stolen.wav");
            }
            break;
        case kChatFlagLost:
            if (mSound.music != nullptr) {
                mSound.music->PlayEventMusic(2);
            }
            break;
        case kChatDismount:
            if (GameObject* avatar = GetPlayerAvatar(); avatar != nullptr && mClientObjects) {
                mClientObjects->SoldierOf(*avatar).ForgetCargoDismount();
            }
            break;
        default:
            break;
    }
}

void KorvaneGame::OnEmpireBenefits(const EmpireBenefitsMessage& message) {
    ApplyEmpireBenefitsMessage(message);
}

void KorvaneGame::OnForceEmpire(const ForceEmpireMessage& message) {
    mForcedEmpire = static_cast<int32_t>(message.GetEmpire());
}

void KorvaneGame::OnEmpireIncentives(const EmpireIncentivesMessage& message) {
    ApplyEmpireIncentivesMessage(message);
    // The HUD keeps the adjustment it last told and tells a change.
    if (GetPlayerAvatar() != nullptr && mHud != nullptr) {
        mHud->notices->ShowMaxHealthAdjustment();
    }
    if (mObjectManager != nullptr) {
        mObjectManager->BroadcastCode(kCodeIncentivesChanged);
    }
}

void KorvaneGame::OnBeginZoning() {
    if (mHud != nullptr) {
        if (mHud->map->IsOverheadMapOpen()) {
            mHud->map->ToggleOverheadMap(true);
        }
        if (mHud->map->IsWarpQueueOpen()) {
            mHud->map->CloseWarpQueue();
        }
    }
    if (mHost != nullptr) {
        mHost->HideSecondaryPage();
        mHost->StopVideoPage();
    }
    mZoneCode.clear();
    mZone = GetZoneNumberByCode(mZoneCode.c_str());
    mStateBits.Set(kBitSanctuary, IsSanctuaryZone(mZone));
    uint32_t& flags = ClientSettings::Get().stateFlags;
    flags = IsVirtualTrainingZone(mZone) ? (flags | ClientSettings::kStateTrainingZone)
                                         : (flags & ~ClientSettings::kStateTrainingZone);
    if (mHost != nullptr) {
        mHost->ShowLoadingScreen(true);
    }
}
