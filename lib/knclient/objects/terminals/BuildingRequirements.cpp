/*
 * Copies what a purchase test needs from a building's zone record, then answers from the copy. The
 * tests do not go back to the record, so a later change in the zone shows only after another Read.
 * Look at found first: without a record the fields keep their defaults, no modules and owner 3.
 */
#include "knclient/objects/terminals/BuildingRequirements.h"

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"

BuildingRequirements BuildingRequirements::Read(const GameObject* building,
                                                ClientGameObjectManager* manager,
                                                const SessionFace* session) {
    BuildingRequirements result;
    const int32_t zone = manager != nullptr ? manager->GetCurrentZoneNumber() : 0;
    // The cavern and sanctuary fields are set before the early returns, so they hold even when
    // found stays false.
    result.cavern = IsCavernZone(zone);
    result.sanctuary = session != nullptr && session->TestStateBit(SessionFace::kBitSanctuary);
    ZoneDataManager* zones = ZoneDataManager::Instance();
    // The negative test has to come before the cast to unsigned below, which would turn -1 into a
    // huge zone number.
    if (building == nullptr || zones == nullptr || zone < 0) {
        return result;
    }
    const ZoneBuildingInfo* info =
        zones->FindBuildingInfo(static_cast<uint32_t>(zone), building->GetMapId());
    if (info == nullptr) {
        return result;
    }
    result.found = true;
    result.techPlant = (info->GetStateWord() & kTechPlantBit) != 0;
    result.state = info->GetStateCode();
    result.owner = info->GetEmpire();
    result.modules = info->GetModuleMaskA();
    result.firstWordBit1 = info->HasFlags(ZoneBuildingInfo::kFlagServerA);
    return result;
}

bool BuildingRequirements::HasModuleFor(const ItemProperties& type) const {
    const uint32_t bit = ZureModuleTypeBit(static_cast<uint32_t>(type.purchaseModule));
    // In state 1 the module alone is not enough: firstWordBit1 must be set too. In other states
    // the module bit decides.
    return (modules & bit) != 0 && (state != kContestedState || firstWordBit1);
}

bool BuildingRequirements::OwnerHasBenefit() const {
    return EmpireBenefits::HasBenefit(owner, kTechPlantBenefit);
}

bool NeedsTechPlant(const ItemProperties& type) {
    return type.TestItemFlag(ItemProperties::kPurchaseTechPlant);
}

bool NeedsModule(const ItemProperties& type) {
    // Zero stands for a type that needs no module.
    return type.purchaseModule != 0;
}
