/*
 * Runs one placed mesh through its open and closed states, its animations, its effect packages and
 * its scripted rotation. Requests such as Open, Close and TriggerAnimation mostly set bits in
 * flags_ and times, and Update later acts on them. GetSequence builds the model instance on first
 * demand and records which animations it has, which decides whether opening is shown by an
 * animation or by changing opacity. Until that instance exists, open and close switch state at
 * once and material changes go to the action's own override set. Script and effect events arrive
 * through OnScriptEvent, which handles spin here and hands the rest to the bound state.
 */
#include "game_engine/mesh/MeshAction.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "game_engine/Engine3dGlobals.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"
#include "game_engine/materials/CustomMaterial.h"
#include "game_engine/mesh/MeshItem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/Skeleton.h"
#include "game_engine/sequence/MeshSequenceFactory.h"
#include "game_engine/surfaceeffects/SurfaceEffects.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The keys an item's own package is started with.
const char* const kStartKeys[] = {"init", "idle", "idle1", "idle2", "idle3", "idle4"};

// Rounds half to even, as the transitions and rotations do.
int32_t RoundEven(float value) {
    // With the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    return int32_t(std::nearbyint(value));
}

}  // namespace FILE_LOCAL
}  // namespace

// Builds the action in the caller's memory, which must hold StorageSize() bytes and be suitably
// aligned, so it is ended by a destructor call and not by delete. The links are copied here: a
// later change through GetLinks() reaches only actions made after it.
MeshActionLink* MeshActionFactory::Make(void* storage) {
    return new (storage) MeshAction(links_);
}

MeshAction::MeshAction(const MeshActionLinks& links) : links_(links) {}

// Effect packages go first because effectPackage_ may have been created on sequence_. The
// animation system is then taken off the sequence before the sequence itself is released.
MeshAction::~MeshAction() {
    ReleasePackage(attachmentEffects_);
    ReleasePackage(effectPackage_);
    if (system_ != nullptr && sequence_ != nullptr) {
        sequence_->RemoveAnimationSystem(system_);
    }
    system_ = nullptr;
    if (links_.sequences != nullptr) {
        if (sequence_ != nullptr) {
            links_.sequences->ReleaseMeshSequence(sequence_);
        }
        if (alternate_ != nullptr) {
            links_.sequences->ReleaseMeshSequence(alternate_);
        }
    }
    if (materials_ != nullptr) {
        FreeCustomMaterial(materials_);
    }
}

float MeshAction::Now() const {
    return links_.core != nullptr ? links_.core->GetAccumulatedTime() : 0.0f;
}

// There is one slot, so a newer request replaces one that has not started. pending_ keeps its name
// after the start, and StopAnimation relies on that to recognise the latest animation.
void MeshAction::Pend(StringRef animation) {
    pending_ = animation;
    pendingTime_ = Now();
    flags_ |= kPending;
}

// Takes the pointer by reference so the caller's member is cleared too and can't be released
// twice.
void MeshAction::ReleasePackage(EffectPackage*& package) {
    if (package != nullptr && links_.packages != nullptr) {
        links_.packages->ReleasePackage(package);
    }
    package = nullptr;
}

void MeshAction::PlaceAtState(EffectPackage& package) {
    if (state_ == nullptr) {
        return;
    }
    Vector3d position;
    Quaternion rotation;
    state_->GetLocation(position, rotation);
    package.position = position;
}

// The override set is created once and kept until the destructor. The item's materials are copied
// into it, so later changes to this mesh don't alter the item's set.
void MeshAction::Bind(MeshState& state) {
    state_ = &state;
    if (materials_ == nullptr) {
        materials_ = NewCustomMaterial();
    }
    const MeshItem* item = state.GetItem();
    if (item != nullptr && item->customMaterials != nullptr) {
        materials_->CopyFrom(*item->customMaterials);
    }
}

