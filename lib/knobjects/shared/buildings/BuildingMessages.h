/*
 * Defines the notices a building or a capture terminal delivers to its observers when its state
 * changes. Simple notices pair a message code with a payload struct through GameObjectNotice,
 * while changes of a state value or a density level are classes derived from GameObjectMessage
 * that carry the old and the new value. The derived classes only fix the message code in their
 * constructor and add no data, so the code is what tells kinds of the same shape apart.
 */
#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObjectMessage.h"

// Notices of a building (subject: the building).

struct BuildingHackStatePayload {
    int32_t mOldEmpire;
    int32_t mNewEmpire;
};
using BuildingHackStateMessage =
    GameObjectNotice<Building_HackStateChanged, BuildingHackStatePayload>;

// One old/new pair of a building state (power, generator, resources).
class BuildingStateValueMessage : public GameObjectMessage {
public:
    // Building::SetStateValue builds this class directly with the code of the state, so a receiver
    // should go by the code and not by the derived type.
    BuildingStateValueMessage(uint32_t code, GameObject* subject, int32_t oldValue,
                              int32_t newValue)
        : GameObjectMessage(code, subject), mOldValue(oldValue), mNewValue(newValue) {}
    // The value before the change, copied before the setter overwrites the member.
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
    // Building::SendDensity builds this class directly and picks friendly or enemy by the code
    // alone.
    BuildingDensityLevelMessage(uint32_t code, GameObject* subject, int32_t empire,
                                int32_t oldLevel, int32_t newLevel)
        : GameObjectMessage(code, subject),
          mEmpire(empire),
          mOldLevel(oldLevel),
          mNewLevel(newLevel) {}
    // Index into the per-empire levels; SendDensity sends nothing for a value outside 0 to 2.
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

// The fields take the constructor arguments that follow the subject, in this order, so reordering
// them would break calls such as message(this, object, 1).
struct BuildingDeployableObjectsChangedPayload {
    GameObject* mObject;
    int32_t mChange;
};
using BuildingDeployableObjectsChangedMessage =
    GameObjectNotice<Building_DeployablesChanged, BuildingDeployableObjectsChangedPayload>;

struct BuildingForceDomeStatePayload {
    // 1 when the caller of SetForceDomeState asked for a quiet change, else 0.
    uint8_t mQuiet;
};
using BuildingForceDomeStateMessage =
    GameObjectNotice<Building_ForceDomeChanged, BuildingForceDomeStatePayload>;

// The capturing empire of a capture terminal changed (subject: the terminal).
struct CaptureTerminalCapturingEmpireChangedPayload {
    int32_t mOldEmpire;
    int32_t mNewEmpire;
    uint8_t mValue;
    bool mNeutralFlag;
};
using CaptureTerminalCapturingEmpireChangedMessage =
    GameObjectNotice<CaptureTerminal_CapturingEmpireChanged,
                     CaptureTerminalCapturingEmpireChangedPayload>;
