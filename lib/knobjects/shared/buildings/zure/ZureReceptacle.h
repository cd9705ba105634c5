#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/MapObject.h"

class Avatar;
class ZureModule;
class ZureReceptacleProperties;

// The client layer's handler of a receptacle that hands out modules.
class ReceptacleCallback {
public:
    virtual ~ReceptacleCallback() = default;
    // 0 the avatar may take a module, 1 too many modules exist in the world,
    // 2 too many are in transit.
    virtual int32_t CheckUse(GameObject* avatar) = 0;
    // Hands a module out to the avatar.
    virtual void Use(GameObject* avatar) = 0;
};

// The receptacle that holds a zure module in child slot 0; an installed
// module puts its type into effect for the receptacle's building.  A typed
// receptacle (its record names a module type) hands modules out through the
// client layer's callback; an untyped one takes, gives back and loses the
// module that soldiers bring.
class ZureReceptacle : public GameObjectKind<MapObject, ObjectClassId::ZureReceptacle> {
public:
    static constexpr uint32_t kModuleSlot = 0;

    // Use answers and actions.
    enum UseAction : uint32_t {
        kUseInfo = 98,
        kUsePlace = 99,
        kUseReplace = 101,
        kUseRemove = 102,
        kUseSteal = 103,
        kUseWrongEmpire = 104,
        kUseNothingShown = 106,
        kUseTake = 107,
        kUseHasModule = 108,
        kUseHasCaptureFlag = 109,
        kUseHasMonolithUnit = 110,
        kUseHasBall = 111,
        kUseTooManyInWorld = 112,
        kUseTooManyInTransit = 113,
        kUseHeavyArmor = 114,
        kUseWrongEmpireTyped = 115,
        kUseBuildingHacked = 116,
        kUsePrivileged = 117,
    };

    ZureReceptacle(ZureReceptacleProperties* properties, uint16_t guid);
    ~ZureReceptacle() override;
    void ResolveProperties() override;
    // ZureReceptacle_ModuleChanged when a module arrives; the building gets the module's type
    // and remaining time.
    void AddChild(GameObject* child, uint32_t slot) override;
    // The building loses the module's type; ZureReceptacle_ModuleChanged when a module left.
    void RemoveChild(GameObject* child) override;
    uint32_t GetUseAction(GameObject* user) const override;
    // Place (99), replace (101), remove (102), steal (103) or take (107).
    void OnAction(GameObject* user, int32_t code) override;

    ZureReceptacleProperties* GetZureReceptacleProperties() const {
        return mZureReceptacleProperties;
    }
    void SetReceptacleCallback(ReceptacleCallback* callback) { mReceptacleCallback = callback; }
    ReceptacleCallback* GetReceptacleCallback() const { return mReceptacleCallback; }
    // The module in slot 0, else null.
    ZureModule* GetModule() const;
    bool HasModule() const { return GetModule() != nullptr; }
    // Whether the record names the one module type the receptacle takes
    // (an unset, empty or "-1" type takes any module).
    bool HasModuleType() const;

private:
    uint32_t GetTypedUseAction(const Avatar& user, bool sameEmpire, bool captured) const;
    uint32_t GetUntypedUseAction(const Avatar& user, bool sameEmpire, bool captured, bool unpowered,
                                 bool domeUp) const;
    void MoveModuleToAvatar(ZureModule* module, Avatar* avatar);
    void MoveModuleHere(ZureModule* module);

    ZureReceptacleProperties* mZureReceptacleProperties;
    ReceptacleCallback* mReceptacleCallback = nullptr;
};
