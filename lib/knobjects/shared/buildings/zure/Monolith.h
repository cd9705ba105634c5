#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class GameObjectProperties;

// A monolith: it spawns monolith units into its slot 0 and may be linked to
// another object by identifier.
class Monolith : public GameObjectKind<MapObject, ObjectClassId::Monolith> {
public:
    // Use answers.
    enum UseAction : uint32_t {
        kUseSpawnUnit = 40,
        kUseInspect = 41,
        kUseHasBall = 42,
        kUseHeavyArmor = 43,
    };

    using GameObjectKind::GameObjectKind;
    bool IsDamageableSelf() const override { return false; }
    uint32_t GetUseAction(GameObject* user) const override;
    // After the base part: 16 bits of the link identifier.
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    uint16_t GetLinkGuid() const { return mLinkGuid; }
    void SetLinkGuid(uint16_t guid) { mLinkGuid = guid; }

    // Whether the user is an avatar without a parent within the object's use
    // radius (a distance exactly at the radius passes).
    static bool IsAvatarInUseRange(const GameObject& object, const GameObject* user);

private:
    uint16_t mLinkGuid = 0;
};
