// The manager's active list, sphere packs, spatial searches and frame.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/files/Resource.h"
#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/render/RenderSeams.h"
#include "game_engine/world/SpherePack.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// The engine's visibility code of a pack that left the view.
constexpr int32_t kLeftView = 3;
// Radians per degree as the cone search converts them.
constexpr float kRadiansPerDegree = 0.017452778f;
// The client's debug switches that ask for object debug drawing: bits of its
// first debug word (physics, skeletons) and of its second (centroids, hit
// spheres and the rest of the object views).
constexpr uint32_t kObjectDebugFirstWord = 0x40008u;
constexpr uint32_t kObjectDebugSecondWord = 0xC400005u;

// One set bit in either word is enough. The first mask tests bits 3 and 18, the second bits 0, 2,
// 22, 26 and 27, and other debug switches leave object debug drawing off.
bool ObjectDebugDrawingAsked() {
    const ClientSettings& settings = ClientSettings::Get();
    return (settings.stateFlags & kObjectDebugFirstWord) != 0 ||
           (settings.optionFlags & kObjectDebugSecondWord) != 0;
}

// The client object keeps its node as an untyped pointer, so the cast back lives here. Null means
// the object is not in the active list.
ClientActiveNode* NodeOf(const ClientGameObject* client) {
    return static_cast<ClientActiveNode*>(client->GetActiveNode());
}

}  // namespace FILE_LOCAL
}  // namespace

// Moves the first free node to the front of the active list in constant time. True means the
// object is in the list afterwards, whether or not it was before; false means a null client, no
// list, or all 1000 nodes taken. The client must already have its shared object, which is told
// here that it is visible.
bool ClientGameObjectManager::Activate(ClientGameObject* client) {
    if (client == nullptr || mActiveList == nullptr) {
        return false;
    }
    // A second node for the same object would overwrite the stored pointer, and Deactivate could
    // then unlink just one of the two.
    if (client->GetActiveNode() != nullptr) {
        return true;
    }
    ClientActiveList& list = *mActiveList;
    ClientActiveNode* node = list.firstFree;
    if (node == nullptr) {
        return false;
    }
    list.firstFree = node->next;
    node->next = list.firstActive;
    if (node->next != nullptr) {
        // The old first node was reached through the list head; from now on it is reached through
        // this node's next link, so its back link has to follow.
        node->next->backLink = &node->next;
    }
    node->backLink = &list.firstActive;
    list.firstActive = node;
    node->object = client;
    client->SetActiveNode(node);
    ++list.activeCount;
    --list.freeCount;
    client->GetGameObject()->SetVisible(true);
    return true;
}

// Undoes Activate in constant time: the back link lets the node be cut out without searching for
// its predecessor. Calling it for an object that is not active does nothing.
void ClientGameObjectManager::Deactivate(ClientGameObject* client) {
    if (client == nullptr || mActiveList == nullptr) {
        return;
    }
    ClientActiveNode* node = FILE_LOCAL::NodeOf(client);
    if (node == nullptr) {
        return;
    }
    ClientActiveList& list = *mActiveList;
    // A walk may be about to visit this node. Its next link will soon lead into the free list, so
    // the cursor has to move on while the link still names an active neighbour.
    if (list.cursor == node) {
        list.cursor = node->next;
    }
    *node->backLink = node->next;
    if (node->next != nullptr) {
        node->next->backLink = node->backLink;
    }
    node->object = nullptr;
    node->backLink = nullptr;
    // The next link is reused for the free list, which is why the cursor and both neighbours are
    // settled before this point.
    node->next = list.firstFree;
    list.firstFree = node;
    --list.activeCount;
    ++list.freeCount;
    client->SetActiveNode(nullptr);
    client->SetFlag(ClientObjectFlags::kDrawn, false);
    client->GetGameObject()->SetVisible(false);
}

