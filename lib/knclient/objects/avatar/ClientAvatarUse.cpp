// Leaving seats and buildings, the training selection of a training
// building's seat, and asking for the training zone.
#include "core/diagnostics/Log.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameActions.h"
#include "knclient/game/parts/KorvaneGameMounting.h"
#include "knclient/game/parts/KorvaneGameStateReports.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/flight/FlightStates.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectState.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knshare/zones/ZoneTable.h"

namespace {
namespace FILE_LOCAL {

// Turns a soldier's wish to use, leave or take something into a server message, or carries it out
// here when the session's offline bit is set. UseTarget sorts the request: a use with an item goes
// out as one message, while a bare use branches on the kind of object. Two records outlive the
// call: mCurrentAction with its state bits for a tool's timed use, undone by CancelCurrentAction,
// and mPendingAction for a terminal use, given up through SendPendingActionCancel. RequestDismount
// stands apart and keeps repeats quiet with the busy flag and the mark kUseAction.
constexpr int32_t kUseAction = 33;

// The state bit that lets a tool's timed use go on.
constexpr uint32_t kBitItemUseAllowed = 84;
// The kinds of the timed action a tool starts.
constexpr int32_t kActionHack = 1;
constexpr int32_t kActionRepair = 2;
// The value a plain terminal use's cancel carries.
constexpr int32_t kPlainUseValue = 0;
// The value of a use that carries nothing.
constexpr uint32_t kNoValue = static_cast<uint32_t>(-1);

// The tools whose use on a target is a timed interaction.
bool ActsOnTarget(const GameObject& item) {
    return item.IsKindOf(ObjectClassId::NanoDispenser) ||
           item.IsKindOf(ObjectClassId::RemoteElectronicsKit);
}

// Fills and sends one use message. A use without an item carries item guid 0, and without a
// session nothing is sent, so callers may pass the result of WorldSession() unchecked.
void SendUse(KorvaneComm* comm, uint16_t user, const GameObject* item, const GameObject& object,
             uint32_t value, bool flag) {
    if (comm == nullptr) {
        return;
    }
    UseItemMessage message;
    message.mUserGuid = user;
    message.mItemGuid = item != nullptr ? item->GetGuid() : 0;
    message.mGuid3 = object.GetGuid();
    message.mValue1 = object.GetTypeId();
    message.mValue2 = value;
    message.mFlag = flag ? 1 : 0;
    comm->SendUseItem(message);
}

constexpr uint32_t kHolsterCount = 6;

// The first holster that exists, is empty and fits the item; a back holster
// takes a two-holster item only with its partner free, and nothing beside
// a two-holster item.
bool FindFreeHolster(const Avatar& avatar, const InventoryObject& item, uint32_t& slot) {
    // Lower indices win. When no holster fits, slot keeps the caller's value, so it may be read
    // only after a true result.
    for (uint32_t i = 0; i < kHolsterCount; ++i) {
        if (!avatar.HasHolster(i) || avatar.GetSlotObject(i) != nullptr || !item.FitsHolster(i)) {
            continue;
        }
        // Holsters 2 and 3 are the back pair, and each is the other's partner.
        const bool back = i == 2 || i == 3;
        if (back) {
            // Example: at i = 2 with slot 3 empty, a two-holster item fits if the avatar has both
            // back holsters. With a one-holster item in slot 3 it is turned down here, and i = 3
            // is then skipped as occupied. A one-holster item would fit at 2 in both cases.
            const bool partnerTaken = avatar.GetSlotObject(i == 2 ? 3 : 2) != nullptr;
            const bool fits = partnerTaken
                                  ? !item.UsesTwoBackHolsters() && !avatar.HasTwoHolsterBackItem()
                                  : !item.UsesTwoBackHolsters() || avatar.HasBothBackHolsters();
            if (!fits) {
                continue;
            }
        }
        slot = i;
        return true;
    }
    return false;
}

}  // namespace FILE_LOCAL
}  // namespace

// Puts the item into the soldier's own inventory without a server: a holster first, then the
// inventory grid. False means that the item is no inventory object, found no place or did not
// become the avatar's child.
bool AvatarSeat::TakeItemLocally(GameObject& item) {
    Avatar& avatar = *mSoldier.GetAvatar();
    auto* inventory = As<InventoryObject>(&item);
    if (inventory == nullptr) {
        return false;
    }
    if (auto* weapon = As<Weapon>(&item)) {
        weapon->CreateStandardAmmo(false);
    }
    uint32_t slot = 0;
    if (!FILE_LOCAL::FindFreeHolster(avatar, *inventory, slot)) {
        // The grid search writes its placement into the same slot variable the holster search
        // uses, so AddChild below takes either result as it is.
        const InventoryGrid* grid = avatar.GetInventoryGrid();
        if (grid == nullptr || !grid->FindPlacement(&item, -1, slot)) {
            return false;
        }
    }
    avatar.AddChild(&item, slot);
    // AddChild's outcome is read from the item's parent, so true is returned only if the item
    // really hangs on this avatar.
    return item.GetParent() == &avatar;
}

