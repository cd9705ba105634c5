#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class Building;
class TerminalProperties;

// The resource silo of a base: its resource level and the 0..10 step the
// displays show.
class BuildingResourceSilo : public GameObjectKind<Terminal, ObjectClassId::BuildingResourceSilo> {
public:
    BuildingResourceSilo(TerminalProperties* properties, uint16_t guid);
    ~BuildingResourceSilo() override;
    uint32_t GetUseAction(GameObject* user) const override {
        (void)user;
        return 0;
    }
    // The base operation; a building parent makes the silo its building's
    // and fills it to the building kind's maximum.
    bool SetParent(GameObject* parent, uint32_t slot) override;

    // Clamped to 0 .. the building kind's maximum; Vehicle_ResourceEmpty or Vehicle_ResourceFull,
    // then Vehicle_ResourceLevelChanged on a change, and Vehicle_ResourceStepChanged when the step
    // moves.  Nothing without a building.
    void SetResourceLevel(float level);
    void SetResourceStep(int32_t step);
    float GetResourceLevel() const { return mResourceLevel; }
    int32_t GetResourceStep() const { return mResourceStep; }
    Building* GetBuilding() const { return mBuilding; }
    // The maximum level for the parent building's kind; 0 without a building.
    float GetMaxResourceLevel() const;

private:
    TerminalProperties* mSiloProperties;
    float mResourceLevel = 0.0f;
    int32_t mResourceStep = 0;
    uint8_t mSiloByte = 0;
    Building* mBuilding = nullptr;
};
