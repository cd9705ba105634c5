/*
 * Keeps a warpgate's visible state in step with the shared gate and tracks the local player
 * against it. Notices of the map's load and of changed activity go to the dome and idle keys,
 * changes of empire to the colours, and changes of the player, his container or his ball to the
 * blocked bit. The clock polls whether the avatar is inside the barrier, and the first update
 * creates the barriers. mStateBits carries the results between these paths, and observers are
 * taken off the old object before a new one is followed.
 */
#include "knclient/objects/buildings/ClientWarpgate.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <string>

#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/LeafNodeInfo.h"
#include "knclient/engine/KorvaneEngine.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/buildings/pads/Warpgate.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {

// One gate type: its dome's engine name, the colour used while no empire's colour applies, and how
// far above the gate's origin the dome is looked for.
struct DomeRow {
    const char* type;
    const char* dome;
    uint32_t neutralColour;
    float height;
};
constexpr DomeRow kDomes[] = {
    {"warpgate", "domea", 0xFF00FF00u, 0.0f},
    {"hst", "hst_dome", 0xFF00FF00u, 38.31f},
    {"warpgate_cavern", "warpgate_cavern_dome", 0xFF8000FFu, 19.189f},
    {"warpgate_small", "warpgate_small_dome", 0xFF00FF00u, 0.0f},
};

const DomeRow* FindDomeRow(const char* type) {
    for (const DomeRow& row : kDomes) {
        if (type != nullptr && strcasecmp(type, row.type) == 0) {
            return &row;
        }
    }
    return nullptr;
}

constexpr uint32_t kObservedCodes[] = {GameObject_BallCarrierChanged, GameObject_ParentChanged,
                                       GameObject_Deleting, GameObject_EmpireChanged};
constexpr uint32_t kParentCodes[] = {GameObject_BallCarrierChanged, GameObject_Deleting};
constexpr uint32_t kEmpireColours[3] = {0xFFFF0000u, 0xFFFFFF50u, 0xFFFF00D0u};
constexpr const char* kEmpireKeys[4] = {"AU", "OL", "ZU", "noempire"};
constexpr const char* kIdleKeys[5] = {"idle", "idle1", "idle2", "idle3", "idle4"};

GameObject* Outermost(GameObject* object) {
    while (object != nullptr && object->GetParent() != nullptr) {
        object = object->GetParent();
    }
    return object;
}

// The ball the object carries: an avatar's own, or one an avatar aboard it
// (a vehicle) carries.
const GameObject* CarriedBallOf(GameObject* object) {
    if (const auto* avatar = As<const Avatar>(object)) {
        return avatar->GetCarriedBall();
    }
    // Only direct children are searched, and the first avatar with a ball decides.
    for (uint32_t i = 0; object != nullptr && i < object->GetChildCount(); ++i) {
        if (const auto* avatar = As<const Avatar>(object->GetChildAt(i))) {
            if (const GameObject* ball = avatar->GetCarriedBall()) {
                return ball;
            }
        }
    }
    return nullptr;
}

}  // namespace

ClientWarpgate::ClientWarpgate(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties) {}

// The map-loaded observer is taken off here only while its bit is unset, since Notify removes it
// when the map has loaded. Observe(nullptr) then releases the player object and its container,
// which would otherwise keep a pointer to a dead gate.
ClientWarpgate::~ClientWarpgate() {
    if (GameObjectManager* manager = mGameObject->GetManager(); manager && mWatchingCodes) {
        manager->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
        manager->RemoveCodeObserver(this, GameObject_BecamePlayer);
        if ((mStateBits & kMapObjectsLoaded) == 0) {
            manager->RemoveCodeObserver(this, Game_MapLoaded);
        }
    }
    Observe(nullptr);
}

Warpgate* ClientWarpgate::SharedGate() const {
    return As<Warpgate>(mGameObject);
}

const char* ClientWarpgate::DomeNameOf(const char* typeName) {
    const DomeRow* row = FindDomeRow(typeName);
    return row != nullptr ? row->dome : nullptr;
}

bool ClientWarpgate::Initialize() {
    if (GameObjectManager* manager = mGameObject->GetManager()) {
        (void)manager->AddCodeObserver(this, Game_MapLoaded);
        (void)manager->AddCodeObserver(this, Game_PlayerAvatarChanged);
        (void)manager->AddCodeObserver(this, GameObject_BecamePlayer);
        mWatchingCodes = true;
    }
    // A gate made after the player spawned takes the player at once.
    SessionFace* game = Session();
    if (GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr) {
        OnPlayerObject(player);
    }
    return ClientMapObject::Initialize();
}

