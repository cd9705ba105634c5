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

// Applies server messages about the world to the session's records and game objects, then tells
// the player through HUD, chat, sound or music. Most handlers look up the object by guid and stop
// quietly if it is missing or of the wrong class. Bind messages fill the records, names and
// availability mask in KorvaneGameBinds before ApplyBind announces them, and an empire change on a
// building goes on to AnnounceBuildingEmpire. Link-dead messages keep a set of driver guids that
// IsLinkDead reads. HUD, client host and music may each be absent, so they are tested before use.
constexpr uint32_t kSlotMobileSpawn = 1;
constexpr uint32_t kSlotAvailableName = 2;
constexpr uint32_t kSlotRecordOnly = 3;
constexpr uint32_t kSlotNamed = 5;
// Posted for a new bind and also when the player is kicked from one.
constexpr int32_t kEventBound = 10;
constexpr int32_t kInfoKindSilent = 2;

// Values of the response field in the drop-pod message, so the numbers must not be reordered. A
// value outside the list, such as 0, is ignored by the handler.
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

// Numbers sent by the server. 0 to 5 come in pairs, may be and is, for three relations between the
// player's seat and the vehicle; 6 to 8 are shown without regard to the seat.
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

const KorvaneGameBinds::BindRecord* KorvaneGameBinds::GetBindRecord(uint32_t slot) const {
    // Null means that no bind was ever stored for the slot. A record outlives its availability, so
    // the mask, not this pointer, tells whether the bind can be used.
    auto found = mBindRecords.find(slot);
    return found != mBindRecords.end() ? &found->second : nullptr;
}

void GameMessageReceiver::OnReceive(const BindPlayerMessage& message) {
    using namespace FILE_LOCAL;
    const uint32_t slot = message.GetBindSlot();
    // Checked before anything is stored, because the slot becomes both a map key and a shift count
    // for the mask.
    if (slot >= KorvaneGameBinds::kBindSlotCount) {
        KorvaneGame::LogError("Bind",
                              "Bind for slot %u dropped: the availability mask has %u slots", slot,
                              KorvaneGameBinds::kBindSlotCount);
        return;
    }
    // The index operator creates the record on the slot's first message; later ones overwrite it
    // field by field.
    KorvaneGameBinds::BindRecord& record = mGame.mBinds.mBindRecords[slot];
    record.zone = message.GetValue1();
    record.value = message.GetValue2();
    record.position =
        Vector3d(message.GetPositionX(), message.GetPositionY(), message.GetPositionZ());
    record.name = message.GetBindName();
    if (slot == kSlotNamed) {
        mGame.mBinds.mBindNames[0] = record.name;
    }
    // Slot 3 gives bit 8: a mask of 2 becomes 10 when flag B is set, and goes back to 2 when it is
    // 0. Other slots keep their bits.
    const uint32_t bit = 1u << slot;
    mGame.mBinds.mBindMask =
        message.GetFlagB() != 0 ? (mGame.mBinds.mBindMask | bit) : (mGame.mBinds.mBindMask & ~bit);
    // Record, name and mask are all written before this refresh, so the HUD can read the new
    // state.
    if (mGame.mHud != nullptr) {
        mGame.mHud->player->RefreshEscapeBinds();
    }
    // The record-only slot stops here: it is stored and refreshed, but brings no event, sound or
    // chat line.
    if (slot != kSlotRecordOnly) {
        mGame.Binds().ApplyBind(message, mGame.GetPlayerAvatar());
    }
}