// True means that a request was made, is still under way or was not needed; false means a refusal,
// each time with a centre message telling the player why. The checks run before anything is sent,
// and the busy mark is set only at the end, so a refused attempt does not block the next one.
bool ClientAvatar::RequestDismount() {
    Avatar& avatar = *GetAvatar();
    if (avatar.TestFlag(GameObject::kFlagBusy)) {
        // The first request is on its way: a repeat asks for nothing more.
        if (mLastRefusedAction == FILE_LOCAL::kUseAction) {
            return true;
        }
        mControls.ShowCenterMessage("@Busy");
        return false;
    }
    GameObject* container = avatar.GetParent();
    // A soldier who sits in no vehicle has nothing to leave, which counts as success.
    if (container == nullptr || !container->IsKindOf(ObjectClassId::Vehicle)) {
        return true;
    }
    auto* vehicle = As<ClientVehicle>(Of(container));
    SessionFace* game = Session();
    // Local mode lets the soldier out wherever the aircraft is.
    const bool local = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    // The flight check needs the client's side of the vehicle, as the flight state is read from
    // there; other vehicles skip both the check and the early report.
    if (!local && container->IsKindOf(ObjectClassId::FlightVehicle) && vehicle != nullptr) {
        if (IsFlyingState(vehicle->GetFlightState())) {
            mControls.ShowCenterMessage("@FlyingCannotDismount");
            return false;
        }
        // The server lets him out where the aircraft stands now: its state
        // goes out at once, not at the next report.
        if (game != nullptr) {
            game->StateReports().OnMovementChanged();
            (void)game->StateReports().ReportPlayerState();
        }
    }
    // The cast rests on the vehicle kind check above. A vehicle that carries an object keeps its
    // occupant, in local mode too.
    if (static_cast<const Vehicle*>(container)->GetCarriedObject() != nullptr) {
        mControls.ShowCenterMessage("@OnScoopCannotDismount");
        return false;
    }
    // Leaving before the vehicle's terrain checks are armed: the ground
    // under it is judged now, so the server hears of a forbidden one.
    if (vehicle != nullptr) {
        vehicle->CheckSurfaceBeforeDismount();
    }
    if (local) {
        game->Mounting().DismountVehicle(avatar.GetGuid(), false);
    } else if (KorvaneComm* comm = mControls.WorldSession()) {
        comm->SendDismountVehicle(avatar.GetGuid(), 0, 0);
    }
    // This mark is what the busy check at the top looks for: a repeat while the soldier is busy
    // returns true in silence, whereas being busy with something else shows "@Busy".
    mLastRefusedAction = FILE_LOCAL::kUseAction;
    SetBusyTime(0.5f);
    return true;
}

