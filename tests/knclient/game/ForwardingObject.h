/*
 * Passes object port calls straight through to a second port, with arguments and results
 * unchanged. A call enters through the virtual method, goes to the target held by reference, and
 * any result returns the same way; no state is kept here besides that reference. A derived class
 * changes an answer by overriding its method, and the rest still act on the real target.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/objects/ObjectPort.h"

namespace gametest {

// An object port that hands every row on to another one (an object's real
// client half); a test derives from it to answer the few rows it decides.
class ForwardingObject : public ObjectPort {
public:
    // The target is borrowed, not owned, so it must outlive this object.
    explicit ForwardingObject(ObjectPort& target) : mTarget(target) {}
    // Gives an override the way to the real behaviour, for instance to count a call and then still
    // pass it on. The reference is non-const even from a const method, so const overrides can use
    // it too.
    ObjectPort& Target() const { return mTarget; }
    void StartDeath() override { mTarget.StartDeath(); }
    void EndDeconstructionLook() override { mTarget.EndDeconstructionLook(); }
    void StartFadeOut(float seconds) override { mTarget.StartFadeOut(seconds); }
    void MarkHidden() override { mTarget.MarkHidden(); }
    void MarkVisible() override { mTarget.MarkVisible(); }
    void SetShown(bool shown) override { mTarget.SetShown(shown); }
    bool ApplyAttribute(uint32_t attribute, uint32_t value) override {
        return mTarget.ApplyAttribute(attribute, value);
    }
    bool HandleAction(uint32_t action) override { return mTarget.HandleAction(action); }
    void DoObjectAction(int32_t action) override { mTarget.DoObjectAction(action); }
    void SetClientFlags(uint32_t mask, bool on) override { mTarget.SetClientFlags(mask, on); }
    // An override of a query like this one changes the answer just for callers that come through
    // this object. When the target calls its own method, it gets its own answer, not the
    // override's.
    bool TestClientFlags(uint32_t mask) const override { return mTarget.TestClientFlags(mask); }
    bool TestClientStateBit(uint32_t bit) const override { return mTarget.TestClientStateBit(bit); }
    void SetClientStateBit(uint32_t bit, bool on) override { mTarget.SetClientStateBit(bit, on); }
    uint32_t GetObjectState() override { return mTarget.GetObjectState(); }
    bool IgnoresHits() override { return mTarget.IgnoresHits(); }
    void SetBusyTime(float seconds) override { mTarget.SetBusyTime(seconds); }
    void BeginDeployBusy(float seconds) override { mTarget.BeginDeployBusy(seconds); }
    void EndDeployBusy() override { mTarget.EndDeployBusy(); }
    void RecordDetection(uint16_t detectorGuid, int32_t kind) override {
        mTarget.RecordDetection(detectorGuid, kind);
    }
    void RefreshDetectionMark(uint32_t value, bool heard) override {
        mTarget.RefreshDetectionMark(value, heard);
    }
    void MarkContacts(const std::vector<GameObject*>& contacts) override {
        mTarget.MarkContacts(contacts);
    }
    // Both arguments are the caller's own variables, so whatever the target writes lands there
    // directly; an override that answers by itself has to fill them itself.
    bool GetInspectInfo(std::string& name, float& range) override {
        return mTarget.GetInspectInfo(name, range);
    }
    bool RefusesInspection() override { return mTarget.RefusesInspection(); }
    bool GetNameTagOffset(Vector3d& offset) const override {
        return mTarget.GetNameTagOffset(offset);
    }
    uint16_t GetDomeGuid() const override { return mTarget.GetDomeGuid(); }
    bool IsOutside() const override { return mTarget.IsOutside(); }
    bool IsForceFieldUp() const override { return mTarget.IsForceFieldUp(); }
    void PlayHitReaction(uint32_t hitLocation) override { mTarget.PlayHitReaction(hitLocation); }
    void SetOxygen(float level, bool warning) override { mTarget.SetOxygen(level, warning); }
    bool RemoveFromSpatialWorld() override { return mTarget.RemoveFromSpatialWorld(); }
    void PlayEnterWorldEffect() override { mTarget.PlayEnterWorldEffect(); }
    void PlayAttachedEffect(const std::string& name, uint32_t first, uint32_t second) override {
        mTarget.PlayAttachedEffect(name, first, second);
    }
    void TakeLocalControl() override { mTarget.TakeLocalControl(); }
    void ReleaseLocalControl() override { mTarget.ReleaseLocalControl(); }
    void DropLocalMotion() override { mTarget.DropLocalMotion(); }
    void DropNetworkMotion() override { mTarget.DropNetworkMotion(); }
    void SetMotionVelocity(const Vector3d& velocity) override {
        mTarget.SetMotionVelocity(velocity);
    }
    void SettleAfterShift(const Vector3d& velocity) override { mTarget.SettleAfterShift(velocity); }
    uint32_t GetStateAge() const override { return mTarget.GetStateAge(); }
    // The time is the caller's value handed on as it came; no clock is read here, so a test's
    // manual time reaches the target unaltered.
    void RunTimedOperation(int32_t which, uint32_t now) override {
        mTarget.RunTimedOperation(which, now);
    }

private:
    // Being a reference, it is bound once at construction and cannot be pointed at another port
    // later, which also rules out assigning one of these objects to another.
    ObjectPort& mTarget;
};

}  // namespace gametest