// Visits every node that was active when the walk began exactly once, also
// when objects leave during their own visit (the cursor steps past them);
// nodes added during the walk go to the front and wait for the next frame.
template <typename Visit>
void ClientGameObjectManager::WalkActive(Visit visit) {
    // The cursor lives in the list, not in this call, so that Deactivate can adjust it. One walk
    // at a time can use it: an inner walk would leave it null and send the outer one back to the
    // front.
    ClientActiveList& list = *mActiveList;
    list.cursor = list.firstActive;
    // As many visits as there were active objects: when some left during
    // the walk, the rest of them start again at the front.
    for (int32_t remaining = list.activeCount; remaining > 0; --remaining) {
        // With A, B and C active, if A's visit removes B, the cursor moves to C. After C it is
        // null with one visit left, so that visit goes to the front node, A again.
        ClientActiveNode* node = list.cursor != nullptr ? list.cursor : list.firstActive;
        if (node == nullptr) {
            break;
        }
        // Advanced before the visit, because the object may deactivate itself there and its node's
        // next link would then belong to the free list.
        list.cursor = node->next;
        visit(node->object);
    }
    list.cursor = nullptr;
}

// Applies the engine's visibility changes to the active list first, so objects that just came into
// view are drawn in this same frame, then renders the list. Without an engine the list stays as it
// is and its objects are still asked to render.
void ClientGameObjectManager::UpdateActiveObjects(const Vector3d& viewpoint, uint32_t value,
                                                  ClientGameObject* viewer, uint8_t flag) {
    (void)value, (void)flag;
    engine3d::Engine3d* engine = mEngine.Engine();
    if (mActiveList == nullptr) {
        return;
    }
    if (engine != nullptr) {
        int32_t count = 0;
        const engine3d::SpherePackInfo* changes = engine->GetVisibilityChange(count);
        for (int32_t i = 0; changes != nullptr && i < count; ++i) {
            // The user object is the client pointer handed over when AttachSpherePack created the
            // pack.
            auto* client = static_cast<ClientGameObject*>(changes[i].userObject);
            if (client == nullptr) {
                continue;
            }
            // An object with the auto-target flag is kept, or put back, in the list even when its
            // pack left the view. Every other code activates; when the list is full the object
            // simply stays out of it.
            if (changes[i].code == FILE_LOCAL::kLeftView &&
                !client->TestFlag(ClientObjectFlags::kAutoTargetTouched)) {
                Deactivate(client);
            } else {
                (void)Activate(client);
            }
        }
    }
    ClientRenderContext context;
    context.dt = GameClock::Get()->frameSeconds;
    context.eye = viewpoint;
    context.viewer = viewer;
    context.cloakRevealTest = viewer != nullptr && viewer->TestFlag(ClientObjectFlags::kPlayerFlag);
    WalkActive([&context](ClientGameObject* client) {
        // Being in the list is not enough to be drawn: one of these three flags must be set as
        // well.
        if (client->TestFlag(ClientObjectFlags::kVisible) ||
            client->TestFlag(ClientObjectFlags::kPlayerObject) ||
            client->TestFlag(ClientObjectFlags::kAutoTargetTouched)) {
            client->Render(context);
        }
    });
    if (engine == nullptr) {
        return;
    }
    engine->FlushMeshQueues();
    if (FILE_LOCAL::ObjectDebugDrawingAsked()) {
        WalkActive([&context](ClientGameObject* client) {
            // The player-object flag does not count here, so an object that is rendered for that
            // flag alone gets no debug drawing.
            if (client->TestFlag(ClientObjectFlags::kVisible) ||
                client->TestFlag(ClientObjectFlags::kAutoTargetTouched)) {
                client->DebugDraw(context);
            }
        });
        engine->FlushMeshQueues();
    }
}

void ClientGameObjectManager::Update(float frameTime) {
    // The engine's world steps here, by this frame's time: the searches
    // the objects run below see where the packs stand now.
    if (engine3d::Engine3d* engine = mEngine.Engine()) {
        (void)engine->UpdateSearchAndPhysics(frameTime);
    }
    RunPropertiesReloadedPass();
    // Asked for again because the link turns null once the engine has gone, and the reload hooks
    // have run since the first look.
    engine3d::Engine3d* engine = mEngine.Engine();
    {
        // The inner block ends this counter before the next one starts, so object time and
        // observer time are measured separately. Without an engine both stay empty and the work
        // runs untimed.
        std::optional<engine3d::CounterScope> timed;
        if (engine != nullptr) {
            timed.emplace(engine->GetPerformanceMonitor(), engine3d::perfcounter::kObjectFrame);
        }
        ProcessFrame();
    }
    std::optional<engine3d::CounterScope> timed;
    if (engine != nullptr) {
        timed.emplace(engine->GetPerformanceMonitor(), engine3d::perfcounter::kClockObservers);
    }
    mClockObservers.Update(GameClock::Get());
}