// The item decides the path, not usingItem, which only travels as the message's flag.
void ClientAvatar::UseTarget(GameObject* object, bool usingItem, GameObject* item) {
    using namespace FILE_LOCAL;
    if (object == nullptr) {
        return;
    }
    // A vehicle is used through its seats, slots and trunk.
    if (item == nullptr && object->IsKindOf(ObjectClassId::Vehicle)) {
        (void)UseObject(object);
        return;
    }
    Avatar& avatar = *GetAvatar();
    if (item != nullptr) {
        // The value stays 4294967295, the unsigned form of -1, unless a tool's choice replaces it:
        // choice 2 sends 2, choice -1 leaves it.
        uint32_t value = kNoValue;
        if (ActsOnTarget(*item)) {
            // A tool use already running swallows the new one before any notification or message.
            // Both the avatar's state list and the local bit are asked, since the bit is set here
            // at once and the state is not.
            if (avatar.GetStates().FindState(GameObjectState::kHacking) != nullptr ||
                mStateBits.Test(kBitHacking)) {
                return;
            }
            // Without the permission bit no timed action starts and leftovers of an earlier one
            // are cleared, but the use message still goes out below.
            if (!mStateBits.Test(kBitItemUseAllowed)) {
                avatar.GetStates().RemoveState(GameObjectState::kHacking);
                mStateBits.Clear(kBitHacking);
                mStateBits.Clear(kBitInteraction);
                mStateBits.Clear(kControlHalt);
                mStateBits.Clear(kControlOrientationHold);
            } else {
                mStateBits.Set(kBitInteraction);
                mStateBits.Set(kBitHacking);
                // The timed action runs until the server's result or cancel.
                mCurrentAction.target = object;
                mCurrentAction.active = true;
                mCurrentAction.kind = item->IsKindOf(ObjectClassId::RemoteElectronicsKit)
                                          ? kActionHack
                                          : kActionRepair;
                mCurrentAction.start = NowMilliseconds();
                mCurrentAction.end = 0;
            }
            // The choice made in the tool's window goes with this one use.
            if (auto* tool = As<ClientWeapon>(Of(item))) {
                if (tool->GetToolChoice() >= 0) {
                    value = static_cast<uint32_t>(tool->GetToolChoice());
                }
                // Resetting to -1 keeps the next use from sending this choice again.
                tool->SetToolChoice(-1);
            }
        }
        avatar.NotifyUsedObject(object);
        SendUse(mControls.WorldSession(), avatar.GetGuid(), item, *object, value, usingItem);
        return;
    }
    avatar.NotifyUsedObject(object);
    KorvaneComm* comm = mControls.WorldSession();
    const uint16_t user = avatar.GetGuid();
    SessionFace* game = Session();
    // Without a server the use is answered here.
    const bool local = game != nullptr && game->TestStateBit(SessionFace::kBitOffline);
    if (object->IsKindOf(ObjectClassId::ZureReceptacle) ||
        object->IsKindOf(ObjectClassId::ZureCradle) || object->IsKindOf(ObjectClassId::Monolith) ||
        object->IsKindOf(ObjectClassId::MonolithUnit)) {
        // These kinds go to the server even in local mode; the one condition is that the user
        // himself is not destroyed.
        if (!avatar.IsDestroyed()) {
            SendUse(comm, user, nullptr, *object, kNoValue, false);
        }
    } else if (object->IsKindOf(ObjectClassId::InventoryObject)) {
        if (!object->CanBePickedUp()) {
            return;
        }
        if (local) {
            (void)mSeat.TakeItemLocally(*object);
        } else if (comm != nullptr) {
            comm->SendPickupItem(object->GetGuid(), user, 0, 0);
        }
    } else if (object->IsKindOf(ObjectClassId::Terminal)) {
        if (local) {
            mSeat.UseTerminalLocally(*object);
            return;
        }
        // The terminal's screen opens with the server's answer; until it
        // ends the use, the use may be given up.
        mSeat.SetPendingAction(*object, kPlainUseValue);
        // The message carries kNoValue, while the cancel recorded just before would carry 0: the
        // two values are separate.
        SendUse(comm, user, nullptr, *object, kNoValue, false);
    } else if (object->IsKindOf(ObjectClassId::Avatar) && object != &avatar) {
        // A living soldier may get the menu of actions on him; a fallen
        // one is looted.
        if (!object->IsDestroyed()) {
            UseAvatar(*object);
        } else if (local) {
            (void)game->Actions().OpenObjectView(user, 0, object->GetGuid());
        } else {
            SendUse(comm, user, nullptr, *object, kNoValue, false);
        }
    }
}

void ClientAvatar::UseAvatar(GameObject& other) {
    const Avatar& avatar = *GetAvatar();
    // Opens the menu only for the local player and only on another living soldier of the same
    // empire; in every other case nothing happens.
    if (!IsLocalPlayer() || &other == &avatar || !other.IsKindOf(ObjectClassId::Avatar) ||
        other.IsDestroyed() || other.GetEmpire() != avatar.GetEmpire()) {
        return;
    }
    SessionFace* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->windows->OpenUseScreen(*GetAvatar(), other);
    }
}

void AvatarSeat::UseTerminalLocally(GameObject& terminal) {
    SessionFace* game = mSoldier.Session();
    if (game == nullptr) {
        return;
    }
    // Other terminals than spawn terminals open their object view directly, in place of the
    // server's answer.
    if (!terminal.IsKindOf(ObjectClassId::SpawnTerminal)) {
        (void)game->Actions().OpenObjectView(mSoldier.GetAvatar()->GetGuid(), 0, terminal.GetGuid());
        return;
    }
    // A bind terminal binds at once.
    if (const GameHud* hud = game->GetHud()) {
        hud->map->RefreshBindMarks();
        hud->chat->PrintChatLocalized("@BindBound", {});
    }
    if (KorvaneGameHost* host = game->GetGameHost()) {
        host->PlaySound("spawn07.wav");
    }
}

