/*
 * Gives a cloud object its lasting visual effect and its looping ambient sound. The sound emitter
 * is prepared once in Initialize, while the effect waits for the message that the object has
 * become active. Position changes move the effect, and the status sound update moves the emitter.
 * Both are ended when deletion is announced, and again in the destructor in case that message
 * never came.
 */
#include "knclient/objects/weapons/ClientRadiationCloud.h"

#include <array>

#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/weapons/EffectHolder.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
constexpr uint32_t kEndlessEffect = 2;
}  // namespace

// Properties of another type make the cast null, and StartCloudEffect then does nothing. The
// effect holder exists from here on, so other methods use it without a null test.
ClientRadiationCloud::ClientRadiationCloud(GameObject* object,
                                           ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mCloudProperties(dynamic_cast<ClientRadiationCloudProperties*>(properties)),
      mCloudEffect(std::make_unique<EffectHolder>(Engine())) {}

ClientRadiationCloud::~ClientRadiationCloud() {
    EndEmitter();
    mCloudEffect->Terminate();
}

engine3d::E3DHandle ClientRadiationCloud::GetCloudEffect() const {
    return mCloudEffect->GetHandle();
}

bool ClientRadiationCloud::Initialize() {
    if (!ClientGameObject::Initialize()) {
        return false;
    }
    // The base version is named explicitly because this class's own override answers with the null
    // name.
    const StringRef sound = ClientGameObject::GetAmbientSound();
    ClientGameObjectManager* manager = GetClientManager();
    SoundSystem* system = manager != nullptr ? manager->GetServices().sound : nullptr;
    const ClientGameObjectProperties* properties = GetProperties();
    if (sound.IsNull() || sound.IsEmpty() || system == nullptr || properties == nullptr) {
        // Having no sound is not a failure; the cloud is still initialized.
        return true;
    }
    mEmitter = std::make_unique<SoundEmitter>(*system);
    // A sample the sound system does not know leaves the cloud silent.
    if (!mEmitter->SetExplicit(sound, properties->ambientSoundMinRange,
                               properties->ambientSoundMaxRange, properties->ambientSoundVolume,
                               true, kSoundPlayFlags)) {
        // Dropping the emitter keeps the rule that a non-null emitter has a sound set.
        mEmitter.reset();
    }
    return true;
}

void ClientRadiationCloud::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    // Messages about other objects go to the base class only.
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    // The message reports a change in either direction, so the flag is read to act only on
    // activation.
    if (message->mCode == GameObject_ActiveChanged &&
        mGameObject->TestFlag(GameObject::kFlagActive)) {
        StartCloudEffect();
    } else if (message->mCode == GameObject_DeleteAnnounced) {
        mCloudEffect->Terminate();
        EndEmitter();
    }
}

void ClientRadiationCloud::StartCloudEffect() {
    if (mCloudProperties == nullptr || mCloudProperties->cloudEffect.IsNull()) {
        return;
    }
    // A second activation replaces the running effect rather than losing it.
    (void)mCloudEffect->Start(mCloudProperties->cloudEffect, mGameObject->GetPosition(),
                              mGameObject->GetOrientation(), kEndlessEffect);
}

void ClientRadiationCloud::EndEmitter() {
    // Clearing the pointer makes a second call harmless, as when the destructor follows a deletion
    // message.
    if (mEmitter != nullptr) {
        mEmitter->Stop();
        mEmitter.reset();
    }
}

void ClientRadiationCloud::OnPositionChanged() {
    ClientGameObject::OnPositionChanged();
    mCloudEffect->SetPosition(mGameObject->GetPosition());
}

// The ambient sound is played through this class's own emitter, so callers asking for a name get
// none.
StringRef ClientRadiationCloud::GetAmbientSound() const {
    return StringRef::NullName();
}

void ClientRadiationCloud::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    if (ClientGameObjectManager* manager = GetClientManager()) {
        // The fresh record is used by the next activation; an effect already running is not
        // restarted.
        mCloudProperties = manager->GetClientRadiationCloudProperties(mGameObject->GetClassName());
    }
}

void ClientRadiationCloud::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientGameObject::UpdateStatusSounds(elapsed, listener);
    const bool soundOff =
        (ClientSettings::Get().systemFlags & ClientSettings::kSystemAudioDisabled) != 0;
    // The setting is read on every call. While audio is off the emitter is kept but not updated,
    // so it carries on once audio returns.
    if (mEmitter != nullptr && !soundOff) {
        mEmitter->Update(mGameObject->GetPosition());
    }
}