// Carries out the message's action once the record is stored. Flag A decides whether the player is
// told; events and map marks do not depend on it. A chat key chosen in the switch is printed once
// at the end, and an early return prints none.
void KorvaneGameBinds::ApplyBind(const BindPlayerMessage& message, GameObject* avatar) {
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
                mGame.ShowHUDMessage("@PlayerBound");
                if (mGame.mHost != nullptr) {
                    mGame.mHost->PlaySound("spawn07.wav");
                }
                chat = "@BindBound";
            }
            // Posted even for a silent bind, as is the experience event after it, which differs
            // only between the mobile spawn slot and all others.
            avatar->PostEvent(kEventBound, 0, 0);
            if (mGame.mClientObjects != nullptr) {
                mGame.mClientObjects->SoldierKitOf(*avatar).RaiseExperienceEvent(
                    slot == kSlotMobileSpawn ? "xpe_bind_ams" : "xpe_bind_facility");
            }
            break;
        case BindPlayerMessage::kUnbound:
            if (avatar == nullptr || !show) {
                return;
            }
            mGame.ShowHUDMessage("@PlayerUnbound");
            chat = "@BindUnbound";
            break;
        case BindPlayerMessage::kKicked:
            if (avatar == nullptr || mGame.mPlayerObject == nullptr) {
                return;
            }
            // The event goes out whether or not the kick is shown; only the chat line depends on
            // the flag.
            mGame.mPlayerObject->PostEvent(kEventBound, 0, 0);
            chat = show ? "@BindKicked" : nullptr;
            break;
        case BindPlayerMessage::kAvailable:
            // This slot just stores its name for later and prints nothing, even with the show flag
            // set; the unavailable case below clears the name again.
            if (slot == kSlotAvailableName) {
                mBindNames[1] = message.GetBindName();
            } else if (show) {
                chat = "@BindAvailable";
            }
            if (mGame.mHud != nullptr) {
                mGame.mHud->map->RefreshBindMarks();
            }
            break;
        case BindPlayerMessage::kUnavailable:
            if (slot == kSlotAvailableName) {
                mBindNames[1].clear();
            } else if (show) {
                chat = "@BindUnavailable";
            }
            if (mGame.mHud != nullptr) {
                mGame.mHud->map->RefreshBindMarks();
            }
            break;
        default:
            return;
    }
    if (chat != nullptr) {
        mGame.PrintChatLine(chat);
    }
}

// --- buildings changing hands ----------------------------------------------------------------

void GameMessageReceiver::OnReceive(const SetEmpireMessage& message) {
    using namespace FILE_LOCAL;
    // Tested while still unsigned, so a huge value is dropped here instead of turning into a
    // negative empire in the cast below.
    if (message.mEmpire > static_cast<uint32_t>(GameObject::kNeutralEmpire)) {
        KorvaneGame::LogError("Empire", "Empire %u for object %u dropped: empires run 0 to 3",
                              message.mEmpire, static_cast<unsigned>(message.mObjectGuid));
        return;
    }
    const auto empire = static_cast<int32_t>(message.mEmpire);
    GameObject* object = mGame.FindObjectByGuid(message.mObjectGuid);
    // A repeated message for the same empire ends here, so a building is not announced twice. An
    // object unknown to the client host is left unchanged as well.
    if (object == nullptr || object->GetEmpire() == empire ||
        (mGame.mClientObjects != nullptr && !mGame.mClientObjects->HasClientObject(*object))) {
        return;
    }
    // The empire is set before the filter below, so a building that changes silently or during
    // loading still gets its new owner.
    object->SetEmpire(empire);
    // A building's new owner is told unless the map is still loading (the
    // zone's records arrive in bulk then) or its kind changes silently.
    if (object->GetTypeId() != ObjectClassId::Building || mGame.mLoadMapRequest != nullptr ||
        (mGame.mClientObjects != nullptr &&
         mGame.mClientObjects->BuildingOf(*object).GetBuildingInfoKind() == kInfoKindSilent)) {
        return;
    }
    mGame.Binds().AnnounceBuildingEmpire(*object, empire);
}

