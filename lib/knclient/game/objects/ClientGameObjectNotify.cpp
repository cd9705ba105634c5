// How the client object answers its shared object's notices, the server's
// attributes and action codes.
#include <string>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeconstructEffect.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/buildings/BuildingMessages.h"
#include "knobjects/shared/buildings/generators/FacilityBenefitShield.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The entry is a function-local static, so it is built on the first call rather than at program
// start, and the returned reference stays valid for later calls.
const SoundEntry& DeconstructSound() {
    static const SoundEntry kEntry{StringRef("nanite_deconstruction.wav"), 1.0f, 30.0f};
    return kEntry;
}

}  // namespace FILE_LOCAL
}  // namespace

// Many cases act only when the message's subject is this client's own shared object, because the
// handler also receives notices from objects it observes, such as the building registered in the
// parent-changed case. A null message is ignored, and a code without a case does nothing.
void ClientGameObject::Notify(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    const bool own = message->mSubject == mGameObject;
    switch (message->mCode) {
        case GameObject_DeconstructChanged:
            if (own) {
                StartTakeApart(static_cast<uint32_t>(
                    static_cast<DeconstructChangedMessage*>(message)->mValue));
            }
            break;
        case GameObject_CloakChanged:
            // The CanCloak test keeps a cloak notice from touching the alpha of an object that
            // cannot cloak. For one that can, the target is 0 while cloaked and 255 otherwise.
            if (own && mGameObject->CanCloak()) {
                SetAlpha(mGameObject->IsCloaked() ? 0 : 255, 0, 2, 1, true);
            }
            break;
        case GameObject_ActiveChanged:
            // An object with a parent is skipped because its visibility is decided by the parent's
            // child messages, through ApplyChildVisibility. The hidden flag also blocks an object
            // in the destroyed sub-state, which sets it further down.
            if (own && mGameObject->GetParent() == nullptr && ShowsWhenActivated() &&
                !mFlags.Test(Flag::kHiddenInContainer)) {
                mFlags.Set(Flag::kVisible);
                SetShown(true);
            }
            break;
        case GameObject_ChildAdded:
        case GameObject_ChildMoved:
        case GameObject_ChildRemoved:
            if (own) {
                HandleChildMessage(message);
            }
            break;
        case GameObject_CentroidRequested:
            if (own) {
                UpdateTargetPosition();
            }
            break;
        case GameObject_Destroyed:
            if (own) {
                OnDestroyedNotice();
            }
            break;
        case GameObject_EmpireChanged:
            if (own) {
                ApplySkins();
                RegisterSearch();
            }
            break;
        case GameObject_HealthChanged:
            if (own) {
                UpdateDamageTracker();
                // At zero health or below the damage tracker is still updated, but the object is
                // not registered with the clock.
                if (mGameObject->GetHealth() > 0.0f) {
                    RegisterClockObserver();
                }
            }
            break;
        case GameObject_Flag11Changed:
            if (own) {
                // The flag is read back from the shared object, not from the message, so the
                // effect follows the object's present state. The same boolean drives both the
                // jammed flag and the fade.
                const bool jammed = mGameObject->TestFlag(GameObject::kFlag11);
                mFlags.Set(Flag::kJammed, jammed);
                FadeEffect(StringRef("emp_burn"), 1000, jammed, 0);
            }
            break;
        case GameObject_MaxHealthChanged:
            UpdateDamageTracker();
            break;
        case GameObject_ParentChanged:
            if (own) {
                ZeroContactSums();
                auto* change = static_cast<GameObjectParentChangedMessage*>(message);
                GameObject* parent = change->mNewParent;
                // Something that needs power listens to the building it is placed in. The notices
                // then arrive with the building as subject, which is why the power case below does
                // not test for its own object.
                if (parent != nullptr && mProperties != nullptr && mProperties->NeedsPower() &&
                    parent->GetTypeId() == ObjectClassId::Building) {
                    parent->AddObserver(this, Building_PowerStateChanged);
                }
                // Set for a null new parent too, so leaving a container also marks the alpha for
                // renewal.
                mFlags.Set(Flag::kAlphaDirty);
            }
            break;
        case GameObject_PropertiesChanged:
            if (own) {
                RefreshProperties();
            }
            break;
        case GameObject_Deleting:
            if (own) {
                // When the object itself is being deleted its markers and module effect are shut
                // down. When the notice is about another object, that object is taken out of the
                // watched states instead, so they do not keep pointing at it.
                TerminateMarkers();
                SetModuleTrigger(false);
            } else if (message->mSubject != nullptr) {
                mGameObject->GetStates().RemoveWatched(message->mSubject);
            }
            break;
        case GameObject_ScaleChanged:
            if (own) {
                if (engine3d::Engine3d* engine = Engine()) {
                    const std::array<float, 3>& scale = mGameObject->GetScale();
                    // The scale goes to bone 0 of each mesh sequence, so an object built from
                    // several meshes is resized as a whole.
                    for (E3DHandle sequence : mMeshSequences) {
                        (void)engine->SetBoneScale(sequence, 0, scale[0], scale[1], scale[2]);
                    }
                }
            }
            break;
        case GameObject_StateChanged:
            if (own) {
                auto* change = static_cast<GameObjectStateChangedMessage*>(message);
                // Only kinds 5 and 9 have a sound; another kind leaves the pointer null and
                // nothing is queued.
                const char* sound = change->mKind == 5   ? "is_targeted.wav"
                                    : change->mKind == 9 ? "is_hacked.wav"
                                                         : nullptr;
                // A zero mAdded means the state was not added, so its going away is silent.
                if (change->mAdded != 0 && sound != nullptr) {
                    if (DeferredCommandQueue* queue = Queue()) {
                        (void)queue->QueueSoundRequest(StringRef(sound), 1,
                                                       mGameObject->GetPosition(), 25.0f, 0.6f, 0);
                    }
                }
            }
            break;
        case GameObject_StateUpdated:
            if (own) {
                // The clock registration and the flag go together: the flag marks that states need
                // ticking, and the registration asks for the clock calls.
                RegisterClockObserver();
                mFlags.Set(Flag::kTickStates);
            }
            break;
        case GameObject_ModuleCarrierChanged:
            if (own) {
                SetModuleTrigger(mGameObject->IsCarryingModule());
            }
            break;
        case GameObject_DestroyedSubStateChanged:
            if (own) {
                // The two branches mirror each other: shared visibility, shown state, hidden flag
                // and physics are switched together, and a new step in one needs its counterpart
                // in the other. Markers are the exception, being ended here but not restarted on
                // the way back.
                if (mGameObject->TestFlag(GameObject::kFlagDestroyedSubState)) {
                    mGameObject->SetVisible(false);
                    SetShown(false);
                    mFlags.Set(Flag::kHiddenInContainer);
                    TerminateMarkers();
                    DestroyPhysics();
                } else {
                    mGameObject->SetVisible(true);
                    mFlags.Clear(Flag::kHiddenInContainer);
                    SetShown(true);
                    CreatePhysics();
                }
            }
            break;
        case GameObject_VisibilityChanged:
            SetFullDetail(static_cast<VisibilityChangedMessage*>(message)->mVisible);
            break;
        case GameObject_Flag21Changed:
            // The flag's present value picks the direction: set starts the build-up, clear ends it
            // and drops the effect.
            if (mGameObject->TestFlag(GameObject::kFlag21)) {
                StartBuildUp();
            } else {
                mFlags.Clear(Flag::kBuildingUp);
                if (mDeconstructEffect != nullptr) {
                    // The meshes are placed at the object's position before the effect is
                    // released, so they do not stay where the effect may have left them.
                    const Vector3d at = mGameObject->GetPosition();
                    if (engine3d::Engine3d* engine = Engine()) {
                        for (E3DHandle sequence : mMeshSequences) {
                            (void)engine->SetPos(sequence, 0, at);
                        }
                    }
                    mDeconstructEffect.reset();
                }
            }
            break;
        case Building_PowerStateChanged:
            if (mProperties != nullptr && mProperties->NeedsPower()) {
                auto* power = static_cast<BuildingStateValueMessage*>(message);
                // A new value of 0 turns the ambient effects on, and a nonzero value turns them
                // off.
                mFlags.Set(Flag::kAmbientEnabled, power->mNewValue == 0);
            }
            break;
        default:
            break;
    }
}

