// World and empire events as the player sees them: spawn binds, buildings
// changing hands, drop-pod and warp-queue answers, orbital shuttle times,
// equipment favourites, link-dead drivers, oxygen and vehicle power.
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/objects/BuildingPort.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/objects/SoldierKitPort.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/messages/ClockCalibrationMessage.h"
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/FavoritesMessage.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/messages/PlayerStateMessage.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/world/HorizontalDistance.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kSlotMobileSpawn = 1;
constexpr uint32_t kSlotAvailableName = 2;
constexpr uint32_t kSlotRecordOnly = 3;
constexpr uint32_t kSlotNamed = 5;
constexpr int32_t kEventBound = 10;
constexpr int32_t kInfoKindSilent = 2;

enum DropPodError : uint32_t {
    kInvalidContinent = 1,
    kWithinBuildingSoi = 2,
    kInvalidDropLocation = 3,
    kZoneDown = 4,
    kZoneFull = 5,
    kEnemyHomeBase = 6,
    kNotInStasis = 7,
    kZoneLocked = 8,
    kQueued = 9,
    kQueueLeft = 10,
};

enum LinkDeadKind : uint32_t {
    kDriverMayBeLinkDead = 0,
    kDriverIsLinkDead = 1,
    kHasParentMayBe = 2,
    kHasParentIs = 3,
    kParentMayBe = 4,
    kParentIs = 5,
    kParentBackInControl = 6,
    kVehicleLanding = 7,
    kVehicleBadPosition = 8,
};

}  // namespace FILE_LOCAL
}  // namespace

// --- spawn binds -------------------------------------------------------------------------

const KorvaneGame::BindRecord* KorvaneGame::GetBindRecord(uint32_t slot) const {
    auto found = mBindRecords.find(slot);
    return found != mBindRecords.end() ? &found->second : nullptr;
}

void KorvaneGame::OnReceive(const BindPlayerMessage& message) {
    using namespace FILE_LOCAL;
    const uint32_t slot = message.GetBindSlot();
    if (slot >= kBindSlotCount) {
        LogError("Bind", "Bind for slot %u dropped: the availability mask has %u slots", slot,
                 kBindSlotCount);
        return;
    }
    BindRecord& record = mBindRecords[slot];
    record.zone = message.GetValue1();
    record.value = message.GetValue2();
    record.position =
        Vector3d(message.GetPositionX(), message.GetPositionY(), message.GetPositionZ());
    record.name = message.GetBindName();
    if (slot == kSlotNamed) {
        mBindNames[0] = record.name;
    }
    const uint32_t bit = 1u << slot;
    mBindMask = message.GetFlagB() != 0 ? (mBindMask | bit) : (mBindMask & ~bit);
    if (mHud != nullptr) {
        mHud->player->RefreshEscapeBinds();
    }
    if (slot != kSlotRecordOnly) {
        ApplyBind(message, GetPlayerAvatar());
    }
}

void KorvaneGame::ApplyBind(const BindPlayerMessage& message, GameObject* avatar) {
    using namespace FILE_LOCAL;
    const uint32_t slot = message.GetBindSlot();
    const bool show = message.GetFlagA() != 0;
    const char* chat = nullptr;
    switch (message.GetAction()) {
        case BindPlayerMessage::kBound:
            if (avatar == nullptr) {
                return;
            }
            if (show) {
                ShowHUDMessage("@PlayerBound");
                if (mHost != nullptr) {
                    mHost->PlaySound("spawn07.wav");
                }
                chat = "@BindBound";
            }
            avatar->PostEvent(kEventBound, 0, 0);
            if (mClientObjects != nullptr) {
                mClientObjects->SoldierKitOf(*avatar).RaiseExperienceEvent(
                    slot == kSlotMobileSpawn ? "xpe_bind_ams" : "xpe_bind_facility");
            }
            break;
        case BindPlayerMessage::kUnbound:
            if (avatar == nullptr || !show) {
                return;
            }
            ShowHUDMessage("@PlayerUnbound");
            chat = "@BindUnbound";
            break;
        case BindPlayerMessage::kKicked:
            if (avatar == nullptr || mPlayerObject == nullptr) {
                return;
            }
            mPlayerObject->PostEvent(kEventBound, 0, 0);
            chat = show ? "@BindKicked" : nullptr;
            break;
        case BindPlayerMessage::kAvailable:
            if (slot == kSlotAvailableName) {
                mBindNames[1] = message.GetBindName();
            } else if (show) {
                chat = "@BindAvailable";
            }
            if (mHud != nullptr) {
                mHud->map->RefreshBindMarks();
            }
            break;
        case BindPlayerMessage::kUnavailable:
            if (slot == kSlotAvailableName) {
                mBindNames[1].clear();
            } else if (show) {
                chat = "@BindUnavailable";
            }
            if (mHud != nullptr) {
                mHud->map->RefreshBindMarks();
            }
            break;
        default:
            return;
    }
    if (chat != nullptr) {
        PrintChatLine(chat);
    }
}

