#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessage.h"

// Notices of a building (subject: the building).

class BuildingHackStateMessage : public GameObjectMessage {
public:
    BuildingHackStateMessage(GameObject* subject, int32_t oldEmpire, int32_t newEmpire)
        : GameObjectMessage(Building_HackStateChanged, subject),
          mOldEmpire(oldEmpire),
          mNewEmpire(newEmpire) {}
    int32_t mOldEmpire;
    int32_t mNewEmpire;
};

// One old/new pair of a building state (power, generator, resources).
class BuildingStateValueMessage : public GameObjectMessage {
public:
    BuildingStateValueMessage(uint32_t code, GameObject* subject, int32_t oldValue,
                              int32_t newValue)
        : GameObjectMessage(code, subject), mOldValue(oldValue), mNewValue(newValue) {}
    int32_t mOldValue;
    int32_t mNewValue;
};

class BuildingPowerStateMessage : public BuildingStateValueMessage {
public:
    BuildingPowerStateMessage(GameObject* subject, int32_t oldValue, int32_t newValue)
        : BuildingStateValueMessage(Building_PowerStateChanged, subject, oldValue, newValue) {}
};

class BuildingGeneratorStateMessage : public BuildingStateValueMessage {
public:
    BuildingGeneratorStateMessage(GameObject* subject, int32_t oldValue, int32_t newValue)
        : BuildingStateValueMessage(Building_GeneratorStateChanged, subject, oldValue, newValue) {}
};

class BuildingResourceStateMessage : public BuildingStateValueMessage {
public:
    BuildingResourceStateMessage(GameObject* subject, int32_t oldValue, int32_t newValue)
        : BuildingStateValueMessage(Building_ResourceStateChanged, subject, oldValue, newValue) {}
};

// A density level of one empire (friendly: 245, enemy: 246).
class BuildingDensityLevelMessage : public GameObjectMessage {
public:
    BuildingDensityLevelMessage(uint32_t code, GameObject* subject, int32_t empire,
                                int32_t oldLevel, int32_t newLevel)
        : GameObjectMessage(code, subject),
          mEmpire(empire),
          mOldLevel(oldLevel),
          mNewLevel(newLevel) {}
    int32_t mEmpire;
    int32_t mOldLevel;
    int32_t mNewLevel;
};

class BuildingFriendlyDensityLevelChangedMessage : public BuildingDensityLevelMessage {
public:
    BuildingFriendlyDensityLevelChangedMessage(GameObject* subject, int32_t empire,
                                               int32_t oldLevel, int32_t newLevel)
        : BuildingDensityLevelMessage(Building_FriendlyDensityChanged, subject, empire, oldLevel,
                                      newLevel) {}
};

class BuildingEnemyDensityLevelChangedMessage : public BuildingDensityLevelMessage {
public:
    BuildingEnemyDensityLevelChangedMessage(GameObject* subject, int32_t empire, int32_t oldLevel,
                                            int32_t newLevel)
        : BuildingDensityLevelMessage(Building_EnemyDensityChanged, subject, empire, oldLevel,
                                      newLevel) {}
};

class BuildingDeployableObjectsChangedMessage : public GameObjectMessage {
public:
    BuildingDeployableObjectsChangedMessage(GameObject* subject, GameObject* object, int32_t change)
        : GameObjectMessage(Building_DeployablesChanged, subject),
          mObject(object),
          mChange(change) {}
    GameObject* mObject;
    int32_t mChange;
};

class BuildingForceDomeStateMessage : public GameObjectMessage {
public:
    BuildingForceDomeStateMessage(GameObject* subject, uint8_t quiet)
        : GameObjectMessage(Building_ForceDomeChanged, subject), mQuiet(quiet) {}
    uint8_t mQuiet;
};

// The capturing empire of a capture terminal changed (subject: the terminal).
class CaptureTerminalCapturingEmpireChangedMessage : public GameObjectMessage {
public:
    CaptureTerminalCapturingEmpireChangedMessage(GameObject* subject, int32_t oldEmpire,
                                                 int32_t newEmpire, uint8_t value, bool neutral)
        : GameObjectMessage(CaptureTerminal_CapturingEmpireChanged, subject),
          mOldEmpire(oldEmpire),
          mNewEmpire(newEmpire),
          mValue(value),
          mNeutralFlag(neutral) {}
    int32_t mOldEmpire;
    int32_t mNewEmpire;
    uint8_t mValue;
    bool mNeutralFlag;
};
