/*
 * Decides which vehicles a rearm terminal serves and gives the use prompt accordingly. CanServe
 * first checks the vehicle and what carries the terminal, then CanRearmKind matches the vehicle's
 * kind against the terminal's abilities.
 */
#include "knobjects/shared/terminals/RearmTerminal.h"

#include <cstdlib>

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/terminals/TerminalProperties.h"
#include "knobjects/shared/vehicles/FlightVehicle.h"
#include "knobjects/shared/vehicles/FrameVehicle.h"

RearmTerminal::~RearmTerminal() {
    mAggregateOwner.Set(nullptr);
}

uint32_t RearmTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || !CanServe(user->GetRootParent()) || !IsWithinUseRadius(user)) {
        return 0;
    }
    return Terminal::GetUseAction(user);
}

bool RearmTerminal::SetParent(GameObject* parent, uint32_t slot) {
    const bool placed = Terminal::SetParent(parent, slot);
    if (placed && parent != nullptr) {
        // The flag is set for other parents as well as cleared for an aircraft, so moving the
        // terminal updates it; a null parent leaves it alone.
        AssignFlag(kFlagAuxState, !parent->IsKindOf(FlightVehicle::kTypeId));
    }
    return placed;
}

bool RearmTerminal::IsExpansionType(const GameObject* object) {
    StringRef value;
    if (object == nullptr || !object->LookupProperty(InternName("expansion"), value) ||
        value.IsNull()) {
        return false;
    }
    // Read as a decimal number: "1" counts as expansion, while "0" or text without a leading
    // number does not.
    return std::strtol(value.c_str(), nullptr, 10) != 0;
}

bool RearmTerminal::CanRearmKind(const GameObject* vehicle) const {
    // Frame vehicles are settled first, so the expansion mark has no effect on them.
    if (vehicle->IsKindOf(FrameVehicle::kTypeId)) {
        return CanRearmFrameVehicles();
    }
    const bool expansion = IsExpansionType(vehicle);
    if (vehicle->IsKindOf(FlightVehicle::kTypeId)) {
        return expansion ? CanRearmAncientFlightVehicles() : CanRearmFlightVehicles();
    }
    return expansion ? CanRearmAncientGroundVehicles() : CanRearmGroundVehicles();
}

bool RearmTerminal::CanServe(GameObject* object) const {
    if (object == nullptr || !object->IsKindOf(Vehicle::kTypeId) ||
        !static_cast<Vehicle*>(object)->HasTrunk()) {
        return false;
    }
    GameObject* root = const_cast<RearmTerminal*>(this)->GetRootParent();
    // In a building the terminal works once it has an aggregate owner, and empire is not compared
    // here. Aboard an aircraft, empire and privileged flag must both match; under any other root
    // nothing is served.
    if (root->IsKindOf(Building::kTypeId)) {
        return mAggregateOwner.Get() != nullptr && CanRearmKind(object);
    }
    if (!root->IsKindOf(FlightVehicle::kTypeId) || root->GetEmpire() != object->GetEmpire() ||
        root->TestFlag(kFlagPrivileged) != object->TestFlag(kFlagPrivileged)) {
        return false;
    }
    return CanRearmKind(object);
}