// --- buildings changing hands ----------------------------------------------------------------

void KorvaneGame::OnReceive(const SetEmpireMessage& message) {
    using namespace FILE_LOCAL;
    if (message.mEmpire > static_cast<uint32_t>(GameObject::kNeutralEmpire)) {
        LogError("Empire", "Empire %u for object %u dropped: empires run 0 to 3", message.mEmpire,
                 static_cast<unsigned>(message.mObjectGuid));
        return;
    }
    const auto empire = static_cast<int32_t>(message.mEmpire);
    GameObject* object = FindObjectByGuid(message.mObjectGuid);
    if (object == nullptr || object->GetEmpire() == empire ||
        (mClientObjects != nullptr && !mClientObjects->HasClientObject(*object))) {
        return;
    }
    object->SetEmpire(empire);
    // A building's new owner is told unless the map is still loading (the
    // zone's records arrive in bulk then) or its kind changes silently.
    if (object->GetTypeId() != ObjectClassId::Building || mLoadMapRequest != nullptr ||
        (mClientObjects != nullptr &&
         mClientObjects->BuildingOf(*object).GetBuildingInfoKind() == kInfoKindSilent)) {
        return;
    }
    AnnounceBuildingEmpire(*object, empire);
}

void KorvaneGame::AnnounceBuildingEmpire(GameObject& building, int32_t empire) {
    using namespace FILE_LOCAL;
    const std::string label = mClientObjects != nullptr
                                  ? mClientObjects->GetBuildingLabel(building, mZone)
                                  : std::string(building.GetClassName().c_str());
    if (mHud != nullptr) {
        mHud->notices->ShowBuildingEmpireChange(label, empire);
    }
    PrintChatLine(empire == GameObject::kNeutralEmpire
                      ? KeyWithArguments("@BuildingNeutralized", {label})
                      : KeyWithArguments("@BuildingEmpireChange", {label, EmpireNameKey(empire)}));

    auto& facility = static_cast<Building&>(building);
    if (mPlayerObject == nullptr || mPlayerObject->GetEmpire() == GameObject::kNeutralEmpire ||
        !facility.IsFacility() || mSound.music == nullptr) {
        return;
    }
    // The facility the player stands in, or one whose radius he is inside
    // and that lies nearer than the one he stands in (radii may overlap).
    const Vector3d& at = mPlayerObject->GetPosition();
    const float distance = std::sqrt(HorizontalDistanceSquared(at, building.GetPosition()));
    const bool here =
        mCurrentFacility == &building ||
        (distance < facility.GetSoiRadius() &&
         (mCurrentFacility == nullptr ||
          distance < std::sqrt(HorizontalDistanceSquared(at, mCurrentFacility->GetPosition()))));
    if (here) {
        mSound.music->PlayEventMusic(empire == mPlayerObject->GetEmpire() ? 1 : 2);
    }
}

// --- drop pods and the warp queue ------------------------------------------------------------