// Expects a building whose empire has already been set; it casts without a test of its own. Notice
// and chat line go to every player, while music is limited to a facility near one who has an
// empire.
void KorvaneGameBinds::AnnounceBuildingEmpire(GameObject& building, int32_t empire) {
    using namespace FILE_LOCAL;
    // Without a client host the class name stands in for the label, so notice and chat line still
    // name something.
    const std::string label = mGame.mClientObjects != nullptr
                                  ? mGame.mClientObjects->GetBuildingLabel(building, mGame.mZone)
                                  : std::string(building.GetClassName().c_str());
    if (mGame.mHud != nullptr) {
        mGame.mHud->notices->ShowBuildingEmpireChange(label, empire);
    }
    mGame.PrintChatLine(empire == GameObject::kNeutralEmpire
                            ? KorvaneGame::KeyWithArguments("@BuildingNeutralized", {label})
                            : KorvaneGame::KeyWithArguments("@BuildingEmpireChange",
                                                            {label, EmpireNameKey(empire)}));

    auto& facility = static_cast<Building&>(building);
    if (mGame.mPlayerObject == nullptr ||
        mGame.mPlayerObject->GetEmpire() == GameObject::kNeutralEmpire || !facility.IsFacility() ||
        mGame.mSound.music == nullptr) {
        return;
    }
    // The facility the player stands in, or one whose radius he is inside
    // and that lies nearer than the one he stands in (radii may overlap).
    const Vector3d& at = mGame.mPlayerObject->GetPosition();
    const float distance = std::sqrt(HorizontalDistanceSquared(at, building.GetPosition()));
    // With a radius of 300 and the player 200 away, the building counts if he is in no facility or
    // 250 from his current one, but not if that one is 150 away. Heights play no part in these
    // distances.
    const bool here = mGame.mCurrentFacility == &building ||
                      (distance < facility.GetSoiRadius() &&
                       (mGame.mCurrentFacility == nullptr ||
                        distance < std::sqrt(HorizontalDistanceSquared(
                                       at, mGame.mCurrentFacility->GetPosition()))));
    if (here) {
        // 1 is passed when the player's own empire took the facility, 2 when another did or when
        // it turned neutral.
        mGame.mSound.music->PlayEventMusic(empire == mGame.mPlayerObject->GetEmpire() ? 1 : 2);
    }
}

// --- drop pods and the warp queue ------------------------------------------------------------

void GameMessageReceiver::OnReceive(const DroppodLaunchResponseMessage& message) {
    using namespace FILE_LOCAL;
    // Read once, before anything can close the queue. True also proves that the HUD exists, which
    // the two CloseWarpQueue calls below rely on.
    const bool queueOpen = mGame.mHud != nullptr && mGame.mHud->map->IsWarpQueueOpen();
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
            // With an open queue, a zone that goes down cancels the wait, so the text differs and
            // the queue is closed at the end. A locked zone works the same way.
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
        // The two queue responses are not errors: they update or close the queue and return before
        // the error call and chat line.
        case kQueued:
            if (mGame.mHud != nullptr) {
                mGame.mHud->map->UpdateWarpQueue(GetZoneLabelKey(message.mZoneId),
                                                 message.mQueueValue1, message.mQueueValue2);
            }
            return;
        case kQueueLeft:
            if (queueOpen) {
                mGame.mHud->map->CloseWarpQueue();
            }
            return;
        default:
            return;
    }
    if (mGame.mHud != nullptr) {
        mGame.mHud->map->OnDropPodError(message.mResponse);
    }
    mGame.PrintChatLine(chat);
    // Closed last, after the map has received the error and the chat line is out.
    if (closeQueue) {
        mGame.mHud->map->CloseWarpQueue();
    }
}

// --- orbital shuttles ---------------------------------------------------------------------

