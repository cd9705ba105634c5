// The soldier's reactions to the shared avatar's notices: the one place
// where a change of the shared state reaches sounds, the HUD, implants and
// the server requests that follow from it.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/diagnostics/Log.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameLights.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/MusicManager.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// Dispatches messages from the shared avatar to the soldier's parts. ClientAvatar::Notify first
// lets the base class react, then sorts out messages about other objects, and finally switches on
// the code to call the condition, arms, looks, body and seat parts. Many handlers read the new
// value from the avatar and take only the old one from the message, so they rely on the shared
// state having changed already. What belongs to the player alone, such as chat lines, HUD changes
// and most server requests, is guarded by a test for the local player.
constexpr const char* kCategory = "ClientAvatar";
// The local player's sounds and those of everybody else.
constexpr uint32_t kOwnSoundFlags = 12;
// The local player's flags for the cloak and autorun sounds; his jets use kOwnSoundFlags instead.
constexpr uint32_t kOwnSoundFlags44 = 44;
constexpr int32_t kSurgeImplantType = 9;
constexpr uint32_t kOtherSoundFlags = 64;
// The least time between two jet start sounds, so that short repeated thrusts do not stack them.
constexpr uint32_t kJetSoundSpacingMs = 1000;
constexpr float kNearbyVehicleRange = 16.0f;
constexpr const char* kTeleportEffect = "teleporting";
// The event an active deployable weapon takes for a change of its load.
constexpr int32_t kEventDeployableAmmo = 14;
// The hacking state of the shared object's state set.
constexpr int32_t kHackingState = 8;
// The action kinds given to the HUD's progress bar: one for ordinary hacking, one for the remote
// tool.
constexpr int32_t kProgressHacking = 1;
constexpr int32_t kProgressRemoteHacking = 14;
constexpr uint32_t kRemoteHackToolClass = 53;
constexpr int32_t kRankMusicCue = 3;
constexpr const char* kBlackOpsChangeEffect = "black_ops_change";
constexpr const char* kBlackOpsExperienceEvent = "xpe_blackops";
// The grenade states the soldier shows and reports: cooking and thrown.
constexpr int32_t kGrenadeCooking = 1;
constexpr int32_t kGrenadeThrowing = 2;
constexpr int32_t kGrenadeCookAnimation = 282;
// Set when a lost certification emptied the player's hands.
constexpr uint32_t kBitHeldLostCertification = 34;

}  // namespace FILE_LOCAL
}  // namespace

// Queues a one-shot sound at the soldier's centre as it is now; the position is not updated
// afterwards. An entry with a null or empty name means there is no sound and is skipped, so
// callers may pass record fields without testing them.
void AvatarControls::QueueSoundEntry(const SoundEntry& entry, uint32_t flags) const {
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (queue == nullptr || entry.name.IsNull() || entry.name.c_str()[0] == '\0') {
        return;
    }
    Vector3d centre;
    mSoldier.GetCenter(centre);
    (void)queue->QueueSound(SoundRequest(entry.name, 1, centre, entry.second, entry.first, flags));
}

// Sets game flag 16 on the client side of every vehicle found within 16 units of the local player.
// The flag is only set here, never cleared. Vehicles without a client object are passed over.
void ClientAvatar::MarkNearbyVehicles() {
    GameObjectManager* objects = mGameObject->GetManager();
    if (objects == nullptr || !IsLocalPlayer()) {
        return;
    }
    std::vector<GameObject*> found;
    std::vector<float> distances;
    (void)objects->FindObjectsInRadius(mGameObject->GetPosition(), ObjectClassId::Vehicle,
                                       FILE_LOCAL::kNearbyVehicleRange, found, distances);
    for (GameObject* vehicle : found) {
        if (ClientGameObject* client = Of(vehicle)) {
            client->SetGameFlag16(true);
        }
    }
}

// State 1 plays the cooking animation and goes on to the report, state 2 is only reported, and any
// other state ends here. The animation plays for every soldier, the report is sent for the
// player's own.
void AvatarCondition::OnGrenadeStateChanged(int32_t state) {
    if (state == FILE_LOCAL::kGrenadeCooking) {
        mSoldier.mBody.QueueBodyAnimation(FILE_LOCAL::kGrenadeCookAnimation, 1.0f, true);
    } else if (state != FILE_LOCAL::kGrenadeThrowing) {
        return;
    }
    SessionFace* game = mSoldier.Session();
    // Without this test each client would report the grenades of all the soldiers it sees.
    if (game == nullptr || game->GetPlayerObject() != mSoldier.mGameObject) {
        return;
    }
    if (KorvaneComm* comm = mSoldier.mControls.WorldSession()) {
        comm->SendAvatarGrenadeState(mSoldier.mGameObject->GetGuid(), static_cast<uint32_t>(state));
    }
}

