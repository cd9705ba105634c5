/*
 * Keeps the effect key "on" in step with two flags of the shared object. Initialize sets the key
 * once, and Notify sets it again when a message with either flag's code arrives for this very
 * object. Both go through UpdateKey, which reads the flags afresh and takes nothing from the
 * message.
 */
#include "knclient/objects/weapons/ClientSensorShield.h"

#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

ClientSensorShield::ClientSensorShield(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mShieldProperties(dynamic_cast<ClientSensorShieldProperties*>(properties)) {}

ClientSensorShield::~ClientSensorShield() = default;

bool ClientSensorShield::Initialize() {
    const bool ready = ClientGameObject::Initialize();
    // The key lives in the mesh's effect package: made here, so the key
    // follows the shared state from the start.
    InitializeEffectPackages();
    UpdateKey();
    return ready;
}

void ClientSensorShield::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject) {
        return;
    }
    if (message->mCode == GameObject_Destroyed || message->mCode == GameObject_Flag11Changed) {
        UpdateKey();
    }
}

void ClientSensorShield::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    // Without a manager the record held so far stays in use.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mShieldProperties = manager->GetClientSensorShieldProperties(mGameObject->GetClassName());
    }
}

void ClientSensorShield::UpdateKey() {
    static const StringRef kOn = InternName("on");
    // Either flag alone is enough, so clearing one while the other is still set leaves the key on.
    if (mGameObject->TestFlag(GameObject::kFlagDestroyed) ||
        mGameObject->TestFlag(GameObject::kFlag11)) {
        (void)FadeInEffectKey(kOn, 0.0f);
    } else {
        (void)FadeOutEffectKey(kOn, 0.0f);
    }
}
