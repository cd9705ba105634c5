#pragma once
#include <cstdint>

#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

class BallProperties;

// Told (Ball_Dropped) when the avatar that carried a ball lets it go to the
// ground; the payload is that avatar.
class BallDroppedMessage : public GameObjectMessage {
public:
    BallDroppedMessage(GameObject* ball, GameObject* carrier)
        : GameObjectMessage(Ball_Dropped, ball), mCarrier(carrier) {}
    GameObject* mCarrier;
};

// An object that soldiers carry in their carried-object slot: a capture
// flag, a monolith unit or a zure module.  Its record says who may carry it
// and in which vehicles; it may come from a source object, be due at a
// target object and expire at a game-clock time.  Picking up (277) and
// dropping (278) by an avatar are announced; a ball that passes straight
// from an avatar to another parent is neither.
class Ball : public GameObjectKind<GameObject, ObjectClassId::Ball> {
public:
    static constexpr uint32_t kAvatarTypeId = ObjectClassId::Avatar;

    Ball(BallProperties* properties, uint16_t guid);
    ~Ball() override;
    void ResolveProperties() override;
    bool SetParent(GameObject* parent, uint32_t slot) override;
    // After the base part: the source and target identifiers (16 bits each,
    // only when the record has a source or a target) and the remaining time
    // in milliseconds (32 bits, 0 once expired).
    void WriteStateToStream(BitStream& stream, bool detailed) override;
    void ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) override;

    BallProperties* GetBallProperties() const { return mBallProperties; }
    int32_t GetBallType() const;
    bool IsAutoPickup() const;
    bool IsNoDrop() const;
    bool CanEnterSoi() const;
    bool CarrierEmpireMustMatch() const;
    bool IsCarrierHeavyArmorOk() const;
    bool CarrierCanPilotBattleTanks() const;
    bool CarrierCanPilotGround() const;
    bool CarrierCanPilotAir() const;
    bool CarrierCanPilotBfm() const;
    bool CarrierCanEnterBattleTanks() const;
    bool CarrierCanEnterGround() const;
    bool CarrierCanEnterAir() const;
    bool CarrierCanEnterBfm() const;

    // The object the ball came from and the one it is to be brought to;
    // both are dropped when their object is deleted.
    GameObject* GetBallSource() const { return mSource.Get(); }
    GameObject* GetBallTarget() const { return mTarget.Get(); }
    void SetBallSource(GameObject* source) { mSource.Set(source); }
    void SetBallTarget(GameObject* target) { mTarget.Set(target); }
    uint32_t GetExpiryTime() const { return mExpiryTime; }
    void SetExpiryTime(uint32_t time) { mExpiryTime = time; }
    // Milliseconds until the expiry time, 0 once it has passed.
    uint32_t GetRemainingTime() const;

    // The game clock in milliseconds (0 before a clock exists).
    static uint32_t Now();

private:
    bool TestBallFlag(uint32_t bit) const;

    BallProperties* mBallProperties;
    ObserverSmartPtr<GameObject> mSource;
    ObserverSmartPtr<GameObject> mTarget;
    uint32_t mExpiryTime = 0;
};
