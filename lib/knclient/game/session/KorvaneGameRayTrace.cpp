// The crosshair's ray and what it may stop at.
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Matrix.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/links/InspectedObjectMessage.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/ClientScenePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {
namespace FILE_LOCAL {

// The request kind and collision mask of the crosshair's ray.
constexpr int32_t kCameraRayKind = 3;
constexpr uint32_t kCameraRayMask = 2063;

}  // namespace FILE_LOCAL
}  // namespace

bool KorvaneGameCrosshair::QueueCameraRay(const Vector3d& from, const Vector3d& to) {
    MyThunk* engine = mGame.mObjectManager != nullptr ? mGame.mObjectManager->GetEngine() : nullptr;
    if (engine == nullptr) {
        return false;
    }
    // The ray starts inside the player's vehicle when it sits in one.
    uint16_t ignore = 0;
    if (mGame.mPlayerObject != nullptr) {
        GameObject* container = mGame.mPlayerObject->GetParent();
        ignore = container != nullptr ? container->GetGuid() : mGame.mPlayerObject->GetGuid();
    }
    if (!engine->QueueRayTrace(from, to, (&mGame), nullptr, ignore, FILE_LOCAL::kCameraRayKind,
                               FILE_LOCAL::kCameraRayMask)) {
        return false;
    }
    mGame.mStateBits.Set(KorvaneGame::kBitCameraRay);
    return true;
}

bool KorvaneGameCrosshair::QueueCameraRay() {
    Vector3d camera;
    std::array<int32_t, 3> angles{};
    if (mGame.mStateBits.Test(KorvaneGame::kBitCameraRay) || mGame.mClientObjects == nullptr ||
        !mGame.mClientObjects->Scene().GetCameraPose(camera, angles)) {
        return false;
    }
    Matrix rotation;
    rotation.SetRotation(angles.data());
    // Row 0 is where the angles turn the x axis: the camera looks along it.
    return QueueCameraRay(camera, camera + rotation.GetRow(0) * mCameraRayLength);
}

void KorvaneGame::OnRayTraceResult(bool hit, const RayTraceHit& record) {
    GameObject* object = nullptr;
    if (hit && record.HasObject() && mObjectManager != nullptr) {
        object = mObjectManager->GetObject(static_cast<uint16_t>(record.objectId));
        if (object != nullptr && mClientObjects != nullptr &&
            mClientObjects->ObjectOf(*object).RefusesInspection()) {
            object = nullptr;
        }
    }
    SetInspectedObject(object);
    mCrosshairHitPoint = object != nullptr ? record.hitPosition : record.endPosition;
    mStateBits.Clear(kBitCameraRay);
}

bool KorvaneGame::AcceptRayTraceHit(int32_t guid) const {
    if (guid <= 0 || guid > 65535 || mObjectManager == nullptr) {
        return true;
    }
    const GameObject* object = mObjectManager->GetObject(static_cast<uint16_t>(guid));
    if (object == nullptr) {
        return true;
    }
    if (object->IsKindOf(ObjectClassId::Projectile)) {
        return false;
    }
    if (!object->IsCloaked() ||
        (ClientSettings::Get().stateFlags & ClientSettings::kStateSpecialView) != 0) {
        return true;
    }
    // A cloaked object stops the ray only for its own empire's eyes.
    const GameObject* avatar = GetPlayerAvatar();
    return avatar != nullptr && avatar->GetEmpire() == object->GetEmpire();
}

void KorvaneGame::SetInspectedObject(GameObject* object) {
    if (object == mInspectedObject) {
        return;
    }
    // Subscriptions count: the watch list's own stays.
    mWatches.ReplaceWatchedSlot(mInspectedObject, object);
    if (mObjectManager != nullptr) {
        InspectedObjectMessage changed(GetPlayerAvatar(), object);
        mObjectManager->NotifyObjectObservers(&changed);
        mObjectManager->NotifyCodeObservers(&changed);
    }
    // Hidden kinds (flag 26) get no first-time help.
    mStateBits.Set(KorvaneGameWorldDraw::kBitInspectHelp,
                   object != nullptr && !object->TestFlag(26));
}
