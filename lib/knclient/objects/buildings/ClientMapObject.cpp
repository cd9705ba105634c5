/*
 * Gives placed objects their engine animation system and their damage display. Initialize creates
 * the animation system after the base has run, PlayAnimation triggers slots on it, and the
 * destructor releases it. Health notices pass through Notify, which makes the damage display when
 * damage is first seen.
 */
#include "knclient/objects/buildings/ClientMapObject.h"

#include <memory>

#include "game_engine/Engine3d.h"
#include "knclient/objects/buildings/DamageStateDisplay.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

ClientMapObject::ClientMapObject(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties) {}

ClientMapObject::~ClientMapObject() {
    if (!mAnimationSystem.IsNull()) {
        // The field goes whatever the engine answers: the base part is torn
        // down next either way.
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->ReleaseAnimationSystem(mAnimationSystem);
        }
        mAnimationSystem = engine3d::E3DHandle();
    }
}

bool ClientMapObject::Initialize() {
    const bool result = ClientGameObject::Initialize();
    const StringRef bone =
        mProperties != nullptr ? mProperties->attachBone : StringRef::EmptyName();
    // Read after the base Initialize. Without an attach bone, a first mesh sequence or an engine
    // the handle stays null, and PlayAnimation then returns false.
    const engine3d::E3DHandle first = GetMeshSequence(0);
    engine3d::Engine3d* engine = Engine();
    if (!bone.IsNull() && !bone.IsEmpty() && !first.IsNull() && engine != nullptr) {
        // The package is the shared type's own name, not the bone's.
        mAnimationSystem = engine->CreateAnimationSystem(first, mGameObject->GetClassName());
    }
    return result;
}

void ClientMapObject::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    if (message->mCode != GameObject_HealthChanged &&
        message->mCode != GameObject_MaxHealthChanged) {
        return;
    }
    // Undamaged objects carry no tracker: 100 of 100 makes none, 80 of 100 does. A maximum raised
    // from 100 to 120 counts as damage too, since the two values are only compared for being
    // different.
    if (mDamageTracker == nullptr && mGameObject->GetHealth() != mGameObject->GetMaxHealth() &&
        !MeshState().IsNull()) {
        SetDamageTracker(std::make_unique<DamageStateDisplay>(this));
        // Updated at once, so the damage that caused the tracker is not left waiting for another
        // notice.
        UpdateDamageTracker();
    }
}

bool ClientMapObject::PlayAnimation(int32_t index) {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return false;
    }
    return engine->TriggerAnimation(mAnimationSystem, index, 1.0f, engine3d::E3DHandle()) != 0;
}
