// The facade's animation-system, bone-template and animation-setting operations.
#include "game_engine/Engine3dAnimation.h"

#include <algorithm>
#include <cstring>

#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/AnimationFactory.h"
#include "game_engine/animation/AnimationSystem.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/resources/AnimationPackageFactory.h"
#include "game_engine/resources/BoneTemplateFactory.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// An optional template: a refused one counts as none.
const BoneTemplate* AsTemplate(E3DHandle h) {
    // Starts null, so a handle that yields no template reaches the trigger calls as a null
    // pointer. The result of GetOptional is dropped because the pointer alone carries the answer.
    BoneTemplate* out = nullptr;
    (void)Validate::GetOptional(h, "TriggerAnimation", out);
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

// The sequence creates the system; this method only makes the handle record that callers use to
// reach it. The record is owned by animationHandles_, not by the system, so the two have to be
// taken apart together in ReleaseAnimationSystem. A null handle comes back when the sequence
// doesn't resolve, when there is no package service, or when the attach fails.
E3DHandle Engine3dAnimation::CreateAnimationSystem(E3DHandle handle, StringRef package) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "CreateAnimationSystem");
    if (sequence == nullptr || engine_.packages_ == nullptr) {
        return {};
    }
    // Attaching comes before any record exists, so a failure here leaves animationHandles_ as it
    // was.
    AnimationSystem* system = sequence->AttachAnimationSystem(package, *engine_.packages_);
    if (system == nullptr) {
        return {};
    }
    // Records of systems gone with their sequences are dropped here.
    std::erase_if(engine_.animationHandles_,
                  [](const std::unique_ptr<EngineHandle>& h) { return h->Record() == nullptr; });
    // The record sits on the heap behind a unique_ptr, so its address stays the same when the
    // container grows or closes gaps. Both the system's back pointer and the returned handle
    // depend on that.
    auto record = std::make_unique<EngineHandle>();
    record->Install(system, HandleTag::AnimationSystem);
    system->SetHandle(record.get());
    // The handle has to be taken before the move below: after push_back the local pointer is null
    // and can no longer be dereferenced.
    const E3DHandle out = E3DHandle::Of(*record);
    engine_.animationHandles_.push_back(std::move(record));
    return out;
}

// Undoes CreateAnimationSystem in reverse: unhook the record from the system, have the sequence
// remove the system, then destroy the record. The answer is the sequence's own result, or false
// when no system was found.
bool Engine3dAnimation::ReleaseAnimationSystem(E3DHandle handle) {
    // A handle to another kind of object is turned away before anything is touched. A handle with
    // no record passes this test and is left to Validate::Get.
    if (handle.record != nullptr && handle.record->tag != HandleTag::AnimationSystem) {
        return false;
    }
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "ReleaseAnimationSystem");
    bool released = false;
    if (system != nullptr) {
        // Read while the system is still there: once RemoveAnimationSystem has run, the system
        // pointer is not used again, and the saved record address is what finds the entry to
        // erase.
        EngineHandle* record = system->GetHandle();
        system->SetHandle(nullptr);
        // The system knows its own sequence, so the caller needs only the system's handle.
        released = system->GetSequence().RemoveAnimationSystem(system);
        std::erase_if(engine_.animationHandles_, [record](const std::unique_ptr<EngineHandle>& h) {
            return h.get() == record;
        });
    }
    // Runs even if the handle did not resolve, so a failed release still clears out dead records.
    // With three records, one being released and another whose Record() is null, the first erase
    // leaves two and this one leaves one.
    std::erase_if(engine_.animationHandles_,
                  [](const std::unique_ptr<EngineHandle>& h) { return h->Record() == nullptr; });
    return released;
}

// The conditional takes in the whole && expression, so 1 needs both a resolved handle and a true
// result from the system. AnimId, HasTrigger and SetAnimationTime answer in the same way.
int32_t Engine3dAnimation::ComputeRefPose(E3DHandle handle, int32_t x, int32_t y) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "ComputeRefPose");
    return system != nullptr && system->ComputeRefPose(x, y) ? 1 : 0;
}

// The 1 says only that the handle resolved. What the system made of the count is discarded, so a
// caller cannot learn it from here.
int32_t Engine3dAnimation::ReserveAnimIndex(E3DHandle handle, int32_t count,
                                            E3D_AnimationCallback* notify) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "ReserveAnimIndex");
    if (system == nullptr) {
        return 0;
    }
    (void)system->ReserveAnimIndex(count, notify);
    return 1;
}

int32_t Engine3dAnimation::AnimId(E3DHandle handle, int32_t slot, StringRef name) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "AnimId");
    return system != nullptr && system->AnimId(slot, name) ? 1 : 0;
}

// The lambda returns nothing, so the answer comes from Validate::With and speaks for the handle,
// not for the callback.
bool Engine3dAnimation::RegisterAudioCallback(E3DHandle handle, E3D_AudioCallback* callback) {
    return Validate::With<AnimationSystem>(
        handle, "RegisterAudioCallback",
        [&](AnimationSystem& system) { system.RegisterAudioCallback(callback); });
}

int32_t Engine3dAnimation::HasTrigger(E3DHandle handle, StringRef name) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "HasTrigger");
    return system != nullptr && system->HasTrigger(name) ? 1 : 0;
}

bool Engine3dAnimation::TriggerAnimation(E3DHandle handle, StringRef name, float mode,
                                         E3DHandle boneTemplate, int32_t& second) {
    // Cleared ahead of the handle check so that the caller reads 0 on the failing path too;
    // nothing later in this method writes it.
    second = 0;
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "TriggerAnimation");
    if (system == nullptr) {
        return false;
    }
    return system->TriggerAnimation(name, mode, FILE_LOCAL::AsTemplate(boneTemplate));
}