void KorvaneGame::OnReceive(const DroppodLaunchResponseMessage& message) {
    using namespace FILE_LOCAL;
    const bool queueOpen = mHud != nullptr && mHud->map->IsWarpQueueOpen();
    const char* chat = nullptr;
    bool closeQueue = false;
    switch (message.mResponse) {
        case kInvalidContinent:
            chat = "@InvalidContinentChosenErr";
            break;
        case kWithinBuildingSoi:
            chat = "@LocationWithinBldgSOIErr";
            break;
        case kInvalidDropLocation:
            chat = "@InvalidDropLocationErr";
            break;
        case kZoneDown:
            chat = queueOpen ? "@WarpQueueCanceled_ZoneDown" : "@ZoneIsDownErr";
            closeQueue = queueOpen;
            break;
        case kZoneFull:
            chat = "@ZoneAlreadyFullErr";
            break;
        case kEnemyHomeBase:
            chat = "@CannotDropOntoAnEnemyHomeBaseErr";
            break;
        case kNotInStasis:
            chat = "@AvatarNotInStasis";
            break;
        case kZoneLocked:
            chat = queueOpen ? "@WarpQueueCanceled_ZoneLocked" : "@CannotLandOnLockedContinent";
            closeQueue = queueOpen;
            break;
        case kQueued:
            if (mHud != nullptr) {
                mHud->map->UpdateWarpQueue(GetZoneLabelKey(message.mZoneId), message.mQueueValue1,
                                           message.mQueueValue2);
            }
            return;
        case kQueueLeft:
            if (queueOpen) {
                mHud->map->CloseWarpQueue();
            }
            return;
        default:
            return;
    }
    if (mHud != nullptr) {
        mHud->map->OnDropPodError(message.mResponse);
    }
    PrintChatLine(chat);
    if (closeQueue) {
        mHud->map->CloseWarpQueue();
    }
}

// --- orbital shuttles ---------------------------------------------------------------------

void KorvaneGame::OnReceive(const OrbitalShuttleTimeMsg& message) {
    if (mClientObjects == nullptr) {
        return;
    }
    const auto state = static_cast<int32_t>(message.mShuttleState);
    int32_t previous = state;
    GameObject* firstShuttle = nullptr;
    GameObject* firstPad = nullptr;
    for (size_t i = 0; i < message.mEntries.size(); ++i) {
        const OrbitalShuttleTimeMsg::Entry& entry = message.mEntries[i];
        GameObject* pad = FindObjectByGuid(entry.padGuid);
        GameObject* shuttle = FindObjectByGuid(entry.shuttleGuid);
        if (pad != nullptr) {
            mClientObjects->BuildingOf(*pad).SetShuttlePad(static_cast<float>(entry.offset) * 0.1f,
                                                           static_cast<int32_t>(i) + 1);
        }
        if (shuttle == nullptr) {
            continue;
        }
        if (i == 0) {
            firstShuttle = shuttle;
            firstPad = pad;
            previous = mClientObjects->GetShuttleState(*shuttle);
            mClientObjects->SetShuttleTimes(*shuttle,
                                            static_cast<float>(message.mTime1 + 1) * 0.001f,
                                            static_cast<float>(message.mTime2) * 0.001f);
        }
        mClientObjects->SetShuttleState(*shuttle, state);
    }
    // The countdown is handed over once per session; the shuttles keep it.
    if (!mStateBits.Test(kBitShuttleTimes) && firstShuttle != nullptr && firstPad != nullptr) {
        if (message.mTime3 > 0) {
            mClientObjects->StartShuttleCountdown(*firstShuttle, *firstPad,
                                                  static_cast<float>(message.mTime3) * 0.001f);
        }
        mStateBits.Set(kBitShuttleTimes, true);
    }
    if (state != previous && state >= 1 && state <= 4 && mObjectManager != nullptr) {
        mObjectManager->BroadcastCode(kCodeShuttleStateFirst + static_cast<uint32_t>(state - 1));
    }
}

// --- favourites, link-dead drivers, free fall, oxygen, vehicle power -----------------------

