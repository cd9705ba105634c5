/*
 * Decides who may use a battle frame terminal, which frames it accepts and what it can rearm.
 * PostCreate asks for the map-loaded notice, and OnMapLoaded then looks for a creation pad;
 * whether one is held switches GetUseAction between users on foot and frame drivers. The aggregate
 * owner, set from outside, steers the pad search and the auxiliary state flag, so it has to be set
 * before map load and SetParent to count there.
 */
#include "knobjects/shared/terminals/BFMTerminal.h"

#include "core/diagnostics/Log.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/TerminalProperties.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

BFMTerminal::~BFMTerminal() {
    // Both pointers are cleared by hand because their destructors do not end the deletion
    // subscriptions.
    mAggregateOwner.Set(nullptr);
    mCreationPad.Set(nullptr);
}

bool BFMTerminal::PostCreate() {
    const bool created = Terminal::PostCreate();
    WatchMapLoaded();
    return created;
}

void BFMTerminal::OnMapLoaded() {
    // A terminal with an owner searches for a pad only when its root is a flight vehicle; one
    // without an owner searches whatever its root is.
    if (mAggregateOwner.Get() == nullptr || GetRootParent()->IsKindOf(FlightVehicle::kTypeId)) {
        mCreationPad.Set(
            FindCreationPad(kCreationPadRadius, LogLevel::Debug, "BFMPurchaseTerminal"));
    }
}

bool BFMTerminal::SetParent(GameObject* parent, uint32_t slot) {
    const bool placed = Terminal::SetParent(parent, slot);
    if (placed && parent != nullptr && mAggregateOwner.Get() != nullptr) {
        AssignFlag(kFlagAuxState, true);
    }
    return placed;
}

bool BFMTerminal::IsDamageableSelf() const {
    return mAggregateOwner.Get() == nullptr && Terminal::IsDamageableSelf();
}

uint32_t BFMTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr) {
        return 0;
    }
    GameObject* parent = user->GetParent();
    // With a pad the user must have no parent; without one the user must sit in the driver seat of
    // a frame.
    if (mCreationPad.Get() != nullptr) {
        if (parent != nullptr) {
            return 0;
        }
    } else if (parent == nullptr || !parent->IsKindOf(FrameVehicle::kTypeId) ||
               !static_cast<Vehicle*>(parent)->IsChildInDriverSeat(user)) {
        return 0;
    }
    if (!IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    if (base != 0) {
        return base;
    }
    return CarriedBallAction(user, 28, {BallProperties::kCarrierCanPilotBfm});
}

uint32_t BFMTerminal::CheckUser(GameObject* user) const {
    const uint32_t base = Terminal::CheckUser(user);
    if (base != 0 || !user->IsKindOf(FrameVehicle::kTypeId)) {
        return base;
    }
    auto* frame = static_cast<FrameVehicle*>(user);
    GameObject* root = const_cast<BFMTerminal*>(this)->GetRootParent();
    // A frame passes on the first of three grounds: privileged at a neutral root, purchasable by
    // the root's empire, or allowed to its avatar driver. Otherwise the answer is 12.
    if (frame->TestFlag(kFlagPrivileged) && root->GetEmpire() == kNeutralEmpire) {
        return 0;
    }
    const int32_t empire = root->GetEmpire();
    if (empire >= 0 && empire <= 2 && frame->IsPurchasableByEmpire(empire)) {
        return 0;
    }
    GameObject* driver = frame->GetDriver();
    if (driver != nullptr && driver->IsKindOf(Avatar::kTypeId) &&
        static_cast<Avatar*>(driver)->IsItemAllowedForEmpire(frame, true)) {
        return 0;
    }
    return 12;
}

bool BFMTerminal::CanServe(GameObject* object) const {
    if (object == nullptr || !object->IsKindOf(FrameVehicle::kTypeId) ||
        !static_cast<Vehicle*>(object)->HasTrunk()) {
        return false;
    }
    GameObject* root = const_cast<BFMTerminal*>(this)->GetRootParent();
    // In a building the terminal needs an aggregate owner, and the building must be a facility or
    // a service type. On a flight vehicle the object must share the root's empire instead.
    if (root->IsKindOf(Building::kTypeId)) {
        if (mAggregateOwner.Get() == nullptr) {
            return false;
        }
        const auto* building = static_cast<const Building*>(root);
        const int32_t type = building->GetBuildingType();
        if (!building->IsFacility() && !IsServiceBuildingType(type)) {
            return false;
        }
        return CanRearmFrameVehicles();
    }
    if (root->IsKindOf(FlightVehicle::kTypeId)) {
        return CanRearmFrameVehicles() && object->GetEmpire() == root->GetEmpire();
    }
    return false;
}