StringRef ClientWarpgate::GetAmbientSound() const {
    const Warpgate* gate = SharedGate();
    return gate != nullptr && gate->IsWarpActive() ? ClientMapObject::GetAmbientSound()
                                                   : StringRef::EmptyName();
}

// The order matters: the old object and its container lose their observers before the pointers
// change, so each registration is matched by one removal and passing the same object again does
// not double it. Null simply ends the watch.
void ClientWarpgate::Observe(GameObject* object) {
    if (mObserved != nullptr) {
        for (uint32_t code : kObservedCodes) {
            mObserved->RemoveObserver(this, code);
        }
    }
    ObserveParent(nullptr);
    mObserved = object;
    if (mObserved != nullptr) {
        for (uint32_t code : kObservedCodes) {
            (void)mObserved->AddObserver(this, code);
        }
        ObserveParent(mObserved->GetParent());
    }
}

// The container is watched for its own sake: a ball carried aboard a vehicle can block the gate,
// and the pointer has to be dropped when the container is deleted.
void ClientWarpgate::ObserveParent(GameObject* parent) {
    if (mObservedParent != nullptr) {
        for (uint32_t code : kParentCodes) {
            mObservedParent->RemoveObserver(this, code);
        }
    }
    mObservedParent = parent;
    if (mObservedParent != nullptr) {
        for (uint32_t code : kParentCodes) {
            (void)mObservedParent->AddObserver(this, code);
        }
    }
}

// Switches to another player object. Flag 12 is taken back from the avatar left behind if it was
// inside, and the inside bit starts cleared, so the next OnClock tests the new avatar afresh. A
// player object that is no avatar is observed but not watched, which makes UpdateBlocked clear the
// blocked bit.
void ClientWarpgate::OnPlayerObject(GameObject* player) {
    Observe(player);
    if (mWatchedAvatar != nullptr && IsPlayerInside()) {
        mWatchedAvatar->SetFlag12(false);
    }
    mStateBits &= ~kPlayerInside;
    mWatchedAvatar = As<Avatar>(player) != nullptr ? player : nullptr;
    UpdateBlocked();
}

void ClientWarpgate::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            OnPlayerObject(subject);
            break;
        case GameObject_BecamePlayer: {
            // The session marks the new and the old player object; the gate
            // follows whichever is the player now.
            SessionFace* game = Session();
            GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
            // Both marks lead here, so the comparison keeps the second one from registering the
            // same observers again and resetting the inside bit.
            if (player != mObserved) {
                OnPlayerObject(player);
            }
            break;
        }
        case Game_MapLoaded:
            if (GameObjectManager* manager = mGameObject->GetManager()) {
                manager->RemoveCodeObserver(this, Game_MapLoaded);
            }
            mStateBits |= kMapObjectsLoaded;
            UpdateDome();
            break;
        case Warpgate_WarpActiveChanged:
            if (subject == mGameObject) {
                UpdateDome();
            }
            break;
        case GameObject_EmpireChanged:
            if (subject == mGameObject) {
                // CreateDome gives a dome it has just found the neutral colour, so the empire's
                // colour has to follow it.
                CreateDome();
                ApplyEmpireColour();
                SetEmpireKeys();
            }
            UpdateBlocked();
            break;
        case GameObject_ParentChanged:
            if (subject == mObserved && subject->GetParent() != mObservedParent) {
                ObserveParent(subject->GetParent());
            }
            UpdateBlocked();
            break;
        case GameObject_BallCarrierChanged:
            UpdateBlocked();
            break;
        case GameObject_Deleting:
            if (subject == mObserved) {
                // Observers come off while the object still exists. The avatar is then forgotten
                // without a call to SetFlag12, and both of its bits go with it.
                Observe(nullptr);
                if (mWatchedAvatar == subject) {
                    mWatchedAvatar = nullptr;
                    mStateBits &= ~(kPlayerInside | kBlocked);
                }
            } else if (subject == mObservedParent) {
                ObserveParent(nullptr);
            }
            break;
        default:
            break;
    }
}

