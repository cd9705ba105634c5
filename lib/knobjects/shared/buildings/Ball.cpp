/*
 * Answers what a carried object's record allows, announces when an avatar picks it up or drops it,
 * and sends its state over a bit stream. The rule queries all go through TestBallFlag, which reads
 * the record that ResolveProperties looks up by class name. The expiry is held as a time on the
 * local game clock but travels as the time remaining, so writer and reader need not share a clock.
 */
#include "knobjects/shared/buildings/Ball.h"

#include "core/BitStream.h"
#include "core/GameClock.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"

Ball::Ball(BallProperties* properties, uint16_t guid)
    : GameObjectKind(properties, guid), mBallProperties(properties) {}

Ball::~Ball() = default;

void Ball::ResolveProperties() {
    GameObject::ResolveProperties();
    // Without a manager the record given to the constructor stays in use.
    if (GetManager() != nullptr) {
        mBallProperties = GetManager()->FindBallProperties(GetClassName());
    }
}

uint32_t Ball::Now() {
    return GameClock::Get()->now;
}

bool Ball::TestBallFlag(uint32_t bit) const {
    // Without a record every flag reads as clear, so the queries answer false, except CanEnterSoi,
    // which negates its flag and answers true.
    return mBallProperties != nullptr && mBallProperties->TestBallFlag(bit);
}

int32_t Ball::GetBallType() const {
    return mBallProperties != nullptr ? mBallProperties->ballType : 0;
}

bool Ball::IsAutoPickup() const {
    return TestBallFlag(BallProperties::kAutoPickup);
}

bool Ball::IsNoDrop() const {
    return TestBallFlag(BallProperties::kNoDrop);
}

bool Ball::CanEnterSoi() const {
    return !TestBallFlag(BallProperties::kCantEnterSoi);
}

bool Ball::CarrierEmpireMustMatch() const {
    return TestBallFlag(BallProperties::kCarrierEmpireMustMatch);
}

bool Ball::IsCarrierHeavyArmorOk() const {
    return TestBallFlag(BallProperties::kCarrierHeavyArmorOk);
}

bool Ball::CarrierCanPilotBattleTanks() const {
    return TestBallFlag(BallProperties::kCarrierCanPilotBattleTanks);
}

bool Ball::CarrierCanPilotGround() const {
    return TestBallFlag(BallProperties::kCarrierCanPilotGround);
}

bool Ball::CarrierCanPilotAir() const {
    return TestBallFlag(BallProperties::kCarrierCanPilotAir);
}

bool Ball::CarrierCanPilotBfm() const {
    return TestBallFlag(BallProperties::kCarrierCanPilotBfm);
}

bool Ball::CarrierCanEnterBattleTanks() const {
    return TestBallFlag(BallProperties::kCarrierCanEnterBattleTanks);
}

bool Ball::CarrierCanEnterGround() const {
    return TestBallFlag(BallProperties::kCarrierCanEnterGround);
}

bool Ball::CarrierCanEnterAir() const {
    return TestBallFlag(BallProperties::kCarrierCanEnterAir);
}

bool Ball::CarrierCanEnterBfm() const {
    return TestBallFlag(BallProperties::kCarrierCanEnterBfm);
}

uint32_t Ball::GetRemainingTime() const {
    // Signed difference: the clock may wrap between now and the expiry.
    const int32_t ahead = static_cast<int32_t>(mExpiryTime - Now());
    // With the clock at 4294967280 and the expiry at 16 the difference is 32, so 32 ms remain;
    // with the clock at 7000 and the expiry at 5000 it is -2000, which gives 0. An expiry 2^31 ms
    // or more ahead would count as passed.
    return ahead > 0 ? static_cast<uint32_t>(ahead) : 0u;
}

bool Ball::SetParent(GameObject* parent, uint32_t slot) {
    // Read before the base call, which changes the parent; the drop notice needs the avatar that
    // held the ball.
    GameObject* oldParent = GetParent();
    const bool result = GameObject::SetParent(parent, slot);
    if (!result) {
        return false;
    }
    // A new parent that is not an avatar gets no notice. The drop is announced only when the ball
    // ends with no parent, came from an avatar and is not in the middle of a change of parent.
    if (parent != nullptr) {
        if (parent->IsKindOf(kAvatarTypeId)) {
            SendMessage(Ball_PickedUp);
        }
    } else if (oldParent != nullptr && oldParent->IsKindOf(kAvatarTypeId) && !IsChangingParent()) {
        BallDroppedMessage message(this, oldParent);
        Deliver(message);
    }
    return true;
}

void Ball::WriteStateToStream(BitStream& stream, bool detailed) {
    GameObject::WriteStateToStream(stream, detailed);
    // The flags decide which fields are in the stream, so the reader must hold a record with the
    // same source and target flags or every later bit is misread. An absent object is written as 0
    // to keep the field's width.
    if (TestBallFlag(BallProperties::kHasSource)) {
        const GameObject* source = mSource.Get();
        stream.WriteUInt32(source != nullptr ? source->GetGuid() : 0u, 16);
    }
    if (TestBallFlag(BallProperties::kHasTarget)) {
        const GameObject* target = mTarget.Get();
        stream.WriteUInt32(target != nullptr ? target->GetGuid() : 0u, 16);
    }
    stream.WriteUInt32(GetRemainingTime(), 32);
}

void Ball::ReadStateFromStream(BitStream& stream, bool detailed, bool hasParent) {
    GameObject::ReadStateFromStream(stream, detailed, hasParent);
    if (TestBallFlag(BallProperties::kHasSource)) {
        const uint16_t guid = static_cast<uint16_t>(stream.ReadUInt32(16));
        // The 16 bits are consumed before this test, so the stream stays aligned even when there
        // is nothing to look up. Identifier 0 leaves the current source in place instead of
        // clearing it.
        if (guid != 0 && GetManager() != nullptr) {
            mSource.Set(GetManager()->GetObject(guid));
        }
    }
    if (TestBallFlag(BallProperties::kHasTarget)) {
        const uint16_t guid = static_cast<uint16_t>(stream.ReadUInt32(16));
        if (guid != 0 && GetManager() != nullptr) {
            mTarget.Set(GetManager()->GetObject(guid));
        }
    }
    // Turns the remaining time back into a local clock time; 0 sets the expiry to now, which
    // GetRemainingTime reports as expired.
    mExpiryTime = Now() + stream.ReadUInt32(32);
}