// Tells client objects about changed records, reading the manager's own database or, without one,
// the game objects database. An unchanged database costs just the check.
void ClientGameObjectManager::RunPropertiesReloadedPass() {
    Resource* database = GetDatabase();
    if (database == nullptr) {
        database = GetGameObjectsDatabase();
    }
    if (database == nullptr || !database->IsChanged()) {
        return;
    }
    // Cleared before the hooks run, so a change one of them makes is not wiped out afterwards and
    // is picked up by the next frame's pass.
    database->ClearChanged();
    // The guid walk stays valid when a hook removes objects.
    for (const auto& [guid, object] : GetObjectsByGuid()) {
        if (ClientGameObject* client = ClientGameObject::Of(object)) {
            client->OnPropertiesReloaded();
        }
    }
}

void ClientGameObjectManager::UpdateClockObserversLate(int32_t value) {
    std::optional<engine3d::CounterScope> timed;
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine != nullptr) {
        timed.emplace(engine->GetPerformanceMonitor(), engine3d::perfcounter::kClockObserversLate);
    }
    mClockObservers.UpdateLate(value);
}

// True does not promise a pack: it also covers records that want none, buildings, objects that
// have one already and a missing engine or factory. False is kept for an engine that failed to
// create the pack. A client without a record still gets one.
bool ClientGameObjectManager::AttachSpherePack(ClientGameObject* client) {
    const ClientGameObjectProperties* record = client->GetProperties();
    if (record != nullptr && !record->GetsSpherePack()) {
        return true;
    }
    GameObject* object = client->GetGameObject();
    // Creating another pack would overwrite the stored handle, and ReleaseSpherePack could no
    // longer give back the first.
    if (object->GetTypeId() == ObjectClassId::Building || !client->GetSpherePack().IsNull()) {
        return true;
    }
    engine3d::Engine3d* engine = mEngine.Engine();
    if (engine == nullptr || mSpherePackFactory.IsNull()) {
        // No engine: the object takes part in no spatial search.
        return true;
    }
    engine3d::E3DHandle pack =
        engine->CreateSpherePack(mSpherePackFactory, object->GetPosition(), object->GetRadius(),
                                 client, object->GetGuid(), object->GetClassName().c_str());
    if (pack.IsNull()) {
        return false;
    }
    // For avatars the generic radius is replaced: a sphere of radius 0.9 centred 0.9 above the
    // position spans heights 0 to 1.8, so it stands on the position instead of being centred
    // there.
    if (object->GetTypeId() == ObjectClassId::Avatar) {
        (void)engine->SetSpherePackOffset(pack, Vector3d(0.0f, 0.0f, 0.9f));
        (void)engine->SetSpherePackCollisionCylinder(pack, 0.4f);
        (void)engine->SetSpherePackRadius(pack, 0.9f);
    }
    client->SetSpherePack(pack);
    return true;
}

// An object under destruction gets no new pack, which would outlast the release already made for
// it; this counts as success.
bool ClientGameObjectManager::EnsureSpherePack(ClientGameObject* client) {
    if (client->GetGameObject()->IsBeingDestroyed()) {
        return true;
    }
    return AttachSpherePack(client);
}

void ClientGameObjectManager::ReleaseSpherePack(ClientGameObject* client) {
    if (client == nullptr || client->GetSpherePack().IsNull()) {
        return;
    }
    engine3d::E3DHandle pack = client->GetSpherePack();
    // The client forgets the handle first, so it never holds a released one, and it is cleared
    // even when the engine has gone.
    client->SetSpherePack({});
    if (engine3d::Engine3d* engine = mEngine.Engine()) {
        (void)engine->ReleaseSpherePack(mSpherePackFactory, pack);
    }
}

