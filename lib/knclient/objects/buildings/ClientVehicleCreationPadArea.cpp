// The creation pad's debug view: its trigger area and its footprint.
#include <cmath>

#include "core/math/Quaternion.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/buildings/ClientVehicleCreationPad.h"
#include "knobjects/shared/buildings/pads/VehicleCreationPad.h"
#include "knobjects/shared/registry/GameObject.h"

// Works on squared lengths, which spares a square root and leaves the edge itself outside: a
// radius of 2 and an area radius of 10 reach 12, and an offset of 12 along x gives 144 >= 144, so
// false. A map object that is no creation pad contains nothing.
bool ClientVehicleCreationPad::IsInTriggerArea(const GameObject& object) const {
    const auto* pad = As<const VehicleCreationPad>(mGameObject);
    if (pad == nullptr) {
        return false;
    }
    const Vector3d offset = object.GetPosition() - mGameObject->GetPosition();
    const float reach = object.GetRadius() + pad->GetCleanupRadiusXY();
    if (offset.x * offset.x + offset.y * offset.y >= reach * reach) {
        return false;
    }
    const float height = pad->GetCleanupHeight();
    // Here the bounds count as inside. With a height of 5, an offset of -3 passes only when the
    // area reaches down as well.
    return pad->GetCleanupUpAndDown() ? std::fabs(offset.z) <= height
                                      : offset.z >= 0.0f && offset.z <= height;
}

void ClientVehicleCreationPad::UpdateDebugArea(float dt) {
    SessionFace* game = Session();
    // The player's outermost container: the vehicle he sits in, or himself.
    GameObject* container = game != nullptr ? game->GetPlayerObject() : nullptr;
    // Only vehicles are climbed through, so the walk stops below any other parent, such as a pad
    // that still holds the vehicle as its child.
    while (container != nullptr && container->GetParent() != nullptr &&
           container->GetParent()->IsKindOf(ObjectClassId::Vehicle)) {
        container = container->GetParent();
    }
    if (container == nullptr || !IsInTriggerArea(*container)) {
        // Rewinding the timer here makes each entry start a fresh second, whose first half is
        // hidden.
        mBlinkTimer = 1.0f;
        mPadFlags |= kDebugShown;
        return;
    }
    mBlinkTimer -= dt;
    if (mBlinkTimer < 0.0f) {
        // Adding a second instead of resetting keeps the overshoot: -0.1 becomes 0.9, so the beat
        // does not drift.
        mBlinkTimer += 1.0f;
    }
    mPadFlags = mBlinkTimer > 0.5f ? (mPadFlags & ~kDebugShown) : (mPadFlags | kDebugShown);
}

void ClientVehicleCreationPad::DebugDraw(const ClientRenderContext& context) {
    ClientMapObject::DebugDraw(context);
    engine3d::Engine3d* engine = Engine();
    const auto* pad = As<const VehicleCreationPad>(mGameObject);
    if (engine == nullptr || pad == nullptr) {
        return;
    }
    if ((mPadFlags & kDebugShown) != 0) {
        const float radius = pad->GetCleanupRadiusXY();
        const float height = pad->GetCleanupHeight();
        Quaternion rotation;
        EulerToQuaternion(mGameObject->GetOrientation().data(), rotation);
        // The box is the square around the circle IsInTriggerArea measures, so its corners lie
        // about 1.41 radii out.
        engine->DrawOrientedBox(
            Vector3d(-radius, -radius, pad->GetCleanupUpAndDown() ? -height : 0.0f),
            Vector3d(radius, radius, height), mGameObject->GetPosition(), rotation, kAreaColour,
            0.0f);
    }
    // The skeleton switch ("showskeleton") also shows the footprint the
    // map's load laid out.
    if ((ClientSettings::Get().stateFlags & ClientSettings::kStateShowSkeletons) != 0 &&
        (pad->GetKillExtentX() > 0.0f && pad->GetKillExtentY() > 0.0f)) {
        SessionFace* game = Session();
        const GameObject* avatar = game != nullptr ? game->GetPlayerAvatar() : nullptr;
        const uint32_t colour = avatar != nullptr && pad->IsPointInKillBox(avatar->GetPosition())
                                    ? kFootprintOnColour
                                    : kFootprintOffColour;
        const auto& corners = pad->GetKillBoxCorners();
        // Both triangles share the diagonal from corner 0 to corner 2 and together cover the
        // footprint.
        engine->DrawTriangle(corners[0], corners[1], corners[2], colour, 0.0f);
        engine->DrawTriangle(corners[0], corners[2], corners[3], colour, 0.0f);
    }
}