void ClientWarpgate::ApplyEmpireColour() {
    engine3d::Engine3d* engine = Engine();
    if (mDome.IsNull() || engine == nullptr) {
        return;
    }
    const int32_t empire = mGameObject->GetEmpire();
    // For example, empire 1 gives 0xFFFFFF50, while a number outside 0 to 2 falls back to the
    // colour of the dome's row.
    const uint32_t colour =
        empire >= 0 && empire < 3 ? kEmpireColours[static_cast<size_t>(empire)] : mDomeColour;
    (void)engine->SetTfactor(mDome, colour);
}

void ClientWarpgate::SetEmpireKeys() {
    engine3d::Engine3d* engine = Engine();
    if (MeshState().IsNull() || engine == nullptr) {
        return;
    }
    const int32_t empire = mGameObject->GetEmpire();
    // Fading the other three out on each call leaves one empire key lit, whatever was lit before;
    // a number outside 0 to 3 leaves none.
    for (int32_t i = 0; i < 4; ++i) {
        const StringRef key = InternName(kEmpireKeys[i]);
        if (i == empire) {
            (void)engine->FadeInKey(MeshState(), key, 1.0f, 9);
        } else {
            (void)engine->FadeOutKey(MeshState(), key, 1.0f, 9);
        }
    }
}

// Can be called repeatedly: a found dome ends it at once, and a failed search leaves mDome null so
// that a later call tries again. A gate of type hst at height 100 searches at 138.31.
void ClientWarpgate::CreateDome() {
    engine3d::Engine3d* engine = Engine();
    const DomeRow* row = FindDomeRow(mGameObject->GetClassName().c_str());
    if (!mDome.IsNull() || row == nullptr || engine == nullptr) {
        return;
    }
    const Vector3d at = mGameObject->GetPosition() + Vector3d(0.0f, 0.0f, row->height);
    const engine3d::E3DHandle dome =
        engine->LocateObject(InternName(row->dome), at, nullptr, nullptr, nullptr);
    if (dome.IsNull()) {
        return;
    }
    mDome = dome;
    mDomeColour = row->neutralColour;
    (void)engine->SetTfactor(mDome, mDomeColour);
    SetEmpireKeys();
}

void ClientWarpgate::UpdateDome() {
    const Warpgate* gate = SharedGate();
    // Nothing is looked up before the map's load has been announced; activity changes that come
    // earlier are caught up by the call from Notify's map-loaded case.
    if ((mStateBits & kMapObjectsLoaded) == 0 || gate == nullptr) {
        return;
    }
    const bool active = gate->IsWarpActive();
    CreateDome();
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    if (!mDome.IsNull()) {
        engine->CullMeshRendering(mDome, !active);
        engine->CullMeshRaytracing(mDome, !active);
        // The engine front's ground effect of the dome's placement follows
        // the gate's activity.
        engine3d::LeafNodeInfo leaf;
        const engine3d::E3DHandle parent = engine->GetMeshStateParent(mDome);
        KorvaneEngine* front = KorvaneEngine::Instance();
        if (!parent.IsNull() && front != nullptr && engine->GetLeafNodeInfo(parent, leaf)) {
            front->SetWarpgateMarkerActive(leaf.id, active);
        }
    }
    const engine3d::E3DHandle state = MeshState();
    if (state.IsNull()) {
        return;
    }
    for (const char* key : kIdleKeys) {
        if (active) {
            (void)engine->FadeInKey(state, InternName(key), 1.0f, 11);
        } else {
            (void)engine->FadeOutKey(state, InternName(key), 1.0f, 11);
        }
    }
    if (active) {
        (void)engine->TriggerAnimation(state, InternName("idle"), 9);
    } else {
        (void)engine->StopAnimation(state, InternName("idle"), 9);
    }
}

// Works out the answer for the watched avatar. A gate of empire 0 refuses an avatar of empire 2,
// and a neutral gate refuses nobody by empire; a carried ball of any empire but neutral blocks
// even at the avatar's own gate. Nobody to watch, or an avatar already inside, clears the bit.
void ClientWarpgate::UpdateBlocked() {
    if (mWatchedAvatar == nullptr || IsPlayerInside()) {
        mStateBits &= ~kBlocked;
        return;
    }
    const int32_t empire = mGameObject->GetEmpire();
    bool blocked = empire != GameObject::kNeutralEmpire && empire != mWatchedAvatar->GetEmpire();
    // Climbing to the outermost container first means that a ball held by one passenger counts for
    // the whole vehicle.
    const GameObject* ball = CarriedBallOf(Outermost(mWatchedAvatar));
    if (ball != nullptr && ball->GetEmpire() != GameObject::kNeutralEmpire) {
        blocked = true;
    }
    mStateBits = blocked ? (mStateBits | kBlocked) : (mStateBits & ~kBlocked);
}

