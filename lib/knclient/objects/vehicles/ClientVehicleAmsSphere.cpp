// The deployed spawn vehicle's field: a sphere the engine keeps (a soldier
// inside it is hidden from those outside), the vehicle never quite fading
// out, and the field's shimmer while it is up and seen.
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientObjectFlags.h"
#include "knclient/objects/vehicles/ClientVehicle.h"
#include "knclient/objects/vehicles/effects/VehicleEffectSet.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/vehicles/VehicleTypes.h"

namespace {
namespace FILE_LOCAL {

// The field's reach (m).
constexpr float kFieldRadius = 12.0f;
// The field's shimmer channel.
constexpr uint32_t kFieldChannel = 0x800000;
// Time for the shimmer to come up after an ordinary start. An instant start passes 0 instead, and
// stopping uses the effect set's own fade time.
constexpr float kFieldFadeSeconds = 1.5f;
// The shared object's bit that hides the field.
constexpr uint32_t kFieldHidden = 11;

}  // namespace FILE_LOCAL
}  // namespace

// Raises or takes down the field. kForceFieldState19 remembers that it is up, so a repeated call
// in either direction changes nothing. A request to raise it on a destroyed vehicle passes the
// first branch and ends as a takedown, if a field is up.
void ClientVehicle::SetAmsVisibilitySphere(bool on) {
    using namespace FILE_LOCAL;
    if (mKind != kVehicleAms || GetGameObject() == nullptr ||
        (!on && !mVehicleFlags.Test(kForceFieldState19))) {
        return;
    }
    GameObject& shared = *GetGameObject();
    engine3d::Engine3d* engine = Engine();
    // UpdateAmsSphereEffect derives the same key from the GUID, so adding, switching and removing
    // address one sphere.
    const auto key = static_cast<uint32_t>(shared.GetGuid());
    if (on && !shared.IsDestroyed()) {
        if (mVehicleFlags.Test(kForceFieldState19)) {
            return;
        }
        // Set before UpdateAmsSphereEffect runs, because that method takes a vehicle without this
        // flag to have no field and would stop the shimmer.
        mVehicleFlags.Set(kForceFieldState19);
        if (engine != nullptr) {
            (void)engine->AddShieldSphere(shared.GetPosition(), kFieldRadius, key,
                                          TestFlag(ClientObjectFlags::kDrawn) ? 1 : 0);
            // The sphere pack is widened to the field's 12 m. Takedown gives it back the shared
            // object's own radius.
            if (!GetSpherePack().IsNull()) {
                (void)engine->SetSpherePackPosRadius(GetSpherePack(), shared.GetPosition(),
                                                     kFieldRadius);
            }
        }
        SetMinAlpha(1);
        UpdateAmsSphereEffect(false, false);
        return;
    }
    if (!mVehicleFlags.Test(kForceFieldState19)) {
        return;
    }
    mVehicleFlags.Clear(kForceFieldState19);
    if (engine != nullptr) {
        (void)engine->RemoveShieldSphere(key);
        if (!GetSpherePack().IsNull()) {
            (void)engine->SetSpherePackRadius(GetSpherePack(), shared.GetRadius());
        }
    }
    SetMinAlpha(0);
    UpdateAmsSphereEffect(true, false);
}

// Brings the engine sphere and the shimmer in line with the current flags. It may be called
// repeatedly, and it neither adds nor removes the sphere.
void ClientVehicle::UpdateAmsSphereEffect(bool off, bool instant) {
    using namespace FILE_LOCAL;
    if (mKind != kVehicleAms || mVehicleEffects == nullptr || GetGameObject() == nullptr) {
        return;
    }
    const GameObject& shared = *GetGameObject();
    const bool absent = shared.TestFlag(kFieldHidden) || shared.IsDestroyed() ||
                        mVehicleFlags.Test(kForceFieldState20) ||
                        !mVehicleFlags.Test(kForceFieldState19);
    engine3d::Engine3d* engine = Engine();
    const auto key = static_cast<uint32_t>(shared.GetGuid());
    // A vehicle that is not drawn gets no shimmer unless the start is instant. An absent field or
    // a call with off set wins over instant.
    if (absent || off || (!TestFlag(ClientObjectFlags::kDrawn) && !instant)) {
        if (engine != nullptr) {
            (void)engine->SetShieldSphereActive(key, 0);
        }
        (void)mVehicleEffects->StopEffect(kFieldChannel, VehicleEffectSet::kStopFadeSeconds);
        return;
    }
    if (engine != nullptr) {
        (void)engine->SetShieldSphereActive(key, 1);
    }
    mVehicleEffects->StartEffect(kFieldChannel, instant ? 0.0f : kFieldFadeSeconds);
}
