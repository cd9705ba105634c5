/*
 * Ties a pain terminal to its nearest door when it is placed, if it has a door dependency.
 */
#include "knobjects/shared/terminals/PainTerminal.h"

#include "knobjects/shared/buildings/Door.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

PainTerminal::~PainTerminal() {
    mNearestDoor.Set(nullptr);
}

bool PainTerminal::SetParent(GameObject* parent, uint32_t slot) {
    const bool placed = MedicalTerminal::SetParent(parent, slot);
    if (placed && HasNearestDoorDependency() && GetManager() != nullptr) {
        // The search uses the terminal's position, so it follows the base placement. When no door
        // is found, an earlier one is kept.
        GameObject* door = GetManager()->FindNearestObject(GetPosition(), Door::kTypeId);
        if (door != nullptr) {
            mNearestDoor.Set(static_cast<Door*>(door));
        }
    }
    return placed;
}
