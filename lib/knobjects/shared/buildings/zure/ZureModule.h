#pragma once
#include <cstdint>

#include "knobjects/shared/buildings/Ball.h"

class ZureModuleProperties;

// A zure module: the ball that is installed in a zure receptacle, where its
// module type takes effect for the receptacle's building.  It keeps the
// module type, a streamed value, state bits, the end of its running timer and
// the end of its respawn timer.
class ZureModule : public GameObjectKind<Ball, ObjectClassId::ZureModule> {
public:
    static constexpr uint32_t kReceptacleTypeId = ObjectClassId::ZureReceptacle;

    // Bits of mModuleFlags.
    enum ModuleFlag : uint32_t {
        kInstalledBit = 0,
        kSettledBit = 1,
        kStreamedBit2 = 2,
        kLooseBit = 3,
        kStreamedBit4 = 4,
    };
    // Use answers.
    enum UseAction : uint32_t {
        kUsePickup = 33,
        kUseHasCaptureFlag = 34,
        kUseHasModule = 35,
        kUseHasMonolithUnit = 36,
        kUseHasBall = 37,
        kUseHeavyArmor = 38,
    };

    ZureModule(ZureModuleProperties* properties, uint16_t guid);
    ~ZureModule() override;
    void ResolveProperties() override;
    // On activation the record's module word ("bind", "defender", ...,
    // compared without case) sets the module type silently.
    void SetActive(bool active) override;
    uint32_t GetUseAction(GameObject* user) const override;
    // The prompt for a user who already carries a ball of the given type:
    // the module's own, and its receptacle's while the module can be taken.
    static uint32_t CarriedBallUse(int32_t ballType);
    int32_t GetCarriedModuleType() const override { return mModuleType; }
    // The ball's step, then bit 0 (installed in a receptacle) and bit 3 (no
    // parent); ZureModule_CarrierChanged when bit 0 changed.
    bool SetParent(GameObject* parent, uint32_t slot) override;
    // After the ball part: type (4 bits), value (32), bits 1, 2 and 4, and
    // the timer and respawn ends as signed milliseconds from now (32 each).
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    ZureModuleProperties* GetZureModuleProperties() const { return mZureModuleProperties; }
    int32_t GetModuleType() const { return mModuleType; }
    // The module type of an object that is a zure module; 0 for anything
    // else and for none.
    static int32_t TypeOf(const GameObject* object) {
        return object != nullptr && object->IsKindOf(kTypeId)
                   ? static_cast<const ZureModule*>(object)->mModuleType
                   : 0;
    }
    // GameObject_ModuleCarrierChanged when the type changes.
    void SetModuleType(int32_t type);
    int32_t GetModuleValue() const { return mModuleValue; }
    uint8_t GetModuleFlags() const { return mModuleFlags; }
    bool TestModuleFlag(uint32_t bit) const { return ((mModuleFlags >> bit) & 1u) != 0; }
    bool IsInstalled() const { return TestModuleFlag(kInstalledBit); }
    bool IsSettled() const { return TestModuleFlag(kSettledBit); }
    // Set silently while a receptacle moves the module.
    void SetSettled(bool on) { AssignModuleFlag(kSettledBit, on); }
    // Bit 2 (streamed): pick-ups and drops of the module are announced.
    bool AnnouncesCarriers() const { return TestModuleFlag(kStreamedBit2); }
    void SetAnnouncesCarriers(bool on) { AssignModuleFlag(kStreamedBit2, on); }
    bool GetFlag4() const { return TestModuleFlag(kStreamedBit4); }
    // ZureModule_StateChanged when bit 4 changes.
    void SetFlag4(bool on);
    uint32_t GetTimerEnd() const { return mTimerEnd; }
    uint32_t GetRespawnEnd() const { return mRespawnEnd; }
    // Signed milliseconds to the timer's end; negative once passed.
    int32_t GetTimerRemaining() const;
    // The respawn end moves to now + the record's minimum timer (ZureModule_RespawnTimerStarted).
    void StartRespawnTimer();
    int32_t GetRespawnRemaining() const;

    // The module type of a module word, 0 for an unknown word.
    static int32_t ModuleTypeFromName(const char* name);

private:
    void AssignModuleFlag(uint32_t bit, bool on);

    ZureModuleProperties* mZureModuleProperties;
    int32_t mModuleType = 0;
    int32_t mModuleValue = 0;
    uint8_t mModuleFlags = (1u << kSettledBit) | (1u << kLooseBit);
    uint32_t mTimerEnd = 0;
    uint32_t mRespawnEnd = 0;
};