// The first successful call creates the instance; later calls return it whatever name they pass.
// Asking for the alternate falls back to the main sequence when there is none. A null answer
// stores nothing, so the next call tries again.
MeshSequence* MeshAction::GetSequence(StringRef meshSystemName, bool alternate) {
    if (alternate && alternate_ != nullptr) {
        return alternate_;
    }
    if (sequence_ != nullptr) {
        return sequence_;
    }
    const MeshItem* item = state_ != nullptr ? state_->GetItem() : nullptr;
    const MeshSystem* system = item != nullptr ? item->meshSystem : nullptr;
    // Only mesh systems with skeletons get an instance; the others stay on the paths that work
    // without a sequence.
    if (system == nullptr || (system->flags & msf::MSF_SKELETONS) == 0 ||
        links_.sequences == nullptr) {
        return nullptr;
    }
    sequence_ = links_.sequences->CreateMeshSequence(meshSystemName);
    if (sequence_ == nullptr) {
        return nullptr;
    }
    sequence_->SetAnimationDistance(kAnimationDistance);
    // Underground maps light their instances as they are.
    const Engine3dGlobals* options = links_.sequences->GetLinks().options;
    const bool underground = options != nullptr && options->IsFlagSet(e3dflag::kUnderground);
    if ((item->flags & MeshItem::kSuppressible) == 0 && !underground) {
        std::vector<MeshSequence*> marked = {sequence_};
        // The list grows while it is walked, which reaches children of children as well. It is
        // read by index because push_back may move the storage and would invalidate iterators.
        for (size_t i = 0; i < marked.size(); ++i) {
            marked[i]->GetCustomMaterial(true)->flags |= CustomMaterial::kForceInterior;
            for (MeshSequence* child : marked[i]->GetChildren()) {
                marked.push_back(child);
            }
        }
    }
    if (links_.animations != nullptr) {
        system_ = sequence_->AttachAnimationSystem(meshSystemName, *links_.animations);
    }
    if (system_ != nullptr) {
        // These two bits choose how a change is shown: with the bit set the animation plays and
        // UpdateTransition leaves the opacity alone, without it the opacity changes instead.
        flags_ |= system_->HasTrigger(InternName("open")) ? kHasOpen : 0;
        flags_ |= system_->HasTrigger(InternName("close")) ? kHasClose : 0;
        // The idle animation is only requested here; the next Update starts it.
        if (system_->HasTrigger(InternName("idle"))) {
            Pend(InternName("idle"));
        }
    }
    if (meshSystemName == InternName("manned_turret")) {
        alternate_ = links_.sequences->CreateMeshSequence(InternName("manned_turret_destroyed"));
    }
    return alternate && alternate_ != nullptr ? alternate_ : sequence_;
}

void MeshAction::PlaceSequence(MeshSequence& sequence, const Vector3d& position,
                               const Quaternion& rotation) {
    sequence.position = position;
    sequence.SetPos(0, position);
    sequence.SetQuat(0, rotation, true);
    sequence.Refresh();
}

// With a sequence, kOpen is set only once the transition has run out, and a call while still
// opening starts the second again. Without a sequence, a closed mesh counts as open at once. The
// answer is true even when nothing changes.
bool MeshAction::Open(int32_t playAnimation) {
    flags_ &= ~kAskedClose;
    flags_ |= kAskedOpen | kTransition;
    const float now = Now();
    if (sequence_ != nullptr) {
        transitionEnd_ = 0;
        if ((flags_ & kOpen) == 0) {
            if ((flags_ & kHasOpen) != 0 && playAnimation != 0) {
                Pend(InternName("open"));
            }
            flags_ &= ~(kOpen | kClosed | kClosing);
            flags_ |= kOpening;
            transitionLength_ = kTransitionSeconds;
            transitionEnd_ = now + kTransitionSeconds;
        }
    } else if ((flags_ & kClosed) != 0) {
        flags_ &= ~(kClosed | kClosing | kAskedClose);
        flags_ |= kOpening | kOpen;
        changeTime_ = now;
    }
    return true;
}

