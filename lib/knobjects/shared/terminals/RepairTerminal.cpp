/*
 * Decides what a repair terminal serves, and lets it stand in for the damage of a nearby landing
 * pad. CanServe combines two questions: whether the parent permits the vehicle, and whether the
 * terminal can repair that kind. The pad link is made after map load and undone in the destructor.
 */
#include "knobjects/shared/terminals/RepairTerminal.h"

#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/buildings/pads/VehicleLandingPad.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/terminals/TerminalProperties.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

RepairTerminal::~RepairTerminal() {
    // The pad must not answer through a terminal that is gone.
    if (MapObject* pad = mLandingPad.Get()) {
        // The pad is released just when it still points here, so a terminal that has since become
        // its proxy keeps the role.
        if (pad->GetDamageableProxy() == this) {
            pad->SetDamageableProxy(nullptr);
        }
    }
    mLandingPad.Set(nullptr);
    mAggregateRearmTerminal.Set(nullptr);
    mAggregateBFMTerminal.Set(nullptr);
    mAggregateRechargeTerminal.Set(nullptr);
}

bool RepairTerminal::PostCreate() {
    const bool created = Terminal::PostCreate();
    WatchMapLoaded();
    return created;
}

void RepairTerminal::OnMapLoaded() {
    // A terminal that does not stream auxiliary state never takes over a pad.
    if (!TestFlag(kFlagAuxState) || GetManager() == nullptr) {
        return;
    }
    GameObject* pad = GetManager()->FindNearestObject(GetPosition(), VehicleLandingPad::kTypeId,
                                                      kLandingPadRadius);
    if (pad != nullptr) {
        auto* landingPad = static_cast<MapObject*>(pad);
        // Both directions are recorded: the pad finds its proxy, and the terminal remembers the
        // pad so that the destructor can undo the link.
        landingPad->SetDamageableProxy(this);
        mLandingPad.Set(landingPad);
    }
}

uint32_t RepairTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !CanServe(user->GetRootParent()) || !IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    // Considered when the base answer is 0, so any other base answer comes before the wrong-empire
    // prompt 29.
    if (base == 0 && user->IsKindOf(Avatar::kTypeId)) {
        GameObject* parent = user->GetParent();
        if (parent != nullptr && parent->IsKindOf(FrameVehicle::kTypeId) &&
            !static_cast<const Avatar*>(user)->IsItemAllowedForEmpire(parent, false)) {
            return 29;
        }
    }
    return base;
}

// A terminal without a parent serves no vehicle, and one on a vehicle serves until that vehicle is
// destroyed. In a building the building's type decides, and ancient vehicles face stricter rules.
bool RepairTerminal::ParentAllowsVehicle(const GameObject* vehicle) const {
    GameObject* parent = GetParent();
    if (parent == nullptr) {
        return false;
    }
    if (!parent->IsKindOf(Building::kTypeId)) {
        return parent->IsKindOf(Vehicle::kTypeId) && !parent->IsDestroyed();
    }
    const auto* building = static_cast<const Building*>(parent);
    const bool ancient = vehicle->IsAncientTechnology();
    if (building->IsFacility()) {
        if (!ancient) {
            return building->HasOwnDspBenefit(true);
        }
        // The mask is 16: a module mask of 16 or 48 passes, 32 does not. A hacked main terminal
        // withdraws the service even with the module present.
        return (building->GetModuleMask() & (1u << 4)) != 0 && !building->IsMainTerminalHacked();
    }
    if (IsServiceBuildingType(building->GetBuildingType())) {
        return true;
    }
    // Towers serve ordinary vehicles but no ancient ones; remaining building types serve neither.
    return building->IsTower() && !ancient;
}

bool RepairTerminal::CanRepairKind(const GameObject* vehicle) const {
    const bool flight = vehicle->IsKindOf(FlightVehicle::kTypeId);
    // Ancient technology is tested before the frame kind, so an ancient frame vehicle would be
    // judged as flight or ground.
    if (vehicle->IsAncientTechnology()) {
        return flight ? CanRepairAncientFlightVehicles() : CanRepairAncientGroundVehicles();
    }
    if (vehicle->IsKindOf(FrameVehicle::kTypeId)) {
        return CanRepairFrameVehicles();
    }
    return flight ? CanRepairFlightVehicles() : CanRepairGroundVehicles();
}

bool RepairTerminal::CanServe(GameObject* object) const {
    if (object == nullptr) {
        return false;
    }
    // Soldiers depend on the armour ability alone; the parent's state is not consulted.
    if (object->IsKindOf(Avatar::kTypeId)) {
        return CanRepairAvatarArmor();
    }
    if (!object->IsKindOf(Vehicle::kTypeId)) {
        return false;
    }
    // Property flag 18 skips the parent test entirely, but the vehicle's kind must still match
    // below.
    if (!HasPropertyFlag18() && !ParentAllowsVehicle(object)) {
        return false;
    }
    return CanRepairKind(object);
}
