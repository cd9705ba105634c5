// The hover vehicle's seats and meshes: the mount and dismount animations
// with their timed events, the mesh that is active while riders board, the
// animation system made again on it, and the body drawn lowered meanwhile
// with its riders waiting to board or leave drawn where they stand.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/FileLocal.h"
#include "core/TimedEvent.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "knclient/objects/vehicles/ground/ClientHoverVehicle.h"
#include "knclient/objects/vehicles/mounts/ClientVehicleAvatarMountPoint.h"
#include "knclient/properties/ClientVehicleProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"

namespace {
namespace FILE_LOCAL {

// An instant seat animation is run through this far at once.
constexpr float kSkipSeconds = 60.0f;

std::string Lower(StringRef seat) {
    std::string name = seat.IsNull() ? std::string() : std::string(seat.c_str());
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientHoverVehicle::SetSeatAnimating(int32_t seat, bool mounting, bool on) {
    const Vehicle* vehicle = GetVehicle();
    ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(
        vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr);
    if (client == nullptr) {
        return;
    }
    client->SetSeatFlag(mounting ? ClientVehicleAvatarMountPoint::kMountAnimating
                                 : ClientVehicleAvatarMountPoint::kDismountAnimating,
                        on);
    if (on) {
        client->SetSeatFlag(mounting ? ClientVehicleAvatarMountPoint::kDismountAnimating
                                     : ClientVehicleAvatarMountPoint::kMountAnimating,
                            false);
    }
}

bool ClientHoverVehicle::PlaySeatAnimation(const std::string& text, int32_t seat, bool mounting,
                                           bool skip) {
    engine3d::Engine3d* engine = Engine();
    if (mAnimationSystem.IsNull() || engine == nullptr) {
        return false;
    }
    const StringRef name = InternName(text.c_str());
    int32_t second = 0;
    const bool played = engine->TriggerAnimation(mAnimationSystem, name, 1.0f, E3DHandle(), second);
    if (played && skip) {
        (void)engine->ProcessAnims(GetMeshSequence(GetActiveMeshIndex()), FILE_LOCAL::kSkipSeconds);
    } else if (played) {
        const float seconds = engine->GetAnimationDuration(mAnimationSystem, name);
        if (!mounting) {
            const Vehicle* vehicle = GetVehicle();
            if (ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(
                    vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr)) {
                client->StartDismountTimer(seconds);
            }
        }
        // The event carries the seat whose animation flags it clears.
        StartHoverEvent(mounting ? kEventMountAnimation : kEventDismountAnimation, seconds, seat);
        for (const E3DHandle& extra : GetMeshes().GetExtraAnimationSystems()) {
            (void)engine->TriggerAnimation(extra, name, 1.0f, E3DHandle(), second);
        }
    }
    SetSeatAnimating(seat, mounting, !skip);
    return played;
}

bool ClientHoverVehicle::PlayMountAnimation(StringRef seatName, void* data, bool skip,
                                            int32_t seat) {
    (void)data;
    const Vehicle* vehicle = GetVehicle();
    const ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(
        vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr);
    const int32_t variants = client != nullptr ? client->GetMountVariant() : 0;
    const bool played = PlaySeatAnimation(
        HoverMountAnimationName(seatName.IsNull() ? "" : seatName.c_str(), variants), seat, true,
        skip);
    if (played && skip) {
        // Seated at once: the body may rise straight away.
        mLoweringOffset = 0.0f;
        mHoverFlags |= kMayRise;
        mVehicleFlags.Set(kRefreshRequested);
    }
    return played;
}

bool ClientHoverVehicle::PlayDismountAnimation(StringRef seatName, int32_t seat, bool death,
                                               bool skip, bool bail) {
    std::string text = FILE_LOCAL::Lower(seatName);
    if (bail || death || GetGameObject()->GetHealth() <= 0.0f) {
        text += "_death";
    } else {
        const Vehicle* vehicle = GetVehicle();
        const ClientVehicleAvatarMountPoint* client = ClientVehicleAvatarMountPoint::Of(
            vehicle != nullptr ? vehicle->GetMountPoint(seat) : nullptr);
        const int32_t variants = client != nullptr ? client->GetDismountVariant() : 0;
        text += "_dismount";
        if (variants > 0) {
            text.push_back(static_cast<char>('a' + variants - 1));
        }
    }
    return PlaySeatAnimation(text, seat, false, skip);
}

size_t ClientHoverVehicle::GetActiveMeshIndex() const {
    if (!UsesTwoMeshes() || GetGameObject()->IsDestroyed()) {
        return 0;
    }
    return HasPendingMounts() || mLoweringOffset < 0.0f || mMountAnimEvent != nullptr ? 1 : 0;
}

void ClientHoverVehicle::SwitchDeployState() {
    ClientVehicle::SwitchDeployState();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = GetMeshSequence(GetActiveMeshIndex());
    if (engine == nullptr || mesh.IsNull() || mAnimationSystem.IsNull()) {
        return;
    }
    GetMeshes().SetAnimationSystem(engine->CreateAnimationSystem(mesh, GetAnimationPackageName()));
}

void ClientHoverVehicle::Render(const ClientRenderContext& context) {
    if (GetGameObject()->IsDestroyed()) {
        mLoweringOffset = 0.0f;
    }
    // A rider waiting to board is seen where he gets in while the body sinks.
    for (const PendingMount& entry : mPendingMounts) {
        entry.avatar->SetPosition(entry.position);
    }
    if (!DrawsLowered()) {
        ClientVehicle::Render(context);
        return;
    }
    // The body sinks for boarding: drawn below its place, which it keeps.
    GameObject& shared = *GetGameObject();
    const Vector3d place = shared.GetPosition();
    Physics_C* physics = mPhysics;
    mPhysics = nullptr;
    shared.SetPosition(place + Vector3d(0.0f, 0.0f, mLoweringOffset));
    ClientVehicle::Render(context);
    shared.SetPosition(place);
    mPhysics = physics;
}

bool ClientHoverVehicle::DrawsLowered() const {
    return UsesTwoMeshes() && GetActiveMeshIndex() != 0 && mLoweringOffset != 0.0f;
}

bool ClientHoverVehicle::GetRiderDrawPosition(const GameObject& child, const Vector3d& placed,
                                              Vector3d& out) const {
    for (const PendingMount& entry : mPendingMounts) {
        if (entry.avatar == &child) {
            out = entry.position;
            return true;
        }
    }
    const ClientVehicleProperties* record = GetVehicleProperties();
    const float depth = record != nullptr ? record->hoverAnimZOffset : 0.0f;
    for (const PendingDismount& entry : mPendingDismounts) {
        if (entry.avatar == &child && mLoweringOffset > depth) {
            out = placed - Vector3d(0.0f, 0.0f, mLoweringOffset);
            return true;
        }
    }
    return false;
}

void ClientHoverVehicle::RenderChild(ClientGameObject& child, const ClientRenderContext& context) {
    // The lowered body places its seats, and with them the soldiers and the
    // guns on its bones, by the offset; only the riders waiting to board or
    // to leave are drawn elsewhere.  Every child is drawn every frame, so
    // the bone is read only for a soldier while the body is drawn lowered.
    engine3d::Engine3d* engine = Engine();
    const E3DHandle mesh = child.GetMeshSequence(0);
    Vector3d placed;
    Vector3d at;
    const bool moved = DrawsLowered() && child.GetGameObject()->IsKindOf(ObjectClassId::Avatar) &&
                       engine != nullptr && !mesh.IsNull() && engine->GetBonePos(mesh, 0, placed) &&
                       GetRiderDrawPosition(*child.GetGameObject(), placed, at) &&
                       engine->SetPos(mesh, 0, at);
    child.Render(context);
    if (moved) {
        (void)engine->SetPos(mesh, 0, placed);
    }
}
