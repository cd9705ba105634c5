// The facade's effect-package operations: each checks its EffectPackage
// handle and hands the package to the package factory's rows.
#include "core/FileLocal.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Validate.h"
#include "game_engine/animation/MeshSequence.h"
#include "game_engine/effects/EffectPackageRows.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

void* AsPackage(E3DHandle h, const char* op) {
    return Validate::Get(h, HandleTag::EffectPackage, op);
}

// A row that answers only whether the package was there: false when the
// handle is refused or no package factory is linked.
template <class Apply>
bool WithPackage(EffectPackageRows* rows, E3DHandle h, const char* op, Apply apply) {
    void* package = AsPackage(h, op);
    if (package == nullptr || rows == nullptr) {
        return false;
    }
    apply(*rows, package);
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

E3DHandle Engine3d::CreateEffectPackage(E3DHandle instance, StringRef name, uint32_t flags) {
    void* object = nullptr;
    if (!Validate::GetOptional(instance, HandleTag::MeshSequence, "CreateEffectPackage", object) ||
        packageRows_ == nullptr) {
        return {};
    }
    return packageRows_->CreatePackage(static_cast<MeshSequence*>(object), name, flags);
}

bool Engine3d::ReleaseEffectPackage(E3DHandle h) {
    return FILE_LOCAL::WithPackage(
        packageRows_, h, "ReleaseEffectPackage",
        [&](EffectPackageRows& rows, void* package) { rows.ReleasePackage(package); });
}

E3DHandle Engine3d::GetEffectPackageMeshSequence(E3DHandle h) {
    void* package = FILE_LOCAL::AsPackage(h, "GetEffectPackageMeshSequence");
    return package != nullptr && packageRows_ != nullptr ? packageRows_->GetMeshSequence(package)
                                                         : E3DHandle{};
}

bool Engine3d::FadeIn(E3DHandle h, int32_t index, float time) {
    return FILE_LOCAL::WithPackage(
        packageRows_, h, "FadeIn",
        [&](EffectPackageRows& rows, void* package) { rows.Fade(package, index, time, true); });
}

bool Engine3d::FadeOut(E3DHandle h, int32_t index, float time) {
    return FILE_LOCAL::WithPackage(
        packageRows_, h, "FadeOut",
        [&](EffectPackageRows& rows, void* package) { rows.Fade(package, index, time, false); });
}

bool Engine3d::FadeInKey(E3DHandle h, StringRef key, float time) {
    void* package = FILE_LOCAL::AsPackage(h, "FadeInKey");
    return package != nullptr && packageRows_ != nullptr &&
           packageRows_->FadeKey(package, key, time, true);
}

bool Engine3d::FadeOutKey(E3DHandle h, StringRef key, float time) {
    // A refused package has nothing left to fade: the fade counts as done.
    void* package = FILE_LOCAL::AsPackage(h, "FadeOutKey");
    return package == nullptr || packageRows_ == nullptr ||
           packageRows_->FadeKey(package, key, time, false);
}

bool Engine3d::Hide(E3DHandle h, int32_t index) {
    return FILE_LOCAL::WithPackage(
        packageRows_, h, "Hide",
        [&](EffectPackageRows& rows, void* package) { rows.SetHidden(package, index, true); });
}

bool Engine3d::Show(E3DHandle h, int32_t index) {
    return FILE_LOCAL::WithPackage(
        packageRows_, h, "Show",
        [&](EffectPackageRows& rows, void* package) { rows.SetHidden(package, index, false); });
}

bool Engine3d::SetWorldPositionAndOrientation(E3DHandle h, int32_t index, const Vector3d& position,
                                              const int32_t angles[3]) {
    return FILE_LOCAL::WithPackage(packageRows_, h, "SetWorldPositionAndOrientation",
                                   [&](EffectPackageRows& rows, void* package) {
                                       rows.Place(package, index, position, angles);
                                   });
}

int32_t Engine3d::GetEffectIndex(E3DHandle h, StringRef name) {
    void* package = FILE_LOCAL::AsPackage(h, "GetEffectIndex");
    return package != nullptr && packageRows_ != nullptr
               ? packageRows_->GetEffectIndex(package, name)
               : -1;
}

StringRef Engine3d::GetActualEffectName(E3DHandle h, int32_t index) {
    void* package = FILE_LOCAL::AsPackage(h, "GetActualEffectName");
    return package != nullptr && packageRows_ != nullptr
               ? packageRows_->GetEffectName(package, index)
               : StringRef::NullName();
}

int32_t Engine3d::GetBoneIndex(E3DHandle h, int32_t index) {
    void* package = FILE_LOCAL::AsPackage(h, "GetBoneIndex");
    return package != nullptr && packageRows_ != nullptr
               ? packageRows_->GetBoneIndex(package, index)
               : 0;
}

bool Engine3d::TriggerEffect(E3DHandle h, StringRef name) {
    void* package = FILE_LOCAL::AsPackage(h, "TriggerEffect");
    return package != nullptr && packageRows_ != nullptr && packageRows_->Trigger(package, name);
}

bool Engine3d::IsInfinite(E3DHandle h, int32_t index) {
    void* package = FILE_LOCAL::AsPackage(h, "IsInfinite");
    return package != nullptr && packageRows_ != nullptr &&
           packageRows_->IsInfinite(package, index);
}

}  // namespace engine3d
