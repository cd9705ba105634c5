// The facade's model-instance appearance operations.
#include "game_engine/Engine3dLooks.h"

#include <algorithm>

#include "game_engine/Engine3d.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/materials/Material.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshSystem.h"
#include "game_engine/sequence/MeshSequenceBase.h"
#include "game_engine/world/QuadTree.h"

namespace engine3d {

// The mesh system of the sequence's base carries out the swap, on the custom material object the
// sequence hands over. A sequence without a base, or a base without a mesh system, therefore
// answers 0, the same as a bad handle or a swap that fails.
int32_t Engine3dLooks::SetSkin(E3DHandle handle, StringRef skin, StringRef mode) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetSkin");
    MeshSequenceBase* base = sequence != nullptr ? sequence->GetBase() : nullptr;
    if (base == nullptr || base->meshSystem == nullptr) {
        return 0;
    }
    return base->meshSystem->SwapSkin(*sequence->GetCustomMaterial(true), skin, "skin", mode) ? 1
                                                                                              : 0;
}

// The 1 tells only that the handle gave a sequence. The name isn't tested here as it is in
// SetSecondPassMaterial: whatever LocateMaterial answers goes straight to the sequence.
int32_t Engine3dLooks::ShowMaterial(E3DHandle handle, StringRef material, int32_t) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "ShowMaterial");
    if (sequence == nullptr) {
        return 0;
    }
    sequence->ShowMaterial(engine_.materials_->LocateMaterial(material));
    return 1;
}

// Answers by the same rule as ShowMaterial: 1 once the handle gives a sequence, whatever came of
// the name.
int32_t Engine3dLooks::HideMaterial(E3DHandle handle, StringRef material, int32_t) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "HideMaterial");
    if (sequence == nullptr) {
        return 0;
    }
    sequence->HideMaterial(engine_.materials_->LocateMaterial(material));
    return 1;
}

// In both forms 1 needs a handle that validates and a target that accepts the pair. A handle
// without a record takes the sequence form, so the record must be tested before its tag is read.
int32_t Engine3dLooks::SetSwapPackage(E3DHandle handle, StringRef package, StringRef value) {
    // The mesh-system form shares the name: the handle's kind tells them apart.
    if (handle.record != nullptr && handle.record->tag == HandleTag::MeshSystem) {
        MeshSystem* system = Validate::Get<MeshSystem>(handle, "SetSwapPackage");
        return system != nullptr && system->SetSwapPackage(package, value) ? 1 : 0;
    }
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetSwapPackage");
    return sequence != nullptr && sequence->SetSwapPackage(package, value) ? 1 : 0;
}

// The sequence's own result is thrown away and the answer is that of Validate::With, so it can't
// tell a caller whether a material of that name was there to remove.
bool Engine3dLooks::RemoveMaterial(E3DHandle handle, StringRef name) {
    return Validate::With<MeshSequence>(handle, "RemoveMaterial", [&](MeshSequence& sequence) {
        (void)sequence.RemoveMaterial(name);
    });
}

bool Engine3dLooks::SwapMaterial(E3DHandle handle, StringRef from, StringRef to, StringRef value) {
    return Validate::With<MeshSequence>(handle, "SwapMaterial", [&](MeshSequence& sequence) {
        sequence.SwapMaterial(from, to, value);
    });
}

// Two handles are needed, one for the sequence and one for the material, and both are looked up
// before either is tested. 0 therefore stands for a bad sequence handle, a bad material handle or
// a refusal by the sequence.
int32_t Engine3dLooks::SetSpeedRollUV(E3DHandle handle, E3DHandle material, float u, float v) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetSpeedRollUV");
    Material* m = Validate::Get<Material>(material, "SetSpeedRollUV");
    if (sequence == nullptr || m == nullptr) {
        return 0;
    }
    return sequence->SetSpeedRollUV(m, u, v) ? 1 : 0;
}

int32_t Engine3dLooks::SetSpeedRotateUV(E3DHandle handle, E3DHandle material, float speed) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetSpeedRotateUV");
    Material* m = Validate::Get<Material>(material, "SetSpeedRotateUV");
    if (sequence == nullptr || m == nullptr) {
        return 0;
    }
    return sequence->SetSpeedRotateUV(m, speed) ? 1 : 0;
}

