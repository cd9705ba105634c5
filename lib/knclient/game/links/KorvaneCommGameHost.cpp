/*
 * Splits the game host's operations between two receivers. World traffic goes to the session in
 * mComm, with SendUpstream choosing the session call by opcode and the two hit calls wrapping game
 * objects in views first. Screen, sound, map and option calls pass unchanged to mRest. Without an
 * mRest those calls do nothing, and IsMapLoaded answers false.
 */
#include "knclient/game/links/KorvaneCommGameHost.h"

#include "knclient/game/objects/SharedPlayObject.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/session/KorvaneComm.h"

bool KorvaneCommGameHost::IsWorldConnected() {
    return mComm.IsConnected();
}

void KorvaneCommGameHost::SetWorldDelivery(bool on) {
    mComm.SetDeliver(on);
}

void KorvaneCommGameHost::SendBeginZoning() {
    mComm.SendBeginZoning();
}

void KorvaneCommGameHost::SendKeepAlive() {
    mComm.SendKeepAlive();
}

// The opcode alone decides the cast, and static_cast checks nothing at run time: a message must be
// an instance of the class whose kOpcode it reports. A message type that needs its own session
// call needs a case here, or it falls through to the plain Send.
void KorvaneCommGameHost::SendUpstream(NetMessage& message) {
    // Those whose senders stamp them with the session's timestamp; the rest
    // go as built.
    switch (message.GetOpcode()) {
        case PlayerStateMessageUpstream::kOpcode:
            mComm.SendPlayerStateUpstream(static_cast<PlayerStateMessageUpstream&>(message));
            break;
        case VehicleStateMessage::kOpcode:
            mComm.SendVehicleState(static_cast<VehicleStateMessage&>(message));
            break;
        case WeaponFireMessage::kOpcode:
            mComm.SendWeaponFire(static_cast<WeaponFireMessage&>(message));
            break;
        // Only the weapon's guid is handed on; anything else set in this message object does not
        // reach the session.
        case WeaponDelayFireMessage::kOpcode:
            mComm.SendWeaponDelayFire(static_cast<WeaponDelayFireMessage&>(message).mWeaponGuid);
            break;
        // The result of Send is dropped, so the caller does not learn from here whether the
        // message went out.
        default:
            (void)mComm.Send(message);
            break;
    }
}

// Shooter and target may each be null, while the projectile must exist. A null object is passed on
// as a null view pointer, not as a view around null, so the session can test for it directly. The
// views live on this stack frame and are gone once the call returns.
void KorvaneCommGameHost::SendHit(GameObject* shooter, GameObject* target, GameObject& projectile,
                                  HitMessage& message) {
    SharedPlayObject shooterView(shooter);
    SharedPlayObject targetView(target);
    SharedPlayObject projectileView(&projectile);
    mComm.SendHit(shooter != nullptr ? &shooterView : nullptr,
                  target != nullptr ? &targetView : nullptr, projectileView, message);
}

// Follows the null rule of SendHit for the target, but takes no shooter at all.
void KorvaneCommGameHost::SendSplashHit(GameObject* target, GameObject& projectile,
                                        SplashHitMessage& message) {
    SharedPlayObject targetView(target);
    SharedPlayObject projectileView(&projectile);
    mComm.SendSplashHit(target != nullptr ? &targetView : nullptr, projectileView, message);
}

void KorvaneCommGameHost::ResetWorldConnection() {
    (void)mComm.ResetConnection();
}

// This and the forwarders below test mRest on each call, since it may be null for the object's
// whole life; the text is then lost without notice.
void KorvaneCommGameHost::ConsolePrint(const std::string& text) {
    if (mRest != nullptr) {
        mRest->ConsolePrint(text);
    }
}

void KorvaneCommGameHost::PrintChat(const std::string& text) {
    if (mRest != nullptr) {
        mRest->PrintChat(text);
    }
}

void KorvaneCommGameHost::ShowCenterMessage(const std::string& key, uint32_t milliseconds) {
    if (mRest != nullptr) {
        mRest->ShowCenterMessage(key, milliseconds);
    }
}

void KorvaneCommGameHost::PlaySound(const std::string& name) {
    if (mRest != nullptr) {
        mRest->PlaySound(name);
    }
}

// False means either that no map is loaded or that there is no mRest to ask; callers cannot tell
// the two apart.
bool KorvaneCommGameHost::IsMapLoaded() {
    return mRest != nullptr && mRest->IsMapLoaded();
}

void KorvaneCommGameHost::ShowLoadingScreen(bool on) {
    if (mRest != nullptr) {
        mRest->ShowLoadingScreen(on);
    }
}

void KorvaneCommGameHost::ShowLoginMessage(const char* key) {
    if (mRest != nullptr) {
        mRest->ShowLoginMessage(key);
    }
}

void KorvaneCommGameHost::ShowServerSelection(const char* dialogKey) {
    if (mRest != nullptr) {
        mRest->ShowServerSelection(dialogKey);
    }
}

void KorvaneCommGameHost::ShowLinkLost(bool quit, const char* key, const std::string& arg1,
                                       const std::string& arg2) {
    if (mRest != nullptr) {
        mRest->ShowLinkLost(quit, key, arg1, arg2);
    }
}

void KorvaneCommGameHost::StartHelpWatcher(GameObjectManager* objects, GameObject* avatar) {
    if (mRest != nullptr) {
        mRest->StartHelpWatcher(objects, avatar);
    }
}

void KorvaneCommGameHost::StopHelpWatcher() {
    if (mRest != nullptr) {
        mRest->StopHelpWatcher();
    }
}

void KorvaneCommGameHost::ShowConfirmDialog(const char* key, const char* command) {
    if (mRest != nullptr) {
        mRest->ShowConfirmDialog(key, command);
    }
}

void KorvaneCommGameHost::SaveOptionsConfiguration() {
    if (mRest != nullptr) {
        mRest->SaveOptionsConfiguration();
    }
}

void KorvaneCommGameHost::RefreshVoiceOptions() {
    if (mRest != nullptr) {
        mRest->RefreshVoiceOptions();
    }
}

void KorvaneCommGameHost::SetSoundMuted(bool muted) {
    if (mRest != nullptr) {
        mRest->SetSoundMuted(muted);
    }
}

void KorvaneCommGameHost::RestoreFirstPersonView() {
    if (mRest != nullptr) {
        mRest->RestoreFirstPersonView();
    }
}

// Only kDisconnectExpected is acted on. Any other value of bit is ignored here and is not passed
// to mRest either.
void KorvaneCommGameHost::SetWorldConnectionFlag(uint32_t bit, bool on) {
    if (bit == KorvaneComm::kDisconnectExpected) {
        mComm.SetDisconnectExpected(on);
    }
}