// Keeps kVisible and kHiddenInContainer opposite to each other on the child's client object. The
// flags are written before SetShown, so code reached from that call already sees the new state. A
// child without a client object is left alone.
void ClientGameObject::ApplyChildVisibility(GameObject* child, bool show) {
    ClientGameObject* client = Of(child);
    if (client == nullptr) {
        return;
    }
    if (show) {
        client->mFlags.Clear(Flag::kHiddenInContainer);
        client->mFlags.Set(Flag::kVisible);
        client->SetShown(true);
    } else {
        client->mFlags.Clear(Flag::kVisible);
        client->mFlags.Set(Flag::kHiddenInContainer);
        client->SetShown(false);
    }
}

// Early returns skip the alpha mark at the end, so only a child change that was really handled
// sets it.
void ClientGameObject::HandleChildMessage(GameObjectMessage* message) {
    switch (message->mCode) {
        case GameObject_ChildAdded: {
            auto* added = static_cast<GameObjectChildAddedMessage*>(message);
            // A slot past the slot vector names no child of ours; slots the
            // object does not count as its own places (a vehicle's trunk, a
            // soldier's backpack) still hold children, which are hidden.
            if (added->mChild == nullptr ||
                added->mSlot >= mGameObject->GameObject::GetSlotCount()) {
                return;
            }
            // The child is added to its slot first and its visibility set afterwards, so the
            // choice made here has the last word. A heavy weapon ends up hidden even in a slot
            // that shows its children.
            OnChildAdded(added->mChild, added->mSlot);
            const bool heavy = added->mChild->GetTypeId() == ObjectClassId::HeavyWeapon;
            ApplyChildVisibility(added->mChild,
                                 ShowsChildInSlot(added->mChild, added->mSlot) && !heavy);
            break;
        }
        case GameObject_ChildMoved: {
            auto* moved = static_cast<GameObjectChildMovedMessage*>(message);
            if (moved->mChild == nullptr) {
                return;
            }
            // A move is judged by the new slot alone. Into a showing slot it is treated as an
            // addition there; into another it is hidden and then removed from the old slot. A
            // heavy weapon moved to a showing slot keeps the visibility it had.
            if (ShowsChildInSlot(moved->mChild, moved->mNewSlot)) {
                OnChildAdded(moved->mChild, moved->mNewSlot);
                if (moved->mChild->GetTypeId() != ObjectClassId::HeavyWeapon) {
                    ApplyChildVisibility(moved->mChild, true);
                }
            } else {
                ApplyChildVisibility(moved->mChild, false);
                OnChildRemoved(moved->mChild, moved->mOldSlot);
            }
            break;
        }
        case GameObject_ChildRemoved: {
            auto* removed = static_cast<GameObjectChildRemovedMessage*>(message);
            if (removed->mChild == nullptr) {
                return;
            }
            // A removed child is made visible again, since it no longer sits in a container, but a
            // heavy weapon is hidden. This runs before OnChildRemoved, while the child is still
            // attached on the client side.
            ApplyChildVisibility(removed->mChild,
                                 removed->mChild->GetTypeId() != ObjectClassId::HeavyWeapon);
            OnChildRemoved(removed->mChild, removed->mSlot);
            break;
        }
        default:
            return;
    }
    mFlags.Set(Flag::kAlphaDirty);
}

