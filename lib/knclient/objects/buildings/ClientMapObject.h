#pragma once
#include "game_engine/EngineHandle.h"
#include "game_engine/animation/AnimationSystem.h"
#include "knclient/game/objects/ClientGameObject.h"

// The client object of every fixed object the map places: doors, barriers,
// pads, terminals, buildings and the rest derive from it.  It adds an engine
// animation system bound to the first mesh sequence; map objects are not
// ticked every frame, stay indexed when attached to a building, ignore force
// fields and show themselves when activated.
class ClientMapObject : public ClientGameObject, public engine3d::E3D_AnimationCallback {
public:
    ClientMapObject(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientMapObject() override;

    // The base result, whatever the animation step does.
    [[nodiscard]] bool Initialize() override;
    // The base, then on a health notice of a damaged object with a map mesh
    // state: the damage display is made when missing and kept updated.
    void Notify(GameObjectMessage* message) override;
    bool IsAlwaysTicked() const override { return false; }
    bool StaysIndexedWhenAttached() const override { return true; }
    bool ShowsWhenActivated() const override { return true; }
    // Force fields never hide nor fade a map object.
    bool IsAffectedByForceFields() const override { return false; }
    void SetForceFieldId(int16_t id) override { (void)id; }
    bool HasMeshNames() const override { return false; }

    // Plays animation `index` of the animation system; false without one.
    virtual bool PlayAnimation(int32_t index);
    // Subclasses reserve and name their slots here, after Initialize and only
    // when the animation system exists.
    virtual void SetUpAnimations() {}

    // The engine's animation reports: a finished slot and a trigger.
    virtual void OnAnimationEvent(int32_t index) { (void)index; }
    virtual void OnAnimationTrigger(int32_t index, int32_t value) { (void)index, (void)value; }
    void AnimationDone(int slot) override { OnAnimationEvent(slot); }
    void AnimationEvent(int slot, float time) override {
        OnAnimationTrigger(slot, static_cast<int32_t>(time));
    }

    engine3d::E3DHandle GetAnimationSystem() const { return mAnimationSystem; }

protected:
    engine3d::E3DHandle mAnimationSystem;
};
