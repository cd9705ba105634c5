#include "knclient/objects/weapons/ClientRadiationCloud.h"

#include <array>

#include "game_engine/Engine3d.h"
#include "knclient/game/ClientGameObjectManager.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
constexpr uint32_t kEndlessEffect = 2;
}  // namespace

ClientRadiationCloud::ClientRadiationCloud(GameObject* object,
                                           ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mCloudProperties(dynamic_cast<ClientRadiationCloudProperties*>(properties)) {}

ClientRadiationCloud::~ClientRadiationCloud() {
    EndEmitter();
    EndCloudEffect();
}

bool ClientRadiationCloud::Initialize() {
    if (!ClientGameObject::Initialize()) {
        return false;
    }
    const StringRef sound = ClientGameObject::GetAmbientSound();
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* system = manager != nullptr ? manager->GetServices().sound : nullptr;
    const ClientGameObjectProperties* properties = GetProperties();
    if (sound.IsNull() || sound.IsEmpty() || system == nullptr || properties == nullptr) {
        return true;
    }
    mEmitter = std::make_unique<SoundEmitter>(*system);
    // A sample the sound system does not know leaves the cloud silent.
    if (!mEmitter->SetExplicit(sound, properties->ambientSoundMinRange,
                               properties->ambientSoundMaxRange, properties->ambientSoundVolume,
                               true, kSoundPlayFlags)) {
        mEmitter.reset();
    }
    return true;
}

void ClientRadiationCloud::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    if (message->mCode == GameObject_ActiveChanged &&
        mGameObject->TestFlag(GameObject::kFlagActive)) {
        StartCloudEffect();
    } else if (message->mCode == GameObject_DeleteAnnounced) {
        EndCloudEffect();
        EndEmitter();
    }
}

void ClientRadiationCloud::StartCloudEffect() {
    // A second activation replaces the running effect rather than losing it.
    EndCloudEffect();
    engine3d::Engine3d* engine = Engine();
    if (mCloudProperties == nullptr || mCloudProperties->cloudEffect.IsNull() ||
        mCloudProperties->cloudEffect.IsEmpty() || engine == nullptr) {
        return;
    }
    const Vector3d& at = mGameObject->GetPosition();
    const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    mCloudEffect = engine->CreateEffect(mCloudProperties->cloudEffect, &at, angles.data(),
                                        engine3d::E3DHandle(), 0, kEndlessEffect);
}

void ClientRadiationCloud::EndCloudEffect() {
    if (mCloudEffect.IsNull()) {
        return;
    }
    if (engine3d::Engine3d* engine = Engine()) {
        (void)engine->TerminateEffect(mCloudEffect);
    }
    mCloudEffect = engine3d::E3DHandle();
}

void ClientRadiationCloud::EndEmitter() {
    if (mEmitter != nullptr) {
        mEmitter->Stop();
        mEmitter.reset();
    }
}

void ClientRadiationCloud::OnPositionChanged() {
    ClientGameObject::OnPositionChanged();
    engine3d::Engine3d* engine = Engine();
    if (!mCloudEffect.IsNull() && engine != nullptr) {
        (void)engine->SetEffectPosition(mCloudEffect, mGameObject->GetPosition());
    }
}

StringRef ClientRadiationCloud::GetAmbientSound() const {
    return StringRef::NullName();
}

void ClientRadiationCloud::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mCloudProperties = manager->GetClientRadiationCloudProperties(mGameObject->GetClassName());
    }
}

void ClientRadiationCloud::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientGameObject::UpdateStatusSounds(elapsed, listener);
    if (mEmitter != nullptr) {
        mEmitter->Update(mGameObject->GetPosition());
    }
}