// Shared by take-apart and build-up, which differ in the direction flag and effect name. The mesh
// list must not be empty because its first element is read unchecked; both callers test for that,
// and for an effect already running, before they come here.
void ClientGameObject::StartDeconstructEffect(bool buildUp, StringRef effectName) {
    const bool avatar = mGameObject->GetTypeId() == ObjectClassId::Avatar;
    const std::vector<StringRef> names = GetMeshNames();
    // Taken as a copy, so the pointer handed to the effect refers to a local that lives until this
    // method returns.
    const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
    mDeconstructEffect = std::make_unique<DeconstructEffect>(
        names.empty() ? StringRef::NullName() : names.front(), effectName, mMeshSequences.front(),
        mGameObject->GetPosition(), angles.data(), avatar, 0.8f, avatar ? 4 : 32,
        avatar ? 1.6f : 2.0f, buildUp);
    if (DeferredCommandQueue* queue = Queue()) {
        // The entry's second number is passed ahead of its first, the same places that hold 25 and
        // 0.6 in the state sound in Notify.
        const SoundEntry& sound = FILE_LOCAL::DeconstructSound();
        (void)queue->QueueSoundRequest(sound.name, 1, mGameObject->GetPosition(), sound.second,
                                       sound.first, 65);
    }
}

// A running effect is never replaced: a second notice during the first returns before the flag is
// set. Mode 1 selects the warpgate effect, while mode 2, for example, selects the general one.
void ClientGameObject::StartTakeApart(uint32_t mode) {
    if (mDeconstructEffect != nullptr || mMeshSequences.empty()) {
        return;
    }
    mFlags.Set(Flag::kTakingApart);
    StartDeconstructEffect(false,
                           StringRef(mode == 1 ? "deconstruct_warpgate" : "deconstruct_effect"));
}

