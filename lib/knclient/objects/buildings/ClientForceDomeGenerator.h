#pragma once
#include <cstdint>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/animation/AnimationSystem.h"
#include "knclient/game/objects/ClientGameObject.h"

class Building;
class ClientBarrier;

// The machine a force dome raises its shield from: its top rises on the
// "up" animation and a set of barrier slabs moves between start and end
// poses, driven by time or by the height of a bone of the top.
class ClientForceDomeGenerator : public ClientGameObject, public engine3d::E3D_AnimationCallback {
public:
    // As<ClientForceDomeGenerator> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kForceDomeGenerator;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    // Timed events: raise finished, lowering starts, lower finished.
    static constexpr int32_t kEventRaised = 6, kEventLower = 7, kEventLowered = 8;
    static constexpr float kPhaseSeconds = 2.0f;
    static constexpr float kAnimationSpeed = 2.0f;
    static constexpr float kBuildingSearchRadius = 300.0f;
    // The top rises this far above the bone's rest height.
    static constexpr float kTopRise = 25.5f;
    // A cancelled phase jumps its barriers to where the phase ends.
    static constexpr float kFinishStep = 50.0f;
    static constexpr float kSilentRaiseStep = 60.0f;
    static constexpr float kSilentAnimationStep = 20.0f;
    static constexpr float kStepEpsilon = 0.001f;

    // One barrier slab between its start and end pose.
    struct Slab {
        ClientBarrier* barrier = nullptr;
        int32_t bone = -1;  // below 1: time driven
        Vector3d offset, startOffset, endOffset;
        Vector3d size, startSize, endSize;
    };

    ClientForceDomeGenerator(GameObject* object, ClientGameObjectProperties* properties);
    // Queues the release of its animation system; the barriers stay with
    // the object manager.
    ~ClientForceDomeGenerator() override;

    // The dome calls this once after making the generator: the building,
    // the barriers and the "up" and "down" animations.
    void SetUp();
    // Only the building's dome flag (249).
    void Notify(GameObjectMessage* message) override;
    bool Update(float dt) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;
    bool HasMeshNames() const override { return true; }

    // Cancels a pending event of the type first; events 6 and 8 are kept.
    void ScheduleEvent(int32_t type, float seconds, int32_t data);
    // A pending 6 or 8 is removed and its barriers jump to the phase's end.
    void CancelEvent(int32_t type);
    bool IsEventPending(int32_t type) const;

    // Any report of the up or down animation lets the engine cull the
    // generator again.
    void AnimationDone(int slot) override;
    void AnimationEvent(int slot, float time) override;

    const std::vector<Slab>& GetSlabs() const { return mSlabs; }
    Building* GetBuilding() const { return mBuilding; }
    engine3d::E3DHandle GetAnimationSystem() const { return mAnimationSystem; }

private:
    void FindBuilding();
    void CreateBarriers();
    void MoveSlabs(float dt);
    void MoveTimeDriven(Slab& slab, float dt, bool lowering);
    void MoveBoneDriven(Slab& slab);
    void PlaceSlab(const Slab& slab, const Vector3d& position);
    void RestartTopEffect();
    void EndTopEffect();
    // Plays the up or down animation at double speed, the sphere pack kept
    // in view while the top moves.
    void PlayAnimation(int32_t slot);
    void KeepInView(bool on);

    engine3d::E3DHandle mEffect;
    int32_t mTopBone = -1;
    TimedEvent* mRaiseEvent = nullptr;
    TimedEvent* mLowerEvent = nullptr;
    TimedEvent* mStartLowerEvent = nullptr;
    std::vector<Slab> mSlabs;
    float mRestHeight = 0.0f;
    float mTopHeight = 0.0f;
    bool mFirstUpdate = true;
    // Raised and not yet lowered.
    bool mRaised = false;
    engine3d::E3DHandle mAnimationSystem;
    Building* mBuilding = nullptr;
};