void ClientAvatar::RequestTrainingZone(int32_t zone) {
    Avatar& avatar = *GetAvatar();
    // An avatar with the privileged flag may ask only for the sanctuary zone of its own empire;
    // any other zone is logged and dropped before a message is built.
    if (avatar.TestFlag(GameObject::kFlagPrivileged) &&
        zone != GetSanctuaryZone(avatar.GetEmpire())) {
        klog::Error("ClientAvatar", "OnRequestTrainingZone",
                    "Avatar requested the training zone while black ops");
        return;
    }
    if (KorvaneComm* comm = mControls.WorldSession()) {
        TrainingZoneMessage message(0, static_cast<uint32_t>(zone));
        (void)comm->SendNetMessage(message, true);
    }
}

void ClientAvatar::SetInTrainingZone(bool on) {
    GetAvatar()->SetTraining(on);
}

// Picks the building by distance, not by the avatar's parent, and changes nothing locally: the
// server gets both guids. With no building within kLeaveBuildingRange nothing is sent.
void ClientAvatar::LeaveNearestBuilding() {
    Avatar& avatar = *GetAvatar();
    GameObjectManager* objects = avatar.GetManager();
    GameObject* building =
        objects != nullptr ? objects->FindNearestObject(
                                 avatar.GetPosition(), ObjectClassId::Building, kLeaveBuildingRange)
                           : nullptr;
    if (building == nullptr) {
        return;
    }
    if (KorvaneComm* comm = mControls.WorldSession()) {
        comm->SendDismountBuilding(avatar.GetGuid(), building->GetGuid());
    }
}

void AvatarSeat::OfferTrainingSelect(GameObject* newParent) {
    // The order matters: the null and kind tests must pass before the cast to Building.
    if (!mSoldier.IsLocalPlayer() || newParent == nullptr ||
        !newParent->IsKindOf(ObjectClassId::Building) ||
        static_cast<Building*>(newParent)->GetBuildingType() !=
            ClientAvatar::kVirtualTrainingBuilding) {
        return;
    }
    SessionFace* game = mSoldier.Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        hud->windows->ShowTrainingSelect(true);
    }
}

// Takes back what UseTarget set up for a tool and resets the action record to its defaults. It
// sends nothing, so it tells the server of no cancel.
void ClientAvatar::CancelCurrentAction() {
    GetAvatar()->GetStates().RemoveState(GameObjectState::kHacking);
    mStateBits.Clear(kBitHacking);
    mStateBits.Clear(kBitInteraction);
    mStateBits.Clear(kControlHalt);
    mStateBits.Clear(kControlOrientationHold);
    mCurrentAction = ClientAvatarAction();
}

// Asks the avatar's state list, not kBitHacking, so it can still be false just after UseTarget has
// set the bit.
bool AvatarSeat::IsHacking() const {
    return mSoldier.GetAvatar()->GetStates().Has(GameObjectState::kHacking);
}

// Holds one use at a time: a newer one overwrites the older. The guid is kept instead of the
// object, which is looked up again on cancel.
void AvatarSeat::SetPendingAction(const GameObject& object, int32_t value) {
    mSoldier.mPendingAction.objectGuid = object.GetGuid();
    mSoldier.mPendingAction.pending = true;
    mSoldier.mPendingAction.value = value;
}

int32_t ClientAvatar::GetPendingActionIndex() const {
    // The pending flag has to be asked first, because a plain terminal use has the value 0 and the
    // number alone would not show whether a use is open.
    return mPendingAction.pending ? mPendingAction.value : kNoPendingAction;
}

// Gives up the open use and returns its object. Null means either that nothing was pending or that
// the object can no longer be found; in the second case the cancel has still been sent if there is
// a session.
GameObject* ClientAvatar::SendPendingActionCancel() {
    if (!mPendingAction.pending) {
        return nullptr;
    }
    // The copy is taken before the record is cleared, as the message and the lookup below still
    // need its value and guid.
    const PendingObjectAction pending = mPendingAction;
    ClearPendingAction();
    if (KorvaneComm* comm = mControls.WorldSession()) {
        comm->SendActionCancel(static_cast<uint32_t>(pending.value), mGameObject->GetGuid(),
                               pending.objectGuid);
    }
    GameObjectManager* objects = mGameObject->GetManager();
    GameObject* object = objects != nullptr ? objects->GetObject(pending.objectGuid) : nullptr;
    // A medical terminal stops its use with the soldier's.
    if (object != nullptr && object->IsKindOf(ObjectClassId::MedicalTerminal)) {
        if (auto* terminal = As<ClientTerminal>(Of(object))) {
            terminal->SetInUse(false);
        }
    }
    return object;
}