void ClientWarpgate::OnClock(GameClock* clock) {
    if (const Warpgate* gate = SharedGate(); gate != nullptr && mWatchedAvatar != nullptr) {
        const bool inside = gate->IsObjectInBarrier(mWatchedAvatar, -1.0f, false);
        // Flag 12 is written only when the answer flips, so the avatar does not announce it on
        // each clock.
        if (inside != IsPlayerInside()) {
            // The avatar announces the change itself (GameObject_Flag12Changed).
            mWatchedAvatar->SetFlag12(inside);
            mStateBits = inside ? (mStateBits | kPlayerInside) : (mStateBits & ~kPlayerInside);
        }
    }
    // An unblocked gate is checked again here, after the inside bit is up to date; a set bit is
    // left for the notices to clear.
    if (!IsBlocked()) {
        UpdateBlocked();
    }
    ClientMapObject::OnClock(clock);
}

bool ClientWarpgate::Update(float dt) {
    if ((mStateBits & kBarriersPending) != 0) {
        CreateBarriers();
        mStateBits &= ~kBarriersPending;
    }
    return ClientMapObject::Update(dt);
}

// Each barrier is made only while its pointer is null, so a repeated call adds no second one. The
// inner barrier depends on the gate naming square-barrier physics; the outer has no such
// condition.
void ClientWarpgate::CreateBarriers() {
    Warpgate* gate = SharedGate();
    GameObjectManager* manager = mGameObject->GetManager();
    if (gate == nullptr || manager == nullptr) {
        return;
    }
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    Matrix rotation;
    rotation.SetRotation(angles.data());
    Vector3d point = mGameObject->GetPosition() + rotation.RotateVector(gate->GetBarrierOffset());
    const StringRef barrierType = InternName("barrier");
    // Places a new barrier object and gives its client face, or null when creation fails or the
    // face is no ClientBarrier; callers check before setting it up.
    const auto make = [&](const Vector3d& at) -> ClientBarrier* {
        GameObject* object = manager->CreateGameObject(barrierType, 0, 0);
        if (object == nullptr) {
            return nullptr;
        }
        object->SetPosition(at);
        object->SetOrientation(angles[0], angles[1], angles[2]);
        return As<ClientBarrier>(Of(object));
    };
    const StringRef inner = gate->GetSquareBarrierPhysics();
    if (!inner.IsNull() && !inner.IsEmpty() && mInnerBarrier == nullptr) {
        mInnerBarrier = make(mGameObject->GetPosition());
        if (mInnerBarrier != nullptr) {
            mInnerBarrier->SetUpBarrier(inner, -1.0f, nullptr);
        }
    }
    if (mOuterBarrier != nullptr) {
        return;
    }
    float size = gate->GetBarrierRadius();
    // The client record may override position and size separately. An offset counts only if all
    // three numbers parse, and then replaces the turned point, added along the world axes; a
    // radius that does not parse leaves the shared gate's value.
    if (const auto* record = dynamic_cast<const Properties*>(mProperties)) {
        std::string text;
        float offset[3] = {0.0f, 0.0f, 0.0f};
        if (record->GetPropertyText(InternName("wrp_barrier_offset_alternate"), text) &&
            std::sscanf(text.c_str(), "%f %f %f", &offset[0], &offset[1], &offset[2]) == 3) {
            point = mGameObject->GetPosition() + Vector3d(offset[0], offset[1], offset[2]);
        }
        float radius = 0.0f;
        if (record->GetPropertyText(InternName("wrp_barrier_radius_alternate"), text) &&
            Properties::ParseFloat(text.c_str(), radius)) {
            size = radius;
        }
    }
    mOuterBarrier = make(point);
    if (mOuterBarrier != nullptr) {
        mOuterSize = size;
        mOuterBarrier->SetUpBarrier(gate->GetBarrierPhysics(), size, nullptr);
    }
}
