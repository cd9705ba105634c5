/*
 * Keeps a base's resource level and derives from it the coarse step for displays. Attaching the
 * silo to a building fills it; from then on SetResourceLevel clamps the level, sends the notices
 * and passes the new step to SetResourceStep. The building supplies the maximum, so without one
 * the level cannot change.
 */
#include "knobjects/shared/buildings/generators/BuildingResourceSilo.h"

#include "knobjects/shared/buildings/Building.h"
#include "knobjects/shared/terminals/TerminalProperties.h"

BuildingResourceSilo::BuildingResourceSilo(TerminalProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mSiloProperties(properties) {
    (void)mSiloByte;
}

BuildingResourceSilo::~BuildingResourceSilo() = default;

bool BuildingResourceSilo::SetParent(GameObject* parent, uint32_t slot) {
    const bool result = Terminal::SetParent(parent, slot);
    // GetParent is checked because the base may not have taken the new parent.
    if (parent != nullptr && parent->IsKindOf(Building::kTypeId) && GetParent() == parent) {
        // Must be set before the fill: both the maximum and SetResourceLevel need the building.
        mBuilding = static_cast<Building*>(parent);
        SetResourceLevel(GetMaxResourceLevel());
    } else {
        mBuilding = nullptr;
    }
    return result;
}

float BuildingResourceSilo::GetMaxResourceLevel() const {
    if (mBuilding == nullptr || mSiloProperties == nullptr) {
        return 0.0f;
    }
    return mSiloProperties->GetMaxResourceLevel(mBuilding->GetBuildingType());
}

void BuildingResourceSilo::SetResourceLevel(float level) {
    if (mBuilding == nullptr) {
        return;
    }
    // While the building has module bit 9 and its main terminal is not hacked, the level can only
    // rise; a lower or equal value is ignored.
    if ((mBuilding->GetModuleMask() & (1u << 9)) != 0 && !mBuilding->IsMainTerminalHacked() &&
        level <= mResourceLevel) {
        return;
    }
    const float cap = GetMaxResourceLevel();
    if (level != mResourceLevel) {
        if (level <= 0.0f) {
            level = 0.0f;
            SendMessage(Vehicle_ResourceEmpty);
        } else if (level >= cap) {
            level = cap;
            SendMessage(Vehicle_ResourceFull);
        }
        mResourceLevel = level;
        SendMessage(Vehicle_ResourceLevelChanged);
    }
    // Without a maximum there is nothing to divide by: the step is 0.
    int32_t step = 0;
    if (cap > 0.0f) {
        float scaled = level / cap * 10.0f;
        // Any positive level shows at least step 1. With a maximum of 1000, level 30 scales to 0.3
        // and gives 1, 999 truncates to 9, and 1000 gives 10.
        if (scaled > 0.0f && scaled < 1.0f) {
            scaled = 1.0f;
        }
        step = static_cast<int32_t>(scaled);
    }
    SetResourceStep(step);
}

void BuildingResourceSilo::SetResourceStep(int32_t step) {
    if (step == mResourceStep) {
        return;
    }
    mResourceStep = step;
    SendMessage(Vehicle_ResourceStepChanged);
}