void GameMessageReceiver::OnReceive(const OrbitalShuttleTimeMsg& message) {
    if (mGame.mClientObjects == nullptr) {
        return;
    }
    const auto state = static_cast<int32_t>(message.mShuttleState);
    // Starting equal to the new state means that no change is reported below when the first
    // entry's shuttle is not found.
    int32_t previous = state;
    GameObject* firstShuttle = nullptr;
    GameObject* firstPad = nullptr;
    for (size_t i = 0; i < message.mEntries.size(); ++i) {
        const OrbitalShuttleTimeMsg::Entry& entry = message.mEntries[i];
        GameObject* pad = mGame.FindObjectByGuid(entry.padGuid);
        GameObject* shuttle = mGame.FindObjectByGuid(entry.shuttleGuid);
        if (pad != nullptr) {
            // The offset comes in tenths, so 25 becomes 2.5. Pads are numbered from 1 by their
            // place in the list, and an entry whose shuttle is missing still sets its pad.
            mGame.mClientObjects->BuildingOf(*pad).SetShuttlePad(
                static_cast<float>(entry.offset) * 0.1f, static_cast<int32_t>(i) + 1);
        }
        if (shuttle == nullptr) {
            continue;
        }
        // Times and the state comparison come from the first entry alone. Its old state must be
        // read before SetShuttleState overwrites it below.
        if (i == 0) {
            firstShuttle = shuttle;
            firstPad = pad;
            previous = mGame.mClientObjects->GetShuttleState(*shuttle);
            // Milliseconds become seconds; the first time gains one before scaling, so 59999
            // becomes 60.0.
            mGame.mClientObjects->SetShuttleTimes(*shuttle,
                                                  static_cast<float>(message.mTime1 + 1) * 0.001f,
                                                  static_cast<float>(message.mTime2) * 0.001f);
        }
        mGame.mClientObjects->SetShuttleState(*shuttle, state);
    }
    // The countdown is handed over once per session; the shuttles keep it.
    if (!mGame.mStateBits.Test(KorvaneGame::kBitShuttleTimes) && firstShuttle != nullptr &&
        firstPad != nullptr) {
        if (message.mTime3 > 0) {
            mGame.mClientObjects->StartShuttleCountdown(
                *firstShuttle, *firstPad, static_cast<float>(message.mTime3) * 0.001f);
        }
        // Set even when the third time is 0, so no later message starts a countdown while the bit
        // stands. If the first pad or shuttle was missing, the bit stays clear and the next
        // message tries again.
        mGame.mStateBits.Set(KorvaneGame::kBitShuttleTimes, true);
    }
    // States 1 to 4 map to four consecutive codes: state 3 sends the first code plus 2. Other
    // states change the shuttles without a broadcast.
    if (state != previous && state >= 1 && state <= 4 && mGame.mObjectManager != nullptr) {
        mGame.mObjectManager->BroadcastCode(KorvaneGame::kCodeShuttleStateFirst +
                                            static_cast<uint32_t>(state - 1));
    }
}

// --- favourites, link-dead drivers, free fall, oxygen, vehicle power -----------------------