// Only an avatar of empire 0 in exosuit type 2 is affected. Its physics body is dropped before the
// overlap with a spawn tube is checked.
void AvatarCondition::OnAnchoredChanged() {
    if (mSoldier.mGameObject->GetEmpire() != 0 || mSoldier.GetAvatar()->GetExosuitType() != 2) {
        return;
    }
    mSoldier.DestroyPhysics();
    (void)mSoldier.mPhysicsPart.CheckSpawnTubeOverlap();
}

// The effect is queued for any soldier, so others see the change too, while the HUD notice below
// is for the local player only. Without a command queue the effect is left out but the notice
// still appears.
void ClientAvatar::PlayBlackOpsChange() {
    if (DeferredCommandQueue* queue = Queue()) {
        EffectCreateRequest request;
        request.name = InternName(FILE_LOCAL::kBlackOpsChangeEffect);
        request.position = mGameObject->GetPosition();
        const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
        std::copy(angles.begin(), angles.end(), request.orientation);
        request.sequence = GetMeshSequence(0);
        // The body's root bone ("Bip01"), resolved with the feet.
        request.attachment = mFootBones[0];
        request.flags = 3;
        (void)queue->QueueEffectCreateRequest(request);
    }
    if (!IsLocalPlayer()) {
        return;
    }
    SessionFace* game = Session();
    if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
        // The flag has its new value by now, so it tells the HUD whether black ops began or ended.
        hud->notices->ShowBlackOpsChange(mGameObject->TestFlag(GameObject::kFlagPrivileged));
    }
}

// Carries out a request to hold the item of a certain holster, left in mDesiredHeldWeaponHolster
// until the soldier becomes active. Minus one means there is no request.
void AvatarArms::ApplyHolsterRequest() {
    if (mDesiredHeldWeaponHolster == -1) {
        return;
    }
    Avatar& avatar = *mSoldier.GetAvatar();
    const int32_t holster = mDesiredHeldWeaponHolster;
    // Cleared before the checks, so a request that fails is logged once and not tried again at the
    // next activation.
    mDesiredHeldWeaponHolster = -1;
    // The sign is tested before the cast to unsigned, and a holster outside the avatar's slots is
    // handled like an empty one.
    GameObject* item = holster >= 0 && static_cast<uint32_t>(holster) < avatar.GetSlotCount()
                           ? avatar.GetSlotObject(static_cast<uint32_t>(holster))
                           : nullptr;
    if (item == nullptr) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "NotifyObjectChanged",
                  "Guid %d, mDesiredHeldWeaponHolster is %d but there is no item in that holster",
                  static_cast<int>(avatar.GetGuid()), holster);
        return;
    }
    if (!item->IsKindOf(ObjectClassId::InventoryObject)) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "NotifyObjectChanged",
                  "Guid %d, item %d in mDesiredHeldWeaponHolster %d is not an inventory object",
                  static_cast<int>(avatar.GetGuid()), static_cast<int>(item->GetGuid()), holster);
        return;
    }
    avatar.SetHeldObject(item);
    // Written after SetHeldObject, so the requested holster is the value that stands whatever the
    // change of held object did to it.
    mSoldier.mHeldHolster = holster;
}

// Compares the previous health with the current one. A fall from 35 to 0 drops the physics body, a
// rise from 0 to 50 is a revival, and a change from 80 to 60 takes neither branch. The steps after
// that run in every case.
void AvatarCondition::OnHealthChanged(float previous) {
    Avatar& avatar = *mSoldier.GetAvatar();
    const float health = avatar.GetHealth();
    if (health < previous && health <= 0.0f) {
        mSoldier.DestroyPhysics();
    } else if (previous <= 0.0f) {
        // Revival: the death's fade and colour change end.
        mSoldier.DestroyPhysics();
        mSoldier.mDeathFade.reset();
        ResetColorGrading();
        mSoldier.RefreshCameraModes(false);
    }
    // A soldier in a container gets no body of his own here. On foot this makes good the body
    // destroyed above, according to his present state.
    if (!mSoldier.HasContainer()) {
        mSoldier.UpdatePhysicsForState();
    }
    if (!avatar.IsDestroyed()) {
        mSoldier.UpdateCollisionShape();
    }
    mSoldier.mStateBits.Clear(ClientAvatar::kBitInteraction);
    // Bits 55 and 58 are cleared wherever this code clears kBitInteraction; a new place that ends
    // an interaction should clear all three.
    mSoldier.mStateBits.Clear(55);
    mSoldier.mStateBits.Clear(58);
}