// Mirrors Open: a sequence gets a timed transition that ends in kClosed, while an open mesh
// without one is marked closed immediately.
bool MeshAction::Close(int32_t playAnimation) {
    flags_ &= ~kAskedOpen;
    flags_ |= kAskedClose | kTransition;
    const float now = Now();
    if (sequence_ != nullptr) {
        if ((flags_ & kClosed) == 0) {
            flags_ &= ~(kAskedOpen | kOpen | kClosed | kOpening);
            flags_ |= kClosing;
            if ((flags_ & kHasClose) != 0 && playAnimation != 0) {
                Pend(InternName("close"));
            }
            transitionLength_ = kTransitionSeconds;
            transitionEnd_ = now + kTransitionSeconds;
        }
    } else if ((flags_ & kOpen) != 0) {
        flags_ &= ~(kAskedOpen | kOpen | kOpening);
        flags_ |= kClosed | kClosing;
        changeTime_ = now;
    }
    return true;
}

void MeshAction::Update() {
    if (links_.packages != nullptr) {
        links_.packages->QueueForUpdate(attachmentEffects_);
        links_.packages->QueueForUpdate(effectPackage_);
    }
    // The request is used up even when there is no animation system, so it won't start later when
    // one appears.
    if ((flags_ & kPending) != 0) {
        flags_ &= ~kPending;
        if (system_ != nullptr) {
            // An animation asked for while the mesh went unseen starts where
            // it would be by now.
            const float duration = system_->GetAnimationDuration(pending_);
            // The start is the time since the request, limited to the duration. With a duration of
            // 3, a request made 1.2 ago starts at 1.2 and one made 5 ago starts at 3, its end.
            const float start =
                duration > kLongAnimation ? 0.0f : std::min(duration, Now() - pendingTime_);
            system_->RestartAnimation(pending_, 1.0f, nullptr, start);
        }
    }
    // Open and Close set this bit and the end of a transition leaves it set, so the settled state
    // goes on applying its opacity at each update.
    if ((flags_ & kTransition) != 0) {
        UpdateTransition();
    }
}

void MeshAction::SetOpacity(int32_t alpha, bool children) {
    if (sequence_ != nullptr) {
        sequence_->SetAlpha(std::clamp(alpha, 0, 255), 0, 0, children);
    }
}

// Opening fades the mesh out and closing fades it in: an open mesh has opacity 0, a closed one
// 255. This applies only where the matching animation is missing.
void MeshAction::UpdateTransition() {
    const float now = Now();
    const bool opening = (flags_ & kOpening) != 0, closing = (flags_ & kClosing) != 0;
    // The pass after the end time settles the state and sets the final opacity on the children
    // too; the steps in between touch only the instance itself.
    if ((opening || closing) && now > transitionEnd_) {
        if (opening) {
            flags_ = (flags_ & ~kOpening) | kOpen;
            if ((flags_ & kHasOpen) == 0) {
                SetOpacity(0, true);
            }
        } else {
            flags_ = (flags_ & ~kClosing) | kClosed;
            if ((flags_ & kHasClose) == 0) {
                SetOpacity(255, true);
            }
        }
        return;
    }
    const float length = transitionLength_;
    // Only the end time is stored, so the elapsed part is worked back from it. A quarter second
    // into a one-second transition it is 0.25, giving opacity 191 when opening (255 - 63.75,
    // rounded) and 64 when closing.
    const float elapsed = length - (transitionEnd_ - now);
    if (opening) {
        if ((flags_ & kHasOpen) == 0) {
            SetOpacity(FILE_LOCAL::RoundEven(255.0f - elapsed / length * 255.0f), false);
        }
    } else if (closing) {
        if ((flags_ & kHasClose) == 0) {
            SetOpacity(FILE_LOCAL::RoundEven(elapsed / length * 255.0f), false);
        }
    } else if ((flags_ & kOpen) != 0) {
        if ((flags_ & kHasOpen) == 0) {
            SetOpacity(0, false);
        }
    } else if ((flags_ & kClosed) != 0 && (flags_ & kHasClose) == 0) {
        SetOpacity(255, false);
    }
}

// Each call replaces the cache with a new one, so a pointer obtained earlier from GetLodState() is
// no longer valid.
void MeshAction::SetLodState(LODCurve* curve) {
    curve_ = curve;
    lod_ = std::make_unique<LODCache>();
}

// Leaves the caller's angles untouched until a first spin event has set kRotated.
bool MeshAction::GetRotation(int32_t angles[3]) const {
    if ((flags_ & kRotated) == 0) {
        return false;
    }
    std::copy(angles_, angles_ + 3, angles);
    return true;
}