// Uses the same guard as StartTakeApart, so a build-up cannot begin while a take-apart effect
// exists. kBuildingUp is cleared again in Notify when flag 21 goes off.
void ClientGameObject::StartBuildUp() {
    if (mDeconstructEffect != nullptr || mMeshSequences.empty()) {
        return;
    }
    mFlags.Set(Flag::kBuildingUp);
    StartDeconstructEffect(true, StringRef("deconstruct_effect"));
}

// Ends the take-apart on both sides: the client flag and the shared object's deconstruct state.
// The meshes return to the object's position whether or not an effect exists, and a missing engine
// skips only that step.
void ClientGameObject::FinishTakeApart() {
    mFlags.Clear(Flag::kTakingApart);
    mGameObject->ClearDeconstruct();
    if (engine3d::Engine3d* engine = Engine()) {
        for (E3DHandle sequence : mMeshSequences) {
            (void)engine->SetPos(sequence, 0, mGameObject->GetPosition());
        }
    }
    mDeconstructEffect.reset();
}

// Plays out a destruction in two independent parts: the destruction effect, for active objects
// only, and then a wreck model or explosion chosen by object type and properties.
void ClientGameObject::OnDestroyedNotice() {
    // Put back to full so that an earlier fade does not carry into the destroyed look.
    mAlphaScale = 1.0f;
    if (mGameObject->TestFlag(GameObject::kFlagActive)) {
        // Extra status 2 suppresses the destruction effect, yet the module trigger below is still
        // switched off.
        if (mGameObject->GetExtraStatus() != 2) {
            if (DeferredCommandQueue* queue = Queue()) {
                EffectCreateRequest request;
                request.name = GetDestructionEffectName(Of(mGameObject->GetDestroyedBy()));
                request.position = mGameObject->GetPosition();
                const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
                std::copy(angles.begin(), angles.end(), request.orientation);
                request.flags = 1;
                (void)queue->QueueEffectCreateRequest(request);
            }
        }
        SetModuleTrigger(false);
    }
    const uint32_t type = mGameObject->GetTypeId();
    StringRef explosion;
    // A vehicle or shield generator with a destroyed model takes this path and never looks up an
    // explosion. Other objects, and those two types without a model, play one only if the
    // explosionname property is found.
    if (HasDestroyedPhysicsModel() &&
        (type == ObjectClassId::Vehicle || type == ObjectClassId::ShieldGenerator)) {
        OnDestroyedWithModel();
    } else if (mGameObject->LookupProperty(StringRef("explosionname"), explosion)) {
        if (engine3d::Engine3d* engine = Engine()) {
            const int32_t zero[3] = {0, 0, 0};
            const Vector3d& position = mGameObject->GetPosition();
            (void)engine->CreateEffect(explosion, &position, zero, E3DHandle(), 0, 1);
        }
    }
    mFlags.Clear(Flag::kDestroyedFlag30);
    TerminateMarkers();
}

// Tries three names in order. With a killer of class rifle, the property rifle_destruction is
// looked up first, then generic_destruction; if neither exists, the text generic_destruction
// itself is the effect name. A null killer starts at the second step.
StringRef ClientGameObject::GetDestructionEffectName(const ClientGameObject* killer) const {
    StringRef value;
    if (killer != nullptr) {
        const std::string key =
            std::string(killer->GetGameObject()->GetClassName().c_str()) + "_destruction";
        if (mGameObject->LookupProperty(StringRef(key.c_str()), value)) {
            return value;
        }
    }
    const StringRef generic("generic_destruction");
    if (mGameObject->LookupProperty(generic, value)) {
        return value;
    }
    return generic;
}