// Shows the progress bar when hacking starts, and hides it and tells the server when it ends. The
// guid of the weapon held at the start links the two calls.
void AvatarCondition::OnHackingStateChanged(bool on) {
    if (!mSoldier.IsLocalPlayer()) {
        // Another soldier's hacking is neither shown on our progress bar nor
        // cancelled by us: either would be our action, not his.
        mSoldier.mStateBits.Clear(ClientAvatar::kBitHacking);
        return;
    }
    SessionFace* game = mSoldier.Session();
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    if (on) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitHacking);
        GameObject* held = mSoldier.GetAvatar()->GetHeldObject();
        // The held tool decides which kind of progress is shown; with empty hands it is the
        // ordinary one. Without a HUD the guid below is still recorded.
        if (hud != nullptr) {
            const bool remote = held != nullptr && held->IsKindOf(FILE_LOCAL::kRemoteHackToolClass);
            hud->player->ShowActionProgressBar(
                true, remote ? FILE_LOCAL::kProgressRemoteHacking : FILE_LOCAL::kProgressHacking);
            hud->player->SetActionProgressValue(100);
        }
        // Remembered now because the player may hold something else by the time the hacking ends.
        // Zero stands for no weapon.
        mSoldier.mHackWeaponGuid = held != nullptr && held->IsKindOf(ObjectClassId::Weapon)
                                       ? held->GetGuid()
                                       : static_cast<uint16_t>(0);
        return;
    }
    if (hud != nullptr) {
        hud->player->ShowActionProgressBar(false, FILE_LOCAL::kProgressHacking);
    }
    if (KorvaneComm* comm = mSoldier.mControls.WorldSession()) {
        // Sent before the guid is reset, since the cancel names the weapon that was in use at the
        // start.
        comm->SendActionCancel(1, mSoldier.mGameObject->GetGuid(), mSoldier.mHackWeaponGuid);
    }
    mSoldier.mHackWeaponGuid = 0;
}

// Handles both ends of a jump thrust: the "jump" effect fades out while the jets run and fades
// back in afterwards, and kBitArmorActive follows the jets. A missing armour record only costs the
// sounds.
void AvatarCondition::OnJetsChanged(bool on) {
    const ClientArmorProperties* armor = GetArmorRecord();
    const uint32_t flags =
        mSoldier.IsLocalPlayer() ? FILE_LOCAL::kOwnSoundFlags : FILE_LOCAL::kOtherSoundFlags;
    if (on) {
        (void)mSoldier.FadeOutEffectKey(InternName("jump"), 0.2f);
        const uint32_t now = mSoldier.NowMilliseconds();
        // With the last sound at 5000 ms, a thrust at 5600 stays silent and one at 6000 sounds
        // again. mJetSoundPlayed lets the first thrust sound whatever the stored time is. The end
        // sound has no such limit.
        if (armor != nullptr && (!mSoldier.mJetSoundPlayed ||
                                 now - mSoldier.mJetSoundTime >= FILE_LOCAL::kJetSoundSpacingMs)) {
            mSoldier.mJetSoundPlayed = true;
            mSoldier.mJetSoundTime = now;
            mSoldier.mControls.QueueSoundEntry(armor->activateSound, flags);
        }
        mSoldier.mStateBits.Set(ClientAvatar::kBitArmorActive);
        return;
    }
    (void)mSoldier.FadeInEffectKey(InternName("jump"), 0.2f);
    mSoldier.mStateBits.Clear(ClientAvatar::kBitArmorActive);
    if (armor != nullptr) {
        mSoldier.mControls.QueueSoundEntry(armor->deactivateSound, flags);
    }
}

// Sends an implant's new state to the handler for it and then tells the local player in chat. The
// type is checked first because it comes from a message and the handlers work with it as an index.
void AvatarCondition::OnImplantStateMessage(int32_t type, int32_t state) {
    if (type < 0 || type >= ClientAvatar::kImplantTypes) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "Notify",
                  "Guid %d: implant type %d out of range",
                  static_cast<int>(mSoldier.mGameObject->GetGuid()), type);
        return;
    }
    // For a dead soldier only the states that wind an implant down are handled, so running effects
    // can still end but none can start. No chat line is printed for him.
    if (mSoldier.mGameObject->TestFlag(GameObject::kFlagDestroyed)) {
        if (state == Implants::kStateDeactivating) {
            OnImplantDeactivated(type);
        } else if (state == Implants::kStateReady) {
            mSoldier.OnImplantStateChanged(type, state);
        }
        return;
    }
    switch (state) {
        case Implants::kStateReady:
            mSoldier.OnImplantStateChanged(type, state);
            break;
        case Implants::kStateActivating:
            OnSurgeEvent(type);
            break;
        case Implants::kStateActive:
            OnImplantActivated(type);
            break;
        case Implants::kStateDeactivating:
            OnImplantDeactivated(type);
            break;
        // An unknown state leaves at once, before the chat line.
        default:
            return;
    }
    // Only the two ends the player notices are announced; activating and ready pass without a
    // line.
    if (mSoldier.IsLocalPlayer() &&
        (state == Implants::kStateActive || state == Implants::kStateDeactivating)) {
        mSoldier.mControls.PrintChatArgument(
            state == Implants::kStateActive ? "@ImplantActivated" : "@ImplantDeactivated",
            ImplantNameKey(type));
    }
}