// Takes the object out of searches and out of the active list, unless its class stays indexed
// while attached.
void ClientGameObjectManager::DetachClientObject(ClientGameObject* client) {
    if (client == nullptr || client->StaysIndexedWhenAttached()) {
        return;
    }
    ReleaseSpherePack(client);
    Deactivate(client);
}

bool ClientGameObjectManager::FindObjectsInRadius(const Vector3d& position, float radius,
                                                  std::vector<ClientGameObject*>& out,
                                                  uint32_t typeMask) {
    engine3d::Engine3d* engine = mEngine.Engine();
    if (engine == nullptr) {
        return false;
    }
    int32_t count = 0;
    const engine3d::SpherePackInfo* found =
        engine->FindSpherePacksInRadius(position, radius, typeMask, count, true);
    // Nothing has been appended when this returns false, so the caller's vector is unchanged.
    if (found == nullptr || count <= 0) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (auto* client = static_cast<ClientGameObject*>(found[i].userObject)) {
            out.push_back(client);
        }
    }
    return true;
}

void ClientGameObjectManager::FindObjectsInCone(const Vector3d& position,
                                                const std::array<int32_t, 3>& angles,
                                                float halfAngleDegrees, float radius,
                                                std::vector<ClientGameObject*>& out,
                                                uint32_t typeMask) {
    Matrix rotation;
    rotation.SetRotationAngles(angles[0], angles[1], angles[2]);
    // The cone opens along the rotated x axis, the forward direction for these angles.
    Vector3d axis = rotation.RotateVector(Vector3d(1.0f, 0.0f, 0.0f));
    (void)axis.Normalize();
    const float halfAngle = halfAngleDegrees * FILE_LOCAL::kRadiansPerDegree;
    (void)FindObjectsInRadius(position, radius, out, typeMask);
    // Entries that were in the vector before the call are filtered too.
    size_t kept = 0;
    // Compacts the vector in place: the write index never passes the element being read, so the
    // order is kept and no second vector is needed.
    for (ClientGameObject* client : out) {
        const GameObject* object = client->GetGameObject();
        if (object->TestFlag(GameObject::kFlagDestroyed) ||
            object->TestFlag(GameObject::kFlagDestroyedSubState)) {
            continue;
        }
        const Vector3d to = object->GetSphereCenter() - position;
        const float length = to.Length();
        // Measured to the sphere's centre, so an object whose sphere merely reaches into the
        // radius is dropped.
        if (length > radius) {
            continue;
        }
        // An object centred exactly on the apex has no direction; it skips the angle test, and the
        // division by zero, and is kept.
        if (length > 0.0f) {
            // Rounding can push the quotient just past 1, where acos gives NaN. As an example, an
            // object 10 ahead and 10 to the side has cosine 0.707, about 0.785 radians: a half
            // angle of 60 degrees (1.047) keeps it, 30 degrees (0.524) drops it.
            const float cosine = std::clamp(to.Dot(axis) / length, -1.0f, 1.0f);
            if (std::acos(cosine) > halfAngle) {
                continue;
            }
        }
        out[kept++] = client;
    }
    out.resize(kept);
}

// Appends the avatars within the radius that share the object's engine location, so near ones in
// another location are left out. The object itself is not excluded when it is an avatar with a
// pack. Without an engine nothing is added.
void ClientGameObjectManager::FindAvatarsNear(const GameObject& object, float radius,
                                              std::vector<GameObject*>& out) {
    engine3d::Engine3d* engine = mEngine.Engine();
    if (engine == nullptr) {
        return;
    }
    int32_t count = 0;
    const engine3d::SpherePackInfo* found =
        engine->FindSpherePacksInRadius(object.GetPosition(), radius, 1, count, false);
    const int32_t here = engine->GetLocationId(object.GetPosition());
    for (int32_t i = 0; found != nullptr && i < count; ++i) {
        auto* client = static_cast<ClientGameObject*>(found[i].userObject);
        if (client == nullptr) {
            continue;
        }
        GameObject* avatar = client->GetGameObject();
        // The type is checked again on the shared object, so the result does not rest on the
        // search mask alone.
        if (avatar->GetTypeId() == ObjectClassId::Avatar &&
            engine->GetLocationId(avatar->GetPosition()) == here) {
            out.push_back(avatar);
        }
    }
}