// Same path as the overload by name, but the animation is picked by slot and the bool becomes 1 or
// 0. A bone template that is refused does not stop the trigger.
int32_t Engine3dAnimation::TriggerAnimation(E3DHandle handle, int32_t slot, float mode,
                                            E3DHandle boneTemplate) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "TriggerAnimation");
    if (system == nullptr) {
        return 0;
    }
    return system->TriggerAnimation(slot, mode, FILE_LOCAL::AsTemplate(boneTemplate)) ? 1 : 0;
}

int32_t Engine3dAnimation::TriggerAnimationEndingTransition(E3DHandle handle, StringRef name,
                                                            float mode, E3DHandle boneTemplate) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "TriggerAnimation");
    if (system == nullptr) {
        return 0;
    }
    // The running one-shot gives way: the named animation starts over from
    // its beginning in its place.
    return system->RestartAnimation(name, mode, FILE_LOCAL::AsTemplate(boneTemplate), 0.0f) ? 1 : 0;
}

bool Engine3dAnimation::ReleaseAllInfluence(E3DHandle handle, bool forget) {
    return Validate::With<AnimationSystem>(
        handle, "ReleaseAllInfluence",
        [&](AnimationSystem& system) { system.ReleaseAllInfluence(forget); });
}

// An unresolved handle gives 0, which a caller cannot tell from a duration of 0 reported by the
// system.
float Engine3dAnimation::GetAnimationDuration(E3DHandle handle, StringRef name) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "GetAnimationDuration");
    return system != nullptr ? system->GetAnimationDuration(name) : 0.0f;
}

float Engine3dAnimation::GetAnimationDuration(E3DHandle handle, int32_t slot) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "GetAnimationDuration");
    return system != nullptr ? system->GetAnimationDuration(slot) : 0.0f;
}

int32_t Engine3dAnimation::SetAnimationTime(E3DHandle handle, int32_t slot, float time) {
    AnimationSystem* system = Validate::Get<AnimationSystem>(handle, "SetAnimationTime");
    return system != nullptr && system->SetAnimationTime(slot, time) ? 1 : 0;
}

E3DHandle Engine3dAnimation::LocateBoneTemplate(StringRef name) {
    return engine_.boneTemplates_->LocateBoneTemplate(name);
}

// False also covers a valid sequence that has no animation systems; in that case dt is not passed
// on at all.
bool Engine3dAnimation::ProcessAnims(E3DHandle handle, float dt) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "ProcessAnims");
    if (sequence == nullptr || sequence->GetAnimationSystemCount() == 0) {
        return false;
    }
    sequence->ProcessAnims(dt);
    return true;
}

// The factor is handed over as given and not multiplied by the one in force: calls with 2.0 and
// then 0.5 pass on 0.5, not 1.0.
void Engine3dAnimation::AdjustAnimationSpeed(E3DHandle handle, float factor) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "AdjustAnimationSpeed");
        sequence != nullptr) {
        sequence->SetSpeedFactor(factor);
    }
}

void Engine3dAnimation::ResumeNormalAnimSpeed(E3DHandle handle) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "ResumeNormalAnimSpeed");
        sequence != nullptr) {
        sequence->SetSpeedFactor(1.0f);
    }
}

// The fallback equals what ResumeNormalAnimSpeed sets, so a bad handle reads as normal speed.
float Engine3dAnimation::GetAnimSpeedAdjustment(E3DHandle handle) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetAnimSpeedAdjustment");
    return sequence != nullptr ? sequence->GetSpeedFactor() : 1.0f;
}

// The sequence receives the square of the distance: 20 is passed on as 400. The sign is lost on
// the way, so -20 gives 400 as well.
void Engine3dAnimation::SetAnimationLODBias(E3DHandle handle, float distance) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetAnimationLODBias");
        sequence != nullptr) {
        sequence->SetAnimationDistance(distance * distance);
    }
}

bool Engine3dAnimation::SetAnimateOnDraw(E3DHandle handle, bool on) {
    return Validate::With<MeshSequence>(handle, "blah", [&](MeshSequence& sequence) {
        sequence.SetFlag(MeshSequence::kAnimateWhileDrawing, on);
    });
}

void Engine3dAnimation::SetNeverThrottleAnimation(E3DHandle handle, bool on) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetForceFullRes");
        sequence != nullptr) {
        sequence->SetFlag(MeshSequence::kNeverThrottle, on);
    }
}

// The result is the position in kNames, so reordering the array changes what callers get: "run"
// gives 1, and a name not listed, such as "jump", gives -1. The names are interned once, on the
// first call.
int32_t Engine3dAnimation::GetLocomotionIndex(StringRef name) {
    static const StringRef kNames[3] = {InternName("walk"), InternName("run"), InternName("land")};
    for (int32_t i = 0; i < 3; ++i) {
        if (kNames[i] == name) {
            return i;
        }
    }
    return -1;
}

bool Engine3dAnimation::OpenAnimationPack(StringRef name, int32_t slot) {
    // A slot outside 0..10 opens nothing; the answer is true either way.
    (void)engine_.animations_->OpenPack(name, slot);
    return true;
}

// Both limits go through unchanged; this method neither clamps them nor checks that the minimum is
// the smaller.
void Engine3dAnimation::SetAnimationCacheLimits(float minimum, float maximum) {
    engine_.animations_->SetUnloadLimits(minimum, maximum);
}

void Engine3dAnimation::WriteAnimationCache() {
    // Nothing is written when the file cannot be made.
    (void)engine_.animations_->WriteAnimationCache();
}

}  // namespace engine3d