// Switches the effect for the carried module. The type whose effect is on is kept in mModuleType,
// because by the time it is switched off the object may carry another module or none.
void ClientGameObject::SetModuleTrigger(bool on) {
    // Switching on while already on first switches the old effect off. Going from type 3 to type
    // 5, the inner call builds the key from the stored 3 and resets it to 0, then the outer call
    // stores 5. The inner call passes false, so it goes no deeper.
    if (on && mFlags.Test(Flag::kModuleTriggerOn)) {
        SetModuleTrigger(false);
    }
    // Nothing is done when the state already matches or when there is no effect package to act on.
    if (mFlags.Test(Flag::kModuleTriggerOn) == on || GetEffectPackage(0).IsNull()) {
        return;
    }
    const int32_t type = on ? mGameObject->GetCarriedModuleType() : 0;
    // Being asked to switch on with a carried type of 0 falls through to the code below, so the
    // flag stays clear.
    if (on && type != 0) {
        mModuleType = static_cast<int16_t>(type);
        mFlags.Set(Flag::kModuleTriggerOn);
        const std::string key =
            std::string("module_trigger_") + ZureModuleTypeName(static_cast<uint32_t>(type));
        (void)FadeOutEffectKey(StringRef(key.c_str()), 0.0f);
        return;
    }
    // The key must be built before mModuleType is overwritten, or the wrong effect would be
    // addressed.
    const std::string key =
        std::string("module_trigger_") + ZureModuleTypeName(static_cast<uint32_t>(mModuleType));
    (void)FadeInEffectKey(StringRef(key.c_str()), 0.0f);
    mModuleType = static_cast<int16_t>(type);
    mFlags.Clear(Flag::kModuleTriggerOn);
}

// Returns whether the id is handled here, not whether something changed. An id without a case,
// such as 2, gives false and leaves the object untouched.
bool ClientGameObject::SetAttribute(uint32_t id, int32_t value) {
    GameObjectManager* manager = mGameObject->GetManager();
    switch (id) {
        case 0:
            mGameObject->SetHealth(static_cast<float>(value));
            return true;
        case 1:
            mGameObject->SetMaxHealth(static_cast<float>(value));
            return true;
        case 9:
            mGameObject->SetShieldStrength(static_cast<float>(value));
            return true;
        case 27:
            mGameObject->SetFlag11(value != 0);
            return true;
        case 29:
            mGameObject->SetDestroyedSubState(value != 0);
            return true;
        case 50:
            mGameObject->SetFlag16(value != 0);
            return true;
        case 51:
            mGameObject->SetExtraStatus(static_cast<uint32_t>(value));
            return true;
        case 54:
            SetBurnState(value);
            return true;
        case 64:
            mGameObject->SetTeleporting(value != 0);
            return true;
        case 68:
            // An object without a shield still reports the attribute as handled; the value is
            // simply dropped. The same holds for id 69.
            if (FacilityBenefitShield* shield = mGameObject->GetShield()) {
                shield->SetStrength(static_cast<float>(value));
            }
            return true;
        case 69:
            if (FacilityBenefitShield* shield = mGameObject->GetShield()) {
                shield->SetActive(value != 0);
            }
            return true;
        case 70:
            // Object identifiers are 16 bits wide, so only the low half of the value counts: 65538
            // becomes 2.
            mGameObject->SetLinkedObjectByGuid(static_cast<uint16_t>(value));
            return true;
        case 115:
            // Without a manager the identifier cannot be resolved, and the owner is set to null.
            mGameObject->SetOwner(
                manager != nullptr ? manager->GetObject(static_cast<uint16_t>(value)) : nullptr);
            return true;
        default:
            return false;
    }
}

// As with SetAttribute, the result tells whether the code was recognised. Codes 56 and 57 are a
// pair that switches the same privilege on and off.
bool ClientGameObject::HandleAction(uint32_t code) {
    switch (code) {
        case 20:
            OnActionHook();
            return true;
        case 22:
            mGameObject->SendMessage(GameObject_ActionNotice);
            return true;
        case 56:
            mGameObject->SetPrivileged(true);
            return true;
        case 57:
            mGameObject->SetPrivileged(false);
            return true;
        default:
            return false;
    }
}
