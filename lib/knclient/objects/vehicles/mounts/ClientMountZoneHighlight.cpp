/*
 * Fades a mount zone's two highlight effects in and out and keeps the shown one on the ground.
 * ResolveEffects supplies the effect indexes, and a negative index makes fading and placing do
 * nothing. The owner's package is looked up again on each call, so a zone whose owner has no
 * client object yet gets a null package instead of failing. Fades go through the owner's command
 * queue, while placement calls the engine directly.
 */
#include "knclient/objects/vehicles/mounts/ClientMountZoneHighlight.h"

#include <cmath>

#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientCollisionZone.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/vehicles/effects/VehicleEffectRequests.h"
#include "knobjects/shared/vehicles/MountZone.h"

// Defined here because the unique_ptr member needs the complete ClientCollisionZone, which the
// header only declares.
ClientMountZoneHighlight::ClientMountZoneHighlight() = default;

ClientMountZoneHighlight::~ClientMountZoneHighlight() {
    ReleaseHighlightProbe();
}

ClientMountZoneHighlight* ClientMountZoneHighlight::Of(MountZone* zone) {
    // MountZone and the highlight part are separate bases of the client zones, so only a
    // dynamic_cast can cross from one to the other.
    return dynamic_cast<ClientMountZoneHighlight*>(zone);
}

ClientGameObject* ClientMountZoneHighlight::GetOwnerClient() const {
    return ClientGameObject::Of(mOwner);
}

engine3d::E3DHandle ClientMountZoneHighlight::OwnerPackage() const {
    const ClientGameObject* owner = GetOwnerClient();
    return owner != nullptr ? owner->GetEffectPackage(0) : engine3d::E3DHandle();
}

DeferredCommandQueue* ClientMountZoneHighlight::OwnerQueue() const {
    const ClientGameObject* owner = GetOwnerClient();
    ClientGameObjectManager* manager = owner != nullptr ? owner->GetClientManager() : nullptr;
    return manager != nullptr ? manager->GetServices().queue : nullptr;
}

void ClientMountZoneHighlight::ResolveEffects(StringRef effect, StringRef effectNa,
                                              bool resetBoth) {
    // With resetBoth false and no package, the available index ends at -1 while the unavailable
    // one keeps its earlier value.
    mAvailableIndex = -1;
    if (resetBoth) {
        mUnavailableIndex = -1;
    }
    const engine3d::E3DHandle package = OwnerPackage();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (package.IsNull() || engine == nullptr) {
        return;
    }
    mAvailableIndex = effect.IsNull() ? -1 : engine->GetEffectIndex(package, effect);
    mUnavailableIndex = effectNa.IsNull() ? -1 : engine->GetEffectIndex(package, effectNa);
}

ClientCollisionZone* ClientMountZoneHighlight::GetHighlightProbe() {
    if (mProbe == nullptr) {
        mProbe = std::make_unique<ClientCollisionZone>();
        (void)mProbe->SetAcquireRegion(Vector3d(-0.2f, -0.2f, -2.0f), Vector3d(0.2f, 0.2f, 1.0f),
                                       0.1f, 0.1f, false, 0);
    }
    return mProbe.get();
}

void ClientMountZoneHighlight::ReleaseHighlightProbe() {
    // Release must run while the probe still exists; a later GetHighlightProbe call makes a fresh
    // one.
    if (mProbe != nullptr) {
        mProbe->Release();
        mProbe.reset();
    }
}

void ClientMountZoneHighlight::PlaceShownEffect(const Vector3d& at, int32_t yaw) {
    const int32_t index = mAvailableShown     ? mAvailableIndex
                          : mUnavailableShown ? mUnavailableIndex
                                              : -1;
    const engine3d::E3DHandle package = OwnerPackage();
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (index < 0 || package.IsNull() || engine == nullptr) {
        return;
    }
    constexpr float kMoved = 0.1f;
    constexpr float kAboveGround = 0.05f;
    // A new probe's last spot lies far away, so it always looks.
    ClientCollisionZone* probe = GetHighlightProbe();
    const Vector3d& last = probe->queryPosition;
    // The distance is measured from the last query, not the last frame, so slow drift adds up:
    // after a query at x 10.0, a move to 10.05 reuses the ground height, and a move on to 10.12
    // queries again. In between, the marker still follows the exact x and y.
    if (yaw != mProbeYaw || std::fabs(at.x - last.x) > kMoved ||
        std::fabs(at.y - last.y) > kMoved || std::fabs(at.z - last.z) > kMoved) {
        (void)probe->Acquire(at, __FILE__, __LINE__);
        probe->queryPosition = at;
        (void)probe->UpdateGroundZ();
        mProbeYaw = yaw;
    }
    const Vector3d spot(at.x, at.y, probe->groundZ + kAboveGround);
    const int32_t angles[3] = {0, 0, yaw};
    (void)engine->SetWorldPositionAndOrientation(package, index, spot, angles);
}

void ClientMountZoneHighlight::Fade(int32_t index, bool& shown, bool show) {
    // Without an effect the shown flag keeps its value, so PlaceShownEffect is not led to an
    // effect that was never faded in.
    if (index < 0) {
        return;
    }
    // The flag follows the request even when no package takes it.
    const engine3d::E3DHandle package = OwnerPackage();
    if (!package.IsNull()) {
        vehiclefx::QueueFade(OwnerQueue(), package, index, kFadeSeconds, show);
    }
    shown = show;
}
