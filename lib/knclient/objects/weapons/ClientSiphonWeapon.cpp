/*
 * Drives a siphon's looping sound and sends its stop request. Initialize hands the sound system
 * and the siphon's sound entry to mSound, and UpdateStatusSounds then steps it with the firing and
 * working state that the derived class reports through GetSiphonState.
 */
#include "knclient/objects/weapons/ClientSiphonWeapon.h"

#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/messages/ActionResultMessage.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knobjects/shared/registry/GameObject.h"

ClientSiphonWeapon::~ClientSiphonWeapon() = default;

bool ClientSiphonWeapon::Initialize() {
    if (!ClientWeapon::Initialize()) {
        return false;
    }
    if (mWeaponProperties != nullptr) {
        mSound.Create(Sound(), mWeaponProperties->GetSiphonSound());
    }
    return true;
}

void ClientSiphonWeapon::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientWeapon::UpdateStatusSounds(elapsed, listener);
    bool firing = false;
    bool working = false;
    if (SoundOff() || !GetSiphonState(firing, working) || mWeaponProperties == nullptr) {
        return;
    }
    // GetCenter prefers the weapon's sound bone and then the holder's centre, so the loop moves
    // with whoever carries the siphon.
    Vector3d centre;
    GetCenter(centre);
    mSound.Step(elapsed, firing, working, mWeaponProperties->GetSiphonSound().first, centre);
}

void ClientSiphonWeapon::TakeSoundOwner() {
    const GameObject* holder = Holder();
    mSound.SetOwnerFlags(holder != nullptr && holder->TestFlag(GameObject::kFlagPlayerObject));
}

void ClientSiphonWeapon::SendStop() {
    // A missing session, host or world session drops the request silently.
    SessionFace* game = Session();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    if (KorvaneComm* comm = host != nullptr ? host->GetWorldSession() : nullptr) {
        GenericObjectActionMessage stop(mGameObject->GetGuid(), kActionStop);
        (void)comm->SendNetMessage(stop, true);
    }
}