// The alpha and both fade values go to the sequence as they come, with no range check at this
// level, and 1 says only that the handle gave a sequence.
int32_t Engine3dLooks::SetAlpha(E3DHandle handle, int32_t alpha, int32_t fadeA, int32_t fadeB,
                                bool children) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetAlpha");
    if (sequence == nullptr) {
        return 0;
    }
    sequence->SetAlpha(alpha, fadeA, fadeB, children);
    return 1;
}

bool Engine3dLooks::SetFirstPassState(E3DHandle handle, bool on, bool children) {
    return Validate::With<MeshSequence>(handle, "SetFirstPassState", [&](MeshSequence& sequence) {
        sequence.SetFirstPassState(on, children);
    });
}

// For a sequence this value is the colour of the second pass, so it belongs with
// SetSecondPassMaterial and leaves the first-pass state alone.
bool Engine3dLooks::SetTfactor(E3DHandle handle, uint32_t colour, bool children) {
    return Validate::With<MeshSequence>(handle, "SetTfactor", [&](MeshSequence& sequence) {
        sequence.SetSecondPassColour(colour, children);
    });
}

// The tests run from left to right, and their order matters: a bad handle or a null name ends the
// call before the material factory is asked, and LocateMaterial is reached only with a name that
// the factory has confirmed.
bool Engine3dLooks::SetSecondPassMaterial(E3DHandle handle, StringRef material, bool children) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetSecondPassMaterial");
    // An unknown name is no material: nothing changes.
    if (sequence == nullptr || material.IsNull() || !engine_.materials_->MaterialExists(material)) {
        return false;
    }
    sequence->SetSecondPass(engine_.materials_->LocateMaterial(material), children);
    return true;
}

bool Engine3dLooks::RemoveSecondPassMaterial(E3DHandle handle, bool children) {
    return Validate::With<MeshSequence>(
        handle, "RemoveSecondPassMaterial",
        [&](MeshSequence& sequence) { sequence.RemoveSecondPass(children); });
}

// The refused answer is 255 here, not the 0 that SetAlpha gives, so callers must not test this
// result as a success flag. With a good handle the number is whatever StartAlphaChange answers.
int32_t Engine3dLooks::SurfaceEffectAlphaChange(E3DHandle handle, int32_t target, float speed,
                                                int32_t fadeA, int32_t fadeB, bool children) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SurfaceEffectAlphaChange");
    if (sequence == nullptr) {
        return 255;
    }
    return sequence->StartAlphaChange(target, speed, fadeA, fadeB, children);
}

// Keeps the same guard as SetSecondPassMaterial, but hands over the material, the colour and the
// three timing values in one call, where SetSecondPassMaterial and SetTfactor set material and
// colour separately. True means that the effect was handed to the sequence, not that it has run
// its course.
bool Engine3dLooks::SurfaceEffectSecondPassChange(E3DHandle handle, StringRef material,
                                                  uint32_t colour, float fadeIn, float hold,
                                                  float fadeOut, bool children) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SurfaceEffectSecondPassChange");
    if (sequence == nullptr || material.IsNull() || !engine_.materials_->MaterialExists(material)) {
        return false;
    }
    sequence->StartSecondPass(engine_.materials_->LocateMaterial(material), colour, fadeIn, hold,
                              fadeOut, children);
    return true;
}

bool Engine3dLooks::CancelSurfaceEffects(E3DHandle handle, bool children) {
    return Validate::With<MeshSequence>(
        handle, "CancelSurfaceEffects",
        [&](MeshSequence& sequence) { sequence.CancelSurfaceEffects(children); });
}

// The sequence's own answer is passed on, so false can mean a bad handle or a refusal. SetFogState
// differs: its answer comes from Validate::With alone.
bool Engine3dLooks::SetShadowState(E3DHandle handle, bool on) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetShadowState");
    return sequence != nullptr && sequence->SetShadowState(on);
}

bool Engine3dLooks::SetCustomYonState(E3DHandle handle, bool on, float distance) {
    return Validate::With<MeshSequence>(handle, "SetCustomYonState", [&](MeshSequence& sequence) {
        sequence.SetCustomYonState(on, distance);
    });
}

bool Engine3dLooks::SetFogState(E3DHandle handle, bool on) {
    return Validate::With<MeshSequence>(handle, "SetFogState",
                                        [&](MeshSequence& sequence) { sequence.SetFogState(on); });
}

bool Engine3dLooks::SetOutside(E3DHandle handle, bool outside) {
    return Validate::With<MeshSequence>(
        handle, "SetOutside", [&](MeshSequence& sequence) { sequence.SetOutside(outside); });
}

