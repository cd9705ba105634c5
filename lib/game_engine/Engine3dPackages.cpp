// The facade's effect-package operations.
#include "game_engine/Engine3dPackages.h"

#include "game_engine/Engine3d.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effectpackages/EffectPackageFactory.h"

namespace engine3d {

// Forwards effect-package calls made with handles to the package behind them. A package is created
// by the engine's factory, optionally tied to a mesh sequence, and from then on is known to the
// caller by its handle. Later calls resolve that handle first and then start, fade, hide, place or
// query effects, picked either by key or by index. GetEffectIndex links the two, turning a key
// into the index that other calls take. A refused handle gives a failure value, except in
// FadeOutKey.
E3DHandle Engine3dPackages::CreateEffectPackage(E3DHandle sequence, StringRef name, uint32_t) {
    MeshSequence* found = nullptr;
    if (engine_.effectPackages_ == nullptr ||
        !Validate::GetOptional(sequence, "CreateEffectPackage", found)) {
        return E3DHandle();
    }
    EffectPackage* package = engine_.effectPackages_->CreatePackage(found, name, nullptr);
    return package != nullptr ? package->GetHandle() : E3DHandle();
}

// The package is released through its own factory rather than the engine's pointer, so this needs
// no check that the engine still has one.
bool Engine3dPackages::ReleaseEffectPackage(E3DHandle handle) {
    return Validate::With<EffectPackage>(handle, "ReleaseEffectPackage", [](EffectPackage& p) {
        p.GetFactory().ReleasePackage(&p);
    });
}

// The index is turned unsigned on its way to the package, here and in the other calls that take
// one, so -1 arrives as 4294967295 and not as a negative number.
bool Engine3dPackages::FadeIn(E3DHandle handle, int32_t index, float time) {
    return Validate::With<EffectPackage>(
        handle, "FadeIn", [&](EffectPackage& p) { p.FadeIn(uint32_t(index), time); });
}

bool Engine3dPackages::FadeOut(E3DHandle handle, int32_t index, float time) {
    return Validate::With<EffectPackage>(
        handle, "FadeOut", [&](EffectPackage& p) { p.FadeOut(uint32_t(index), time); });
}

bool Engine3dPackages::Hide(E3DHandle handle, int32_t index) {
    return Validate::With<EffectPackage>(handle, "Hide",
                                         [&](EffectPackage& p) { p.Hide(uint32_t(index)); });
}

bool Engine3dPackages::Show(E3DHandle handle, int32_t index) {
    return Validate::With<EffectPackage>(handle, "Show",
                                         [&](EffectPackage& p) { p.Show(uint32_t(index)); });
}

// The result is the package's own answer for the key, so false can mean either a refused handle or
// a trigger that didn't succeed.
bool Engine3dPackages::TriggerEffect(E3DHandle handle, StringRef key) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "TriggerEffect");
    return package != nullptr && package->TriggerEffect(key);
}

// A refused handle is a failure here, the opposite of FadeOutKey: an effect can't be brought in on
// a package that doesn't exist.
bool Engine3dPackages::FadeInKey(E3DHandle handle, StringRef key, float time) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "FadeInKey");
    return package != nullptr && package->FadeInKey(key, time);
}

bool Engine3dPackages::FadeOutKey(E3DHandle handle, StringRef key, float time) {
    // A package that is gone has nothing left to fade: that counts as done.
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "FadeOutKey");
    return package == nullptr || package->FadeOutKey(key, time);
}

bool Engine3dPackages::SetWorldPositionAndOrientation(E3DHandle handle, int32_t index,
                                                      const Vector3d& position,
                                                      const int32_t angles[3]) {
    return Validate::With<EffectPackage>(
        handle, "SetWorldPositionAndOrientation", [&](EffectPackage& p) {
            p.SetWorldPositionAndOrientation(uint32_t(index), position, angles);
        });
}

// A refused handle gives -1. Check for it before passing the result to an index call, where it
// would turn into a very large unsigned index.
int32_t Engine3dPackages::GetEffectIndex(E3DHandle handle, StringRef key) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "GetEffectIndex");
    return package != nullptr ? package->GetEffectIndex(key) : -1;
}

StringRef Engine3dPackages::GetActualEffectName(E3DHandle handle, int32_t index) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "GetActualEffectName");
    return package != nullptr ? package->GetActualEffectName(uint32_t(index)) : StringRef();
}

// A refused handle gives 0, which can't be told from a real answer of bone 0.
int32_t Engine3dPackages::GetBoneIndex(E3DHandle handle, int32_t index) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "GetBoneIndex");
    return package != nullptr ? package->GetBoneIndex(uint32_t(index)) : 0;
}

bool Engine3dPackages::IsInfinite(E3DHandle handle, int32_t index) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "IsInfinite");
    return package != nullptr && package->IsInfinite(uint32_t(index));
}

// Null has two causes: the handle was refused, or the package was created without a sequence.
E3DHandle Engine3dPackages::GetEffectPackageMeshSequence(E3DHandle handle) {
    EffectPackage* package = Validate::Get<EffectPackage>(handle, "GetEffectPackageMeshSequence");
    return package != nullptr && package->GetSequence() != nullptr
               ? package->GetSequence()->GetHandle()
               : E3DHandle();
}

}  // namespace engine3d
