/*
 * Reacts to notices about spawn tubes and monoliths and manages the barrier a monolith puts around
 * itself. A tube reads its condition from the shared object to choose its mesh key, and a change
 * of empire sends the avatars near it back to check their tube. A monolith creates its barrier
 * through the object manager when it becomes active, holds on to it through later notices and has
 * the manager destroy it in its own destructor.
 */
#include "knclient/objects/buildings/ClientFacilityParts.h"

#include <array>
#include <vector>

#include "game_engine/Engine3d.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientBarrier.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

ClientGeneratorBase::~ClientGeneratorBase() = default;
ClientGeneratorSub::~ClientGeneratorSub() = default;
ClientSpawnPoint::~ClientSpawnPoint() = default;
ClientSpawnTube::~ClientSpawnTube() = default;

bool ClientSpawnPoint::Initialize() {
    mSpawnCount = 0;
    mSpawnTimer = 0.0f;
    return ClientMapObject::Initialize();
}

// The tube does its own work before passing the message to the base class, the reverse of
// ClientMonolith::Notify. The message only says that something changed; the new condition is read
// from the shared object.
void ClientSpawnTube::Notify(GameObjectMessage* message) {
    if (message != nullptr && message->mSubject == mGameObject &&
        message->mCode == GameObject_EmpireChanged) {
        RecheckAvatarsInside();
    }
    if (message != nullptr && message->mSubject == mGameObject &&
        (message->mCode == GameObject_HealthChanged ||
         message->mCode == GameObject_Flag16Changed)) {
        // Either sign is enough, so clearing the flag on a tube that is still destroyed leaves the
        // destroyed key showing.
        const bool destroyed =
            mGameObject->IsDestroyed() || mGameObject->TestFlag(GameObject::kFlag16);
        engine3d::Engine3d* engine = Engine();
        if (!MeshState().IsNull() && engine != nullptr) {
            // The null key puts the state back to its default key.
            (void)engine->ToggleMeshStateKey(
                MeshState(), destroyed ? InternName("destroyed") : StringRef::NullName(), 9,
                StringRef::NullName());
            // Recorded only once the key has been sent to the engine, so without a mesh state or
            // engine ShowsDestroyed keeps its earlier answer.
            mShowsDestroyed = destroyed;
        }
    }
    ClientMapObject::Notify(message);
}

void ClientSpawnTube::RecheckAvatarsInside() {
    GameObjectManager* manager = mGameObject->GetManager();
    if (manager == nullptr) {
        return;
    }
    std::vector<GameObject*> avatars;
    std::vector<float> distances;
    (void)manager->FindObjectsInRadius(mGameObject->GetPosition(), ObjectClassId::Avatar,
                                       kAvatarSearchRadius, avatars, distances);
    // A soldier standing in a tube of his own empire has no physics (the
    // tube's walls would push him out); one that changed hands has each
    // soldier in it look again at the tube nearest him.
    for (GameObject* avatar : avatars) {
        // Avatars in range that have no ClientAvatar are passed over.
        if (auto* client = As<ClientAvatar>(Of(avatar))) {
            (void)client->CheckSpawnTube();
        }
    }
}

ClientMonolith::~ClientMonolith() {
    // The manager is reached through mGameObject, so a monolith with a barrier must be destroyed
    // while its shared object still exists.
    if (mBarrier != nullptr) {
        if (GameObjectManager* manager = mGameObject->GetManager()) {
            manager->DestroyGameObject(mBarrier->GetGameObject(), true);
        }
        mBarrier = nullptr;
    }
}

bool ClientMonolith::ShowsChildInSlot(const GameObject* child, uint32_t slot) const {
    return slot == 0 && child != nullptr && child->GetTypeId() == ObjectClassId::MonolithUnit;
}

void ClientMonolith::OnChildAdded(GameObject* child, uint32_t slot) {
    // This is the same condition as in ShowsChildInSlot, so the two must change together or a unit
    // could be shown without hanging at its bone.
    if (slot != 0 || child == nullptr || child->GetTypeId() != ObjectClassId::MonolithUnit) {
        ClientMapObject::OnChildAdded(child, slot);
        return;
    }
    AttachChildObject(child, InternName("attach_llu"), StringRef::EmptyName(), 0);
}

void ClientMonolith::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject ||
        message->mCode != GameObject_ActiveChanged ||
        !mGameObject->TestFlag(GameObject::kFlagActive)) {
        return;
    }
    const Vector3d& at = mGameObject->GetPosition();
    // The squared distance from the origin must exceed 1: (0.5, 0.5, 0.5) gives 0.75 and makes no
    // barrier, (1, 1, 0) gives 2 and does. The null test keeps a second activation from making
    // another.
    if (mBarrier == nullptr && at.x * at.x + at.y * at.y + at.z * at.z > 1.0f) {
        CreateBarrier();
    }
}

void ClientMonolith::CreateBarrier() {
    GameObjectManager* manager = mGameObject->GetManager();
    GameObject* object =
        manager != nullptr ? manager->CreateGameObject(InternName("barrier"), 0, 0) : nullptr;
    if (object == nullptr) {
        return;
    }
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    // The barrier takes over the monolith's position and orientation before SetUpBarrier runs.
    object->SetPosition(mGameObject->GetPosition());
    object->SetOrientation(angles[0], angles[1], angles[2]);
    mBarrier = As<ClientBarrier>(Of(object));
    if (mBarrier == nullptr) {
        return;
    }
    // A monolith without a physics model of its own falls back to the common barrier model.
    StringRef model = GetPhysicsModelName();
    if (model.IsNull() || model.IsEmpty()) {
        model = InternName("monolith_barrier");
    }
    mBarrier->SetUpBarrier(model, -1.0f, nullptr);
}