void KorvaneGame::OnFavoritesResponse(const FavoritesResponse& message) {
    GameObject* avatar = FindObjectByGuid(static_cast<uint16_t>(message.GetAvatarGuid()));
    if (avatar == nullptr || !avatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    switch (message.GetFavoriteType()) {
        case 0:
            if (message.GetResult() == 1 && mHost != nullptr && message.GetAction() <= 1) {
                mHost->ShowOKDialog(message.GetAction() == 0 ? "@LoadInventoryFavoriteIncomplete"
                                                             : "@SaveInventoryFavoriteIncomplete");
            }
            break;
        case 1:
            break;
        default:
            LogError("Favorites",
                     "Received an invalid favorites type in a FavoritesResponse message");
            break;
    }
}

void KorvaneGame::OnLinkDeadAwareness(const LinkDeadAwarenessMsg& message) {
    using namespace FILE_LOCAL;
    GameObject* avatar = GetPlayerAvatar();
    GameObject* vehicle = FindObjectByGuid(message.GetVehicleGuid());
    if (avatar == nullptr || avatar->GetGuid() != message.GetPlayerGuid() || vehicle == nullptr ||
        !vehicle->IsKindOf(ObjectClassId::Vehicle) || mHud == nullptr) {
        return;
    }
    const uint32_t kind = message.GetEvent();
    // The vehicle's driver is link-dead, or back in control (a driver who
    // only may be link-dead keeps his name as it is).
    if (const auto* driven = As<const Vehicle>(vehicle)) {
        if (const GameObject* driver = driven->GetDriver()) {
            if (kind == kDriverIsLinkDead || kind == kHasParentIs || kind == kParentIs) {
                mLinkDeadDrivers.insert(driver->GetGuid());
            } else if (kind == kParentBackInControl) {
                mLinkDeadDrivers.erase(driver->GetGuid());
            }
        }
    }
    const bool aircraft = vehicle->IsKindOf(ObjectClassId::FlightVehicle);
    const std::string vehicleClass = vehicle->GetClassName().c_str();
    auto show = [&]() {
        if (const char* key = LinkDeadAwarenessMsg::EventText(kind, aircraft)) {
            mHud->vehicle->ShowVehicleNotice(key, vehicleClass);
        }
    };
    if (kind == kVehicleLanding || kind == kParentBackInControl || kind == kVehicleBadPosition) {
        show();
        return;
    }
    GameObject* seat = avatar->GetParent();
    if (seat == vehicle) {
        GameObject* carrier = vehicle->GetParent();
        const bool carried = IsOfClass(carrier, ObjectClassId::Vehicle);
        if (carried ? (kind == kHasParentMayBe || kind == kHasParentIs)
                    : (kind == kDriverMayBeLinkDead || kind == kDriverIsLinkDead)) {
            show();
        }
    } else if (seat != nullptr && seat->GetParent() == vehicle &&
               (kind == kParentMayBe || kind == kParentIs)) {
        show();
    }
}

bool KorvaneGame::IsLinkDead(const GameObject& avatar) const {
    return mLinkDeadDrivers.count(avatar.GetGuid()) != 0;
}

void KorvaneGame::OnReceive(const DroppodFreefallingMessage& message) {
    GameObject* pod = FindObjectByGuid(message.mObjectGuid);
    if (IsOfClass(pod, ObjectClassId::FlightVehicle) && mClientObjects != nullptr) {
        mClientObjects->VehicleOf(*pod).StartFreeFall(message);
    }
}

void KorvaneGame::OnReceive(const DeployableObjectsInfoMessage& message) {
    // The overhead map's deployable icons have one keeper: the list only
    // adds to and takes from it.
    for (const DeployableObjectsInfoMessage::Entry& entry : message.GetEntries()) {
        if (message.mAdd != 0) {
            AddDeployableIcon(entry.guid, entry.position[0], entry.position[1], entry.kind,
                              entry.owner);
        } else {
            RemoveDeployableIcon(entry.guid, entry.kind);
        }
    }
}

void KorvaneGame::OnReceive(const OxygenStateMessage& message) {
    GameObject* avatar = GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetGuid() != message.mAvatarGuid ||
        mClientObjects == nullptr) {
        return;
    }
    mClientObjects->ObjectOf(*avatar).SetOxygen(message.GetAvatarLevel(),
                                                message.mAvatarActive != 0);
    GameObject* vehicle = avatar->GetParent();
    if (message.mHasVehicle != 0 && vehicle != nullptr &&
        vehicle->GetGuid() == message.mVehicleGuid) {
        mClientObjects->ObjectOf(*vehicle).SetOxygen(message.GetVehicleLevel(),
                                                     message.mVehicleActive != 0);
    }
}

void KorvaneGame::OnReceive(const OffshoreVehicleMessage& message) {
    GameObject* avatar = GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetGuid() != message.mAvatarGuid) {
        return;
    }
    GameObject* vehicle = avatar->GetParent();
    if (vehicle == nullptr || vehicle->GetGuid() != message.mVehicleGuid ||
        !vehicle->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    static_cast<Vehicle*>(vehicle)->SetPowerState(static_cast<int32_t>(message.mOffshoreState));
    if (message.mOffshoreState == 0) {
        PrintChatLine("@VehiclePowerNormal");
    }
}