bool MeshAction::OnBothPackages(bool (EffectPackage::*op)(StringRef, float), StringRef key,
                                float time) {
    // Both results are computed before they are combined; joining the calls directly with || would
    // skip the second package whenever the first took the key.
    const bool a = attachmentEffects_ != nullptr && (attachmentEffects_->*op)(key, time);
    const bool b = effectPackage_ != nullptr && (effectPackage_->*op)(key, time);
    return a || b;
}

bool MeshAction::FadeInKey(StringRef key, float time) {
    return OnBothPackages(&EffectPackage::FadeInKey, key, time);
}

bool MeshAction::FadeOutKey(StringRef key, float time) {
    return OnBothPackages(&EffectPackage::FadeOutKey, key, time);
}

bool MeshAction::ToggleKey(StringRef key, float time) {
    return OnBothPackages(&EffectPackage::ToggleKey, key, time);
}

// With a sequence the removal happens there. Otherwise the swaps under the name leave the action's
// own set, and a null name then puts the item's own swaps back. That second path answers true even
// if nothing was removed.
bool MeshAction::ToggleEffectKey(CustomMaterial* itemMaterials, StringRef name) {
    if (sequence_ != nullptr) {
        return sequence_->RemoveMaterial(name);
    }
    if (materials_ == nullptr) {
        return false;
    }
    materials_->RemoveMaterialSwaps(name);
    if (name.IsNull() && itemMaterials != nullptr) {
        for (const MaterialSwap& swap : itemMaterials->Swaps()) {
            if (materials_->swapList == nullptr) {
                materials_->swapList = std::make_unique<std::vector<MaterialSwap>>();
            }
            materials_->swapList->push_back(swap);
            // The flag has to go with the list, since ChooseMaterial looks at swaps only when
            // kHasSwaps is set.
            materials_->flags |= CustomMaterial::kHasSwaps;
        }
    }
    return true;
}

// Refuses names the animation system has no trigger for, so such a name never displaces a waiting
// request.
bool MeshAction::TriggerAnimation(StringRef name) {
    if (system_ == nullptr || !system_->HasTrigger(name)) {
        return false;
    }
    Pend(name);
    return true;
}

bool MeshAction::StopAnimation(StringRef name) {
    if (system_ == nullptr) {
        return false;
    }
    // A request that hasn't started is simply cancelled. Otherwise influence is released only if
    // the name is the latest one requested. Any other name changes nothing, yet the answer is
    // still true.
    if ((flags_ & kPending) != 0) {
        if (pending_ == name) {
            flags_ &= ~kPending;
        }
    } else if (pending_ == name) {
        system_->ReleaseAllInfluence(true);
    }
    return true;
}

// Creates the override set if Bind has not done so yet. The colour is stored together with the
// flag that marks it as in use.
bool MeshAction::SetTfactor(uint32_t colour) {
    if (materials_ == nullptr) {
        materials_ = NewCustomMaterial();
    }
    materials_->GetColor()->textureFactor = colour;
    materials_->flags |= SurfaceEffects::kModulateColour;
    return true;
}

// Refused once Open or Close has set kTransition, because UpdateTransition then controls the
// opacity and would overwrite the value. Fractions are cut off and 300 becomes 255.
bool MeshAction::SetAlpha(float alpha, float overrideA, float overrideB, float children) {
    if (sequence_ == nullptr || (flags_ & kTransition) != 0) {
        return false;
    }
    sequence_->SetAlpha(std::min(int32_t(alpha), 255), int32_t(overrideA), int32_t(overrideB),
                        children != 0.0f);
    return true;
}