void GameMessageReceiver::OnFavoritesResponse(const FavoritesResponse& message) {
    GameObject* avatar = mGame.FindObjectByGuid(static_cast<uint16_t>(message.GetAvatarGuid()));
    if (avatar == nullptr || !avatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    switch (message.GetFavoriteType()) {
        case 0:
            // For type 0 only result 1 opens a dialog, with action 0 for loading and 1 for saving.
            // Type 1 is valid but shows nothing; any other type is logged.
            if (message.GetResult() == 1 && mGame.mHost != nullptr && message.GetAction() <= 1) {
                mGame.mHost->ShowOKDialog(message.GetAction() == 0
                                              ? "@LoadInventoryFavoriteIncomplete"
                                              : "@SaveInventoryFavoriteIncomplete");
            }
            break;
        case 1:
            break;
        default:
            KorvaneGame::LogError(
                "Favorites", "Received an invalid favorites type in a FavoritesResponse message");
            break;
    }
}

// Keeps the set of link-dead drivers up to date and warns the player if the message concerns his
// seat. It needs the HUD from the start, so without one the set is not updated either.
void GameMessageReceiver::OnLinkDeadAwareness(const LinkDeadAwarenessMsg& message) {
    using namespace FILE_LOCAL;
    GameObject* avatar = mGame.GetPlayerAvatar();
    GameObject* vehicle = mGame.FindObjectByGuid(message.GetVehicleGuid());
    if (avatar == nullptr || avatar->GetGuid() != message.GetPlayerGuid() || vehicle == nullptr ||
        !vehicle->IsKindOf(ObjectClassId::Vehicle) || mGame.mHud == nullptr) {
        return;
    }
    const uint32_t kind = message.GetEvent();
    // The vehicle's driver is link-dead, or back in control (a driver who
    // only may be link-dead keeps his name as it is).
    if (const auto* driven = As<const Vehicle>(vehicle)) {
        if (const GameObject* driver = driven->GetDriver()) {
            if (kind == kDriverIsLinkDead || kind == kHasParentIs || kind == kParentIs) {
                // Keyed by the guid of whoever drives now; a vehicle without a driver changes
                // nothing. Inserting a guid twice has no effect.
                mGame.mBinds.mLinkDeadDrivers.insert(driver->GetGuid());
            } else if (kind == kParentBackInControl) {
                mGame.mBinds.mLinkDeadDrivers.erase(driver->GetGuid());
            }
        }
    }
    const bool aircraft = vehicle->IsKindOf(ObjectClassId::FlightVehicle);
    const std::string vehicleClass = vehicle->GetClassName().c_str();
    // Looks up the text for this kind, which may differ for aircraft; a null key shows nothing.
    auto show = [&]() {
        if (const char* key = LinkDeadAwarenessMsg::EventText(kind, aircraft)) {
            mGame.mHud->vehicle->ShowVehicleNotice(key, vehicleClass);
        }
    };
    // These kinds are shown wherever the player sits, so they return before the seat tests.
    if (kind == kVehicleLanding || kind == kParentBackInControl || kind == kVehicleBadPosition) {
        show();
        return;
    }
    GameObject* seat = avatar->GetParent();
    // The player sits in the vehicle itself. If another vehicle carries it, only kinds 2 and 3 are
    // shown, otherwise only 0 and 1, so one event sent in several forms gives one notice.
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

// True from a definite link-dead message until the back-in-control message for the same driver;
// one that only says he may be link-dead does not count.
bool KorvaneGameBinds::IsLinkDead(const GameObject& avatar) const {
    return mLinkDeadDrivers.count(avatar.GetGuid()) != 0;
}

void GameMessageReceiver::OnReceive(const DroppodFreefallingMessage& message) {
    GameObject* pod = mGame.FindObjectByGuid(message.mObjectGuid);
    // Only a flight vehicle can start a free fall here; a guid that names anything else is
    // ignored.
    if (IsOfClass(pod, ObjectClassId::FlightVehicle) && mGame.mClientObjects != nullptr) {
        mGame.mClientObjects->VehicleOf(*pod).StartFreeFall(message);
    }
}

void GameMessageReceiver::OnReceive(const DeployableObjectsInfoMessage& message) {
    // The overhead map's deployable icons have one keeper: the list only
    // adds to and takes from it.
    for (const DeployableObjectsInfoMessage::Entry& entry : message.GetEntries()) {
        // The add flag belongs to the whole message, so its entries are either all added or all
        // removed. Removal needs just guid and kind.
        if (message.mAdd != 0) {
            mGame.DeployFeedback().AddDeployableIcon(entry.guid, entry.position[0],
                                                     entry.position[1], entry.kind, entry.owner);
        } else {
            mGame.DeployFeedback().RemoveDeployableIcon(entry.guid, entry.kind);
        }
    }
}

void GameMessageReceiver::OnReceive(const OxygenStateMessage& message) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetGuid() != message.mAvatarGuid ||
        mGame.mClientObjects == nullptr) {
        return;
    }
    // The avatar's level is set first and does not depend on the vehicle part below.
    mGame.mClientObjects->ObjectOf(*avatar).SetOxygen(message.GetAvatarLevel(),
                                                      message.mAvatarActive != 0);
    GameObject* vehicle = avatar->GetParent();
    // The vehicle's level counts only while the player still sits in the vehicle named; after he
    // has left or changed vehicles it is dropped.
    if (message.mHasVehicle != 0 && vehicle != nullptr &&
        vehicle->GetGuid() == message.mVehicleGuid) {
        mGame.mClientObjects->ObjectOf(*vehicle).SetOxygen(message.GetVehicleLevel(),
                                                           message.mVehicleActive != 0);
    }
}

void GameMessageReceiver::OnReceive(const OffshoreVehicleMessage& message) {
    GameObject* avatar = mGame.GetPlayerAvatar();
    if (avatar == nullptr || avatar->GetGuid() != message.mAvatarGuid) {
        return;
    }
    GameObject* vehicle = avatar->GetParent();
    // The guid must match the avatar's current parent, so a message that arrives after he got out
    // changes nothing.
    if (vehicle == nullptr || vehicle->GetGuid() != message.mVehicleGuid ||
        !vehicle->IsKindOf(ObjectClassId::Vehicle)) {
        return;
    }
    static_cast<Vehicle*>(vehicle)->SetPowerState(static_cast<int32_t>(message.mOffshoreState));
    // State 0 is the return to normal power and the only one announced here; other states are just
    // passed to the vehicle.
    if (message.mOffshoreState == 0) {
        mGame.PrintChatLine("@VehiclePowerNormal");
    }
}
