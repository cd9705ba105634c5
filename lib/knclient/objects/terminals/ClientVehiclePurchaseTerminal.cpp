/*
 * Fills the item lists of the vehicle and rearm terminals. Both refresh ownItems from the user's
 * empire list, append exempt items and drop what cannot be bought. The vehicle terminal then marks
 * each row, splits the rows into available and locked, joins them and applies the building's
 * limits; the rearm terminal shows its rows as available without marking them. Marking has to
 * precede the split, which reads the flag it sets.
 */
#include "knclient/objects/terminals/ClientVehiclePurchaseTerminal.h"

#include "game_engine/Engine3d.h"
#include "knclient/objects/terminals/BuildingRequirements.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/ItemProperties.h"

ClientVehiclePurchaseTerminal::~ClientVehiclePurchaseTerminal() = default;

void ClientVehiclePurchaseTerminal::RefreshItemList(Avatar* user) {
    ClientTerminal::RefreshItemList(user);
    ownItems = user != nullptr ? GetEmpireItems(user->GetEmpire()) : Rows();
}

void ClientVehiclePurchaseTerminal::GetTerminalItems(Avatar* user) {
    RefreshItemList(user);
    AddExemptItems(user, ownItems, StringRef::NullName());
    ClearWorkingLists();
    SortRowsByName(ownItems);
    FilterPurchasable(user, ownItems);
    MarkUsableItems(user, ownItems);
    // Dropped before the split, so an unsuitable row reaches neither list.
    FilterBlackOps(user, ownItems);
    for (TerminalItem* row : ownItems) {
        (row->Test(TerminalItem::kAvailable) ? availableRows : lockedRows).push_back(row);
    }
    resultRows = availableRows;
    resultRows.insert(resultRows.end(), lockedRows.begin(), lockedRows.end());
    // The lists hold pointers to the same items, so a lock set here shows in availableRows too,
    // and the row keeps its place.
    MarkBuildingRequirements(user, resultRows);
}

void ClientVehiclePurchaseTerminal::MarkBuildingRequirements(Avatar* user, Rows& rows) {
    if (user == nullptr || user->IsTraining() || user->TestFlag(GameObject::kFlagPrivileged)) {
        return;
    }
    const BuildingRequirements building =
        BuildingRequirements::Read(GetParentBuilding(), GetClientManager(), Session());
    // A contested building passes on its tech plant only if its owner has the benefit; in other
    // states the plant alone is enough.
    const bool benefit =
        building.found && building.techPlant &&
        (building.state != BuildingRequirements::kContestedState || building.OwnerHasBenefit());
    for (TerminalItem* row : rows) {
        if (row->typeProperties == nullptr) {
            continue;
        }
        const ItemProperties& type = *row->typeProperties;
        // A sanctuary lifts the tech plant rule, a cavern the module rule; neither lifts both.
        if (NeedsTechPlant(type) && !benefit && !building.sanctuary) {
            row->flags |= TerminalItem::kLocked;
        } else if (!building.cavern && NeedsModule(type) && building.found &&
                   !building.HasModuleFor(type)) {
            // Without a zone record nothing is known of the modules: the row
            // stays as it is rather than reading a record that is not there.
            row->flags |= TerminalItem::kLocked;
        }
    }
}

ClientRearmTerminal::~ClientRearmTerminal() = default;

void ClientRearmTerminal::RefreshItemList(Avatar* user) {
    ClientTerminal::RefreshItemList(user);
    ownItems = user != nullptr ? GetEmpireItems(user->GetEmpire()) : Rows();
}

void ClientRearmTerminal::GetTerminalItems(Avatar* user) {
    RefreshItemList(user);
    AddExemptItems(user, ownItems, StringRef::NullName());
    FilterPurchasable(user, ownItems);
    // On another page only ownItems has changed; the shown rows stay as they were.
    if (page != kItemsPage) {
        return;
    }
    ClearWorkingLists();
    availableRows = ownItems;
    SortRowsByName(availableRows);
    resultRows = availableRows;
}

void ClientRearmTerminal::SetSpherePack(E3DHandle pack) {
    ClientTerminal::SetSpherePack(pack);
    ExcludeFromRayTraces(Engine(), pack);
}

void ExcludeFromRayTraces(engine3d::Engine3d* engine, engine3d::E3DHandle pack) {
    if (engine != nullptr && !pack.IsNull()) {
        (void)engine->SetSpherePackRaytrace(pack, false);
    }
}