bool Engine3dLooks::SetLightModulation(E3DHandle handle, float, float, float) {
    return Validate::Get<MeshSequence>(handle, "SetLightModulation") != nullptr;
}

bool Engine3dLooks::ClearLightModulation(E3DHandle handle) {
    return Validate::Get<MeshSequence>(handle, "ClearLightModulation") != nullptr;
}

int32_t Engine3dLooks::FadeOutDecals(E3DHandle handle, float time) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "FadeOutDecals");
    return sequence != nullptr && sequence->FadeOutDecals(time) ? 1 : 0;
}

bool Engine3dLooks::ReleaseDecals(E3DHandle handle) {
    return Validate::With<MeshSequence>(handle, "ReleaseDecals",
                                        [&](MeshSequence& sequence) { sequence.ReleaseDecals(); });
}

void Engine3dLooks::SetRaytraceStatus(E3DHandle handle, bool on) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetRaytraceStatus");
        sequence != nullptr) {
        // The flag has the opposite sense to the argument, hence the negation: on = true clears
        // kNoRaytrace and on = false sets it.
        sequence->SetFlag(MeshSequence::kNoRaytrace, !on);
    }
}

void Engine3dLooks::SetForceFullRes(E3DHandle handle, bool on) {
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "SetForceFullRes");
        sequence != nullptr) {
        sequence->SetFlag(MeshSequence::kFullResolution, on);
    }
}

// A linear search before each insertion keeps the names unique and in the order they were first
// added: adding A, B and A again leaves A, B. Null names are ignored. Nothing in this class takes
// a name out again, so the list only grows, and each insertion costs a pass over it.
void Engine3dLooks::AddFullSkeletonMesh(StringRef mesh) {
    if (mesh.IsNull() || std::find(fullSkeletonMeshes_.begin(), fullSkeletonMeshes_.end(), mesh) !=
                             fullSkeletonMeshes_.end()) {
        return;
    }
    fullSkeletonMeshes_.push_back(mesh);
}

// Here on = true turns ray tracing off, the reverse of SetRaytraceStatus. The handle's tag picks
// the target: a mesh-state handle changes a flag on the leaf that owns the state, while other
// handles must validate as a sequence, which does its own culling.
void Engine3dLooks::CullMeshRaytracing(E3DHandle handle, bool on) {
    if (handle.record != nullptr && handle.record->tag == HandleTag::MeshState) {
        engine_.CullMeshStateLeaf(handle, leafflag::kNoRayTrace, on, "CullMeshRaytracing");
        return;
    }
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "CullMeshRaytracing");
        sequence != nullptr) {
        sequence->CullMeshRaytracing(on);
    }
}

// Splits by tag in the same way as CullMeshRaytracing, with kNoDraw as the leaf's flag. Because
// the bit sits on the leaf and not on the mesh state, it holds for any other state owned by that
// leaf too.
void Engine3dLooks::CullMeshRendering(E3DHandle handle, bool on) {
    if (handle.record != nullptr && handle.record->tag == HandleTag::MeshState) {
        engine_.CullMeshStateLeaf(handle, leafflag::kNoDraw, on, "CullMeshRendering");
        return;
    }
    if (MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "CullMeshRendering");
        sequence != nullptr) {
        sequence->CullMeshRendering(on);
    }
}

int32_t Engine3dLooks::GetCurrentLOD(E3DHandle handle) {
    MeshSequence* sequence = Validate::Get<MeshSequence>(handle, "GetCurrentLOD");
    if (sequence == nullptr) {
        // This equals the answer for level 0, so a caller can't tell a bad handle from a sequence
        // at full detail.
        return 100;
    }
    // Level 0 is full detail: each further level of the model takes its share.
    const MeshSequenceBase* base = sequence->GetBase();
    // The lower bound of 1 keeps the division below from dividing by zero when a base has no
    // levels; a missing base counts as one level.
    const int32_t levels = base != nullptr ? std::max(base->levelCount, 1) : 1;
    // Multiplying before dividing keeps the share from being cut to 0 in integer arithmetic. With
    // 4 levels, levels 0 to 3 give 100, 75, 50 and 25; with 3 levels, level 1 gives 100 - 33 = 67.
    return 100 - sequence->GetCurrentLevel() * 100 / levels;
}

}  // namespace engine3d