// The message names an implant slot, not a type, so the type is looked up in the avatar's
// implants. A negative slot is refused before the cast to unsigned.
void AvatarCondition::OnImplantEnabledMessage(int32_t slot, bool enabled) {
    Avatar& avatar = *mSoldier.GetAvatar();
    Implants* implants = avatar.GetImplants();
    // Nothing is printed before the soldier is active, which keeps changes that arrive while he is
    // being set up out of the chat.
    if (!mSoldier.IsLocalPlayer() || !avatar.TestFlag(GameObject::kFlagActive) ||
        avatar.TestFlag(GameObject::kFlagDestroyed) || implants == nullptr || slot < 0) {
        return;
    }
    const int32_t type = implants->GetImplantType(static_cast<uint32_t>(slot));
    if (type < 0 || type >= ClientAvatar::kImplantTypes) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "Notify",
                  "Guid %d: implant type %d out of range", static_cast<int>(avatar.GetGuid()),
                  type);
        return;
    }
    mSoldier.mControls.PrintChatArgument(enabled ? "@ImplantEnabled" : "@ImplantDisabled",
                                         ImplantNameKey(type));
    // Only enabling has something to follow it; disabling ends with the chat line.
    if (enabled) {
        OnImplantEnabled(type);
    }
}

// A maximum of 1 has its own text without a number; any other value, zero included, is put into
// the general line.
void AvatarCondition::OnMaxImplantsMessage(uint32_t maximum) {
    if (!mSoldier.IsLocalPlayer() || !mSoldier.mGameObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    if (maximum == 1) {
        mSoldier.mControls.PrintChatArgument("@Award_IncreasedImplantSlots1", {});
    } else {
        mSoldier.mControls.PrintChatArgument("@ImplantSlotsChanged", std::to_string(maximum));
    }
}

// Plays the rank music and raises the help event for the new rank. Rank 5 with the prefix
// "xpe_battle_rank_" gives the event "xpe_battle_rank_5", whose text is looked up as
// "xpe_battle_rank_5_message". The music does not depend on that text.
void AvatarCondition::OnRankRose(const char* prefix, uint32_t rank) {
    SessionFace* game = mSoldier.Session();
    if (MusicManager* music = game != nullptr ? game->GetSoundLinks().music : nullptr) {
        music->PlayEventMusic(FILE_LOCAL::kRankMusicCue);
    }
    // The rank's help shows only where the soldier's record has its text.
    const std::string event = prefix + std::to_string(rank);
    StringRef text;
    if (mSoldier.mAvatarProperties != nullptr &&
        mSoldier.mAvatarProperties->GetProperty(InternName((event + "_message").c_str()), text)) {
        mSoldier.RaiseExperienceEvent(InternName(event.c_str()), false);
    }
}

// The base class sees every message first, also those about other objects. In the switch a case
// ends with break and not return, because the check after it still has to run for armour and ball
// changes.
void ClientAvatar::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    // Messages about other objects matter only to the arms: a guided shot's notice is taken first,
    // then the three weapon codes are passed on. From here on the subject is this soldier.
    if (message->mSubject != mGameObject) {
        if (mArms.OnGuidedShotNotice(*message)) {
            return;
        }
        if (message->mCode == Weapon_Fired || message->mCode == Weapon_FireModeChanged ||
            message->mCode == Weapon_AmmunitionChanged) {
            mArms.OnHeldWeaponNotice(*message);
        }
        return;
    }
    Avatar& avatar = *GetAvatar();
    const bool local = IsLocalPlayer();
    // May be null, so the cases that play armour sounds test it.
    const ClientArmorProperties* armor = mCondition.GetArmorRecord();
    switch (message->mCode) {
        case Game_CameraModeChanged:
            mCondition.OnCameraModeChanged();
            break;
        case Game_ServerSettingChanged:
            // Only a coffin depends on the setting; the mesh of an ordinary soldier is left alone.
            if (mLooks.IsCoffin()) {
                (void)InitializeMeshSequence();
            }
            break;
        case GameObject_BecamePlayer:
            // The session's respawn: the soldier the player leaves behind
            // ends his death fade.
            if (!local) {
                mCondition.ResetDeathFade();
            }
            break;
        case GameObject_ParentChanged: {
            const auto* change = static_cast<const GameObjectParentChangedMessage*>(message);
            // The message carries both parents and both slots, so the seat code can undo the old
            // place as well as take up the new one.
            mSeat.OnParentChanged(change->mOldParent, change->mOldSlot, change->mNewParent,
                                  change->mNewSlot);
            mSeat.OfferTrainingSelect(change->mNewParent);
            break;
        }
        case Avatar_HeldObjectChanged: {
            const auto* change = static_cast<const AvatarHeldObjectChangedMessage*>(message);
            GameObject* now = change->GetFirst();
            mArms.OnHeldObjectChanged(now, change->GetSecond());
            // A slot counts as the holster only when the soldier himself is the item's parent; an
            // item held elsewhere, or none, gives -1.
            mHeldHolster = now != nullptr && now->GetParent() == mGameObject
                               ? static_cast<int32_t>(now->GetSlotIndex())
                               : -1;
            // A change of what is held ends whatever the old item was doing, so the hacking and
            // interaction bits go.
            mStateBits.Clear(kBitHacking);
            mStateBits.Clear(kBitInteraction);
            mStateBits.Clear(55);
            mStateBits.Clear(58);
            // An animated put-away retries a waiting mount at its own end.
            if (now == nullptr && !mPutAwayTimed) {
                // The second value is the item that was held before, whose holster time sets the
                // delay of the retry.
                mArms.OnHeldItemPutAway(change->GetSecond());
            }
            break;
        }
        case Avatar_ReloadRequested:
            mArms.PlayReloadAnimation();
            break;
        case Avatar_AmmoChangeRequested:
            // An active deployable changes its own load; any other weapon
            // shows the reload.
            if (auto* weapon = As<Weapon>(GetHeldWeaponObject());
                weapon != nullptr && weapon->IsDeployableActive()) {
                weapon->PostEvent(FILE_LOCAL::kEventDeployableAmmo, 0, 0);
            } else {
                mArms.PlayReloadAnimation();
            }
            break;
        case Avatar_AdvancedAceChanged:
            mArms.StartPlanting();
            break;
        case Avatar_FirstTimeEventAdded: {
            const auto* added = static_cast<const AvatarFirstTimeEventAdded*>(message);
            GameObjectManager* objects = mGameObject->GetManager();
            // The object may be null, when its guid is unknown here or there is no manager; the
            // names are reported all the same.
            GameObject* object = objects != nullptr
                                     ? objects->GetObject(static_cast<uint16_t>(added->GetSecond()))
                                     : nullptr;
            for (StringRef name : added->GetFirst()) {
                OnFirstTimeEventAdded(name, object);
            }
            break;
        }
        case GameObject_CloakChanged:
            // A cloak change before the soldier is active, while he is still being set up, makes
            // no sound and touches no effects.
            if (avatar.TestFlag(GameObject::kFlagActive)) {
                if (armor != nullptr) {
                    mControls.QueueSoundEntry(
                        avatar.IsCloaked() ? armor->activateSound : armor->deactivateSound,
                        local ? FILE_LOCAL::kOwnSoundFlags44 : FILE_LOCAL::kOtherSoundFlags);
                }
                // The surge's glow would give a cloaked soldier away.
                if (mCondition.IsImplantActive(FILE_LOCAL::kSurgeImplantType)) {
                    // Keys 1 and 2 are those OnImplantStateChanged starts the surge's toe effects
                    // under. The entries are hidden, not removed, so that they can come back with
                    // the cloak's end.
                    for (int32_t key : {1, 2}) {
                        (void)(avatar.IsCloaked() ? HideKeyedEffect(key) : ShowKeyedEffect(key));
                    }
                }
            }
            break;
        case GameObject_BallCarrierChanged:
            // MarkNearbyVehicles follows after the switch for this code when the soldier is the
            // local player.
            mLooks.UpdateBallCarrierEffect();
            break;
        case GameObject_Destroyed:
            // A dead soldier rides nothing.
            SetRiddenVehicle(nullptr);
            mStateBits.Clear(kBitFadingOut);
            mStateBits.Clear(kBitHacking);
            mStateBits.Clear(kBitInteraction);
            mStateBits.Clear(55);
            mStateBits.Clear(58);
            // A seated soldier dies in his seat: the seat animation is released, the yaw offset
            // set and the attached meshes detached. Only a soldier on foot plays the death
            // animation.
            if (HasContainer()) {
                // The seat lets go of the body; the seat's death pose shows.
                mSeat.ReleaseSeatAnimation();
                SetMeshYawOffset(4096);
                DetachMeshes();
            } else {
                mBody.PlayDeath(false);
            }
            // The fade belongs to the object the session is playing, so the death of any other
            // soldier does not start it.
            if (SessionFace* game = Session();
                game != nullptr && game->GetPlayerObject() == mGameObject) {
                mCondition.StartDeathFade();
            }
            // Dead, only the global keys answer.
            RefreshCameraModes(false);
            break;
        case GameObject_ActiveChanged:
            // From now on the game's event value may turn the coffin.
            mLooks.ObserveServerSettings();
            // With a bare head in exosuit 0 or 1 the head mesh is built anew. Otherwise hat and
            // head gear are refreshed, but only once the soldier is active and has a body mesh to
            // carry them.
            if (mLooks.IsBareHead() &&
                (avatar.GetExosuitType() == 0 || avatar.GetExosuitType() == 1)) {
                mLooks.InitializeHeadMeshSequence();
            } else if (avatar.TestFlag(GameObject::kFlagActive) && !GetMeshSequence(0).IsNull()) {
                mLooks.RefreshHat();
                mLooks.RefreshHeadGear();
            }
            // Takes up a holster request that was left before the soldier became active; without
            // one it returns at once.
            mArms.ApplyHolsterRequest();
            // Already dead as he comes into the world: he lies where he fell.
            if (avatar.IsDestroyed()) {
                mStateBits.Set(54);
                mBody.PlayDeath(true);
            }
            break;
        case Avatar_ArmorChanged:
            mLooks.OnModelChanged();
            break;
        case Avatar_CorpseReleased:
            mLooks.OnCorpseReleased();
            break;
        case GameObject_ChildAdded:
        case GameObject_ChildRemoved:
            // Any item that arrives or leaves can change which holsters are filled, so both
            // notices share one refresh.
            mArms.RefreshHolsterVisibility();
            break;
        case Avatar_DisplayedAwardChanged:
            mLooks.RefreshAwardMesh();
            break;
        case Avatar_AppearanceChanged:
            mLooks.InitializeHeadMeshSequence();
            break;
        case Avatar_AppearanceOptionChanged:
            // Sex value 2 rebuilds the head and applies its alpha again; the others only need hat
            // and head gear refreshed.
            if (avatar.GetSex() == 2) {
                mLooks.InitializeHeadMeshSequence();
                mLooks.ApplyHeadAlpha();
            } else if (avatar.TestFlag(GameObject::kFlagActive) && !GetMeshSequence(0).IsNull()) {
                mLooks.RefreshHat();
                mLooks.RefreshHeadGear();
            }
            break;
        case Avatar_HeadgearOptionChanged:
            // Only exosuits 0 and 1 have a head that the option can change, so other suits ignore
            // it.
            if (avatar.TestFlag(GameObject::kFlagActive) &&
                (avatar.GetExosuitType() == 0 || avatar.GetExosuitType() == 1)) {
                mLooks.InitializeHeadMeshSequence();
                mLooks.ApplyHeadAlpha();
            }
            break;
        case GameObject_HealthChanged:
            // The message holds the health before the change; OnHealthChanged reads the present
            // value from the avatar and needs both to tell a death from a revival.
            mCondition.OnHealthChanged(
                static_cast<const GameObjectHealthChangedMessage*>(message)->mPreviousHealth);
            break;
        case GameObject_PrivilegedChanged:
            // Black ops changes the soldier's pieces and plays its change.
            mLooks.RefreshAwardMesh();
            mLooks.RefreshCommandRankArmor();
            // The pieces above are refreshed in any case, but the visible change plays only for an
            // active soldier.
            if (avatar.TestFlag(GameObject::kFlagActive)) {
                PlayBlackOpsChange();
            }
            if (local && avatar.TestFlag(GameObject::kFlagPrivileged)) {
                RaiseExperienceEvent(InternName(FILE_LOCAL::kBlackOpsExperienceEvent), false);
            }
            break;
        case GameObject_Flag12Changed:
            mControls.QueueSoundEntry(SoundEntry{InternName("warpgate_phase.wav"), 0.8f, 20.0f},
                                      local ? FILE_LOCAL::kOwnSoundFlags : 0u);
            break;
        case GameObject_StateChanged: {
            const auto* change = static_cast<const GameObjectStateChangedMessage*>(message);
            // Other kinds in the state set are ignored; mAdded tells whether hacking began or
            // ended.
            if (change->mKind == FILE_LOCAL::kHackingState) {
                mCondition.OnHackingStateChanged(change->mAdded != 0);
            }
            break;
        }
        case Avatar_ChargingModuleChanged:
        case Avatar_ImprintingChanged:
            // Both notices end here because either activity may finish first. If charging stops
            // while the imprinting flag is still set, nothing is reset until the second notice.
            if (!avatar.TestAvatarFlag(Avatar::kChargingModule) &&
                !avatar.TestAvatarFlag(Avatar::kImprinting)) {
                mWarpRecord.reset();
                if (local) {
                    mStateBits.Clear(kBitInteraction);
                    mStateBits.Clear(55);
                    mStateBits.Clear(58);
                    // The local player gets a settling period after the charge: the bit is set now
                    // and the timed event comes kChargeSettleMs later.
                    mStateBits.Set(kBitChargeSettling);
                    (void)ScheduleTimedEvent(kEventChargeSettled, kChargeSettleMs, 0, 0, 0);
                }
            }
            break;
        case Avatar_AnchoringStarted:
            mBody.OnBeginAnchor();
            break;
        case Avatar_UnanchoringStarted:
            mBody.OnBeginUnanchor();
            break;
        case Avatar_ForcedStale:
            mSounds.PlayJumpGrunt();
            break;
        case Avatar_CrouchStarted:
            // The two bits are exchanged before the collision shape is updated, so crouching and
            // standing up are not left set together. The end of the crouch does the same in
            // reverse.
            mStateBits.Set(kBitCrouching);
            mStateBits.Clear(kBitStandingUp);
            UpdateCollisionShape();
            break;
        case Avatar_CrouchEnded:
            mStateBits.Set(kBitStandingUp);
            mStateBits.Clear(kBitCrouching);
            UpdateCollisionShape();
            break;
        case Avatar_CapacitorEngagedChanged:
            mLooks.OnCapacitorEngagedChanged();
            break;
        case Avatar_JumpThrustStarted:
            mCondition.OnJetsChanged(true);
            break;
        case Avatar_JumpThrustEnded:
            mCondition.OnJetsChanged(false);
            break;
        case Avatar_StaminaExhaustedChanged:
            // The flag already has its new value and so selects the line; a dead soldier gets
            // neither.
            if (local && !avatar.TestFlag(GameObject::kFlagDestroyed)) {
                mControls.PrintChatArgument(avatar.TestAvatarFlag(Avatar::kStaminaExhausted)
                                                ? "@AvatarFatigued"
                                                : "@AvatarRecoveredFromFatigue",
                                            {});
            }
            break;
        case Avatar_AutorunChanged:
            // Only the heavy exosuit makes a sound when autorun is switched, and other soldiers
            // hear it under their own flags.
            if (armor != nullptr && avatar.GetExosuitType() == kHeavyExosuit) {
                mControls.QueueSoundEntry(
                    avatar.TestAvatarFlag(Avatar::kAutorun) ? armor->autorunEngageSound
                                                            : armor->autorunDisengageSound,
                    local ? FILE_LOCAL::kOwnSoundFlags44 : FILE_LOCAL::kOtherSoundFlags);
            }
            break;
        case Avatar_ImplantStateChanged: {
            const auto* change = static_cast<const AvatarImplantStateChangedMessage*>(message);
            mCondition.OnImplantStateMessage(change->GetFirst(), change->GetSecond());
            // Runs after the state has been handled, since a holster change may have been waiting
            // for the implant.
            mArms.ReplayPendingHolster();
            break;
        }
        case Avatar_ImplantEnabled: {
            const auto* change = static_cast<const AvatarImplantEnabledMessage*>(message);
            mCondition.OnImplantEnabledMessage(change->GetFirst(), change->GetSecond());
            break;
        }
        case Avatar_MaxImplantsChanged:
            mCondition.OnMaxImplantsMessage(
                static_cast<const AvatarMaxImplantsChangedMessage*>(message)->GetValue());
            break;
        case Avatar_BattleRankChanged:
            // Crossing rank 23 with the bare-head option changes the head.
            if (avatar.TestAvatarFlag(Avatar::kHeadgearOption) &&
                (avatar.GetExosuitType() == 0 || avatar.GetExosuitType() == 1) &&
                IsBattleRankAbove23(avatar.GetBattleRank()) !=
                    IsBattleRankAbove23(
                        static_cast<const AvatarBattleRankChangedMessage*>(message)->GetValue())) {
                mLooks.InitializeHeadMeshSequence();
            }
            // The message holds the old rank, so music and help come only for a rise; a rank set
            // lower or sent again passes silently.
            if (local &&
                avatar.GetBattleRank() >
                    static_cast<const AvatarBattleRankChangedMessage*>(message)->GetValue()) {
                mCondition.OnRankRose("xpe_battle_rank_", avatar.GetBattleRank());
            }
            break;
        case Avatar_CommandRankChanged:
            // The armour pieces follow the rank in either direction and for every soldier; only
            // the announcement needs a rise of the local player.
            mLooks.RefreshCommandRankArmor();
            if (local &&
                avatar.GetCommandRank() >
                    static_cast<const AvatarCommandRankChangedMessage*>(message)->GetValue()) {
                mCondition.OnRankRose("xpe_command_rank_", avatar.GetCommandRank());
            }
            break;
        case Avatar_SearchStateChanged:
            // The first notice after a search-state attribute is the server's
            // own; later ones are the player's changes, reported back.
            if (SessionFace* game = Session();
                game != nullptr && game->GetPlayerObject() == mGameObject) {
                // The bit tells the first notice from later ones: the first only sets it, and from
                // then on each change is sent to the server.
                if (mStateBits.Test(kBitSearchReported)) {
                    if (KorvaneComm* comm = mControls.WorldSession()) {
                        comm->SendGenericAction36Or37(avatar.GetSearchState() != 0);
                    }
                } else {
                    mStateBits.Set(kBitSearchReported);
                }
            }
            break;
        case GameObject_Teleported: {
            // The local player sees the arrival in the teleport light until
            // it ends; the arrival's effect (of the message's package) lasts
            // the message's seconds and fades out with the end.
            SessionFace* game = local ? Session() : nullptr;
            // The flag tells arrival from end, as both come with the same code. Other soldiers get
            // the effect without the light, because game is null for them.
            if (avatar.TestFlag(GameObject::kFlagTeleporting)) {
                if (game != nullptr) {
                    game->Lights().BeginTeleportLight();
                }
                const auto* teleport = static_cast<const GameObjectTeleportedMessage*>(message);
                // Kept in a member because the end of the teleport has to fade out the effect from
                // the same package. Zero and negative kinds use package 0.
                mTeleportEffectPackage =
                    teleport->mKind > 0 ? static_cast<size_t>(teleport->mKind) : 0;
                FadeEffect(InternName(FILE_LOCAL::kTeleportEffect), 0, true,
                           mTeleportEffectPackage);
                // A negative duration counts as zero, which also keeps the cast below from turning
                // it into a huge delay; 3 seconds become 3000 ms.
                const int32_t seconds = teleport->mValue > 0 ? teleport->mValue : 0;
                (void)ScheduleTimedEvent(kEventTeleportArrival,
                                         static_cast<uint32_t>(seconds) * 1000u, 0, 0, 0);
            } else {
                if (game != nullptr) {
                    game->Lights().EndTeleportLight();
                }
                FadeEffect(InternName(FILE_LOCAL::kTeleportEffect), 0, false,
                           mTeleportEffectPackage);
            }
            break;
        }
        case Avatar_ZipLineChanged:
            OnZipLineChanged();
            break;
        case Avatar_ShortcutChanged:
            // Our own shortcuts only: another soldier's are not our requests.
            if (local && avatar.TestFlag(GameObject::kFlagActive)) {
                if (KorvaneComm* comm = mControls.WorldSession()) {
                    comm->SendCreateShortcut(
                        avatar.GetGuid(),
                        static_cast<const AvatarShortcutChangedMessage*>(message)->GetValue());
                }
            }
            break;
        case Avatar_Attribute42Changed:
            // The outfit decal number changed: the body's decal and the hat's
            // logo follow the new material.
            if (message->mSubject == mGameObject) {
                RefreshDecalMaterial();
                mLooks.RefreshOutfitDecal();
                mLooks.RefreshHatLogo();
            }
            break;
        case Avatar_ShortcutBankChanged:
            // As with single shortcuts, only the active local player's change is sent; another
            // soldier's bank is not ours to report.
            if (local && avatar.TestFlag(GameObject::kFlagActive)) {
                if (KorvaneComm* comm = mControls.WorldSession()) {
                    comm->SendChangeShortcutBank(
                        avatar.GetGuid(),
                        static_cast<const AvatarShortcutBankChangedMessage*>(message)->GetValue());
                }
            }
            break;
        case GameObject_ChildMoved: {
            const auto* moved = static_cast<const GameObjectChildMovedMessage*>(message);
            // The arms get the slot the item came from, since the item itself already reports the
            // new one.
            mArms.OnChildMoved(moved->mChild, moved->mOldSlot);
            break;
        }
        case Avatar_SexChanged:
            // The pieces are made for one body; the next refresh makes them anew.
            mLooks.ReleaseAttachedMeshes();
            break;
        case Avatar_StanceChanged:
            // The stance value is passed on as the grenade state; values other than 1 and 2 are
            // dropped there.
            mCondition.OnGrenadeStateChanged(avatar.GetStance());
            break;
        case Avatar_UsedObject:
            // The sound is for the user alone, so other soldiers' use of an object is silent here.
            if (local) {
                mArms.PlayMedkitSound(
                    static_cast<const AvatarUsedObjectMessage*>(message)->GetValue());
            }
            break;
        case Avatar_AnchoredChanged:
            mCondition.OnAnchoredChanged();
            break;
        case GameObject_ModuleCarrierChanged:
            MarkNearbyVehicles();
            break;
        case Avatar_CertificationChanged:
            // A lost certification takes from the player's hands what he may
            // no longer use.
            if (local &&
                static_cast<const AvatarCertificationChangedMessage*>(message)->GetFirst() == 0) {
                // An item he may still use stays in his hands, so losing an unrelated
                // certification changes nothing.
                GameObject* held = avatar.GetHeldObject();
                if (held != nullptr && !avatar.CanUseObject(held)) {
                    // Set before the hands are emptied, so that whatever reacts to the change
                    // already finds the reason.
                    mStateBits.Set(FILE_LOCAL::kBitHeldLostCertification);
                    avatar.SetHeldObject(nullptr);
                }
            }
            break;
        default:
            break;
    }
    // The local player marks the vehicles near him after a change of suit or
    // of what he carries.
    if (local && (message->mCode == Avatar_ArmorChanged ||
                  message->mCode == GameObject_BallCarrierChanged)) {
        // Done after the switch, so the case for the code has finished its own work first.
        MarkNearbyVehicles();
    }
}