bool MeshAction::AttachEffectPackages(const Skeleton* attachments, const Matrix& matrix) {
    if (links_.packages == nullptr) {
        return false;
    }
    EffectPackage* package = links_.packages->CreateEmbeddedPackage(this);
    bool any = false;
    if (attachments != nullptr && attachments->bones.size() >= 2) {
        // Entry 0 is skipped, so a skeleton needs at least two entries to offer an attachment
        // point. Entries with nonzero flags are passed over as well.
        for (size_t i = 1; i < attachments->bones.size(); ++i) {
            const SkeletonBone& entry = attachments->bones[i];
            if (entry.flags == 0 && package->TriggerEmbeddedEffect(entry.name, entry.position,
                                                                   &entry.rotation, &matrix)) {
                any = true;
            }
        }
    }
    // When no attachment point started an effect, the new package is dropped and the one already
    // running stays in place.
    if (!any) {
        ReleasePackage(package);
        return false;
    }
    package->FadeInAll(1.0f);
    flags_ |= kAttachmentEffects;
    // A second attachment replaces the first rather than leaving it running.
    ReleasePackage(attachmentEffects_);
    attachmentEffects_ = package;
    PlaceAtState(*package);
    return true;
}

bool MeshAction::AttachEffectPackage(StringRef meshSystemName, const Skeleton* attachments,
                                     const Matrix& matrix) {
    if (links_.packages == nullptr) {
        return false;
    }
    // With an instance the package is created on it; without one it is placed from the attachment
    // points and the matrix.
    EffectPackage* package =
        sequence_ != nullptr
            ? links_.packages->CreatePackage(sequence_, meshSystemName, this)
            : links_.packages->CreatePlacedPackage(attachments, meshSystemName, &matrix, this);
    if (package == nullptr) {
        return false;
    }
    // The old package is released only after the new one exists, so a failed creation keeps the
    // current effects.
    ReleasePackage(effectPackage_);
    effectPackage_ = package;
    for (const char* key : FILE_LOCAL::kStartKeys) {
        package->TriggerEffect(InternName(key));
    }
    PlaceAtState(*package);
    return true;
}

// The spin events work on this action alone and need no bound state. The others are passed to the
// state and answer false even when carried out, so false doesn't mean the event was ignored.
bool MeshAction::OnScriptEvent(int32_t type, StringRef name, const float (&values)[3],
                               int32_t scope, StringRef data) {
    const float a = values[0];
    switch (type) {
        case kSpin:
            for (int i = 0; i < 3; ++i) {
                // The sum is kept as a float and only the result is rounded, so small steps add
                // up: steps of 0.4 at factor 1 give sums 0.4, 0.8 and 1.2, hence angles 0, 1 and
                // 1. Rounding each step would stay at 0.
                accumulators_[i] += values[i] * factor_;
                angles_[i] = FILE_LOCAL::RoundEven(accumulators_[i]);
            }
            flags_ |= kRotated;
            return true;
        case kSpinUp:
        case kSpinDown: {
            // The answer is whether the factor moved.
            const float before = factor_;
            // The factor stays between 0 and 1: 0.9 raised by 0.25 becomes 1. At the limit a
            // further event in the same direction changes nothing and answers false.
            if (type == kSpinUp && factor_ != 1.0f) {
                factor_ = std::min(factor_ + a, 1.0f);
            } else if (type == kSpinDown && factor_ != 0.0f) {
                factor_ = std::max(factor_ - a, 0.0f);
            }
            return factor_ != before;
        }
        default:
            break;
    }
    if (state_ == nullptr) {
        return false;
    }
    switch (type) {
        case kEffectOn:
            state_->FadeInKey(name, a, scope);
            break;
        case kEffectOff:
            state_->FadeOutKey(name, a, scope);
            break;
        case kToggleEffect:
            state_->ToggleKey(name, a, scope);
            break;
        case kChangeLight:
            state_->SetInteriorLighting(name, a, scope);
            break;
        case kSetSwapPackage:
            state_->ToggleMeshStateKey(name, scope, data);
            break;
        case kRemoveSwapPackage:
            state_->PlayKey(scope, data);
            break;
        case kTriggerAnimation:
            state_->TriggerAnimation(name, scope);
            break;
        case kStopAnimation:
            state_->StopAnimation(name, scope);
            break;
        default:
            break;
    }
    return false;
}

// The target serves as the scope of the state operations. The effector is not used, and the answer
// is dropped because this interface returns none.
void MeshAction::OnEffectEvent(int32_t event, StringRef name, Effector*, const float (&values)[3],
                               uint32_t target, StringRef second) {
    (void)OnScriptEvent(event, name, values, int32_t(target), second);
}

}  // namespace engine3d
