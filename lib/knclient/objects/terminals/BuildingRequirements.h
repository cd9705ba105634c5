#pragma once
#include <cstdint>

class ClientGameObjectManager;
class GameObject;
class ItemProperties;
class SessionFace;

// What the vehicle and battle-frame terminals read of the building they sell
// in: its zone record's tech-plant benefit, state, owner and zure modules,
// the session's sanctuary bit and whether the zone is a cavern.
struct BuildingRequirements {
    // Bit of the record's state word: the tech-plant benefit reaches it.
    static constexpr uint32_t kTechPlantBit = 1u << 12;
    // The record state in which the owning empire's benefit decides.
    static constexpr uint32_t kContestedState = 1;
    // The empire benefit that stands in for a tech plant.
    static constexpr uint32_t kTechPlantBenefit = 5;

    // Reads the record of the building (by its map id) in the manager's
    // current zone; found stays false without a zone data store or record.
    static BuildingRequirements Read(const GameObject* building, ClientGameObjectManager* manager,
                                     const SessionFace* session);

    // The record's modules hold the type's module, and the state lets it
    // count.
    bool HasModuleFor(const ItemProperties& type) const;
    // The owning empire holds the tech-plant benefit.
    bool OwnerHasBenefit() const;

    bool found = false;
    bool techPlant = false;
    uint32_t state = 0;
    int32_t owner = 3;
    uint32_t modules = 0;
    bool firstWordBit1 = false;
    bool cavern = false;
    bool sanctuary = false;
};

// The item flags the requirement tests read.
bool NeedsTechPlant(const ItemProperties& type);
bool NeedsModule(const ItemProperties& type);
