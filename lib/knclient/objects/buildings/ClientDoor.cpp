/*
 * Turns door notices into a mesh state change followed by a queued sound, for doors and for their
 * locks. Both Notify methods let the base class handle the message first, then ignore anything
 * that is not an open or close notice about their own object. A door takes its sounds from its
 * properties record, which RefreshProperties looks up again, while a lock uses two fixed names.
 * Separately, the debug drawing marks doors that have open ground beside them, using side bits
 * that are worked out on first need and then kept.
 */
#include "knclient/objects/buildings/ClientDoor.h"

#include <array>

#include "core/math/Matrix.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/properties/ClientFacilityProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {

// The location id of open ground outside every building.
constexpr int32_t kOutdoorsLocation = 14;
constexpr uint32_t kDoorPlayFlags = 81;

// A map object's mesh state opened or closed with the engine's own
// open/close animation (argument 1).
void SwitchMeshState(engine3d::Engine3d* engine, engine3d::E3DHandle state, bool open) {
    // Without an engine or a mesh state the switch is skipped, but the callers still go on to
    // their sound.
    if (engine == nullptr || state.IsNull()) {
        return;
    }
    (void)(open ? engine->OpenMeshState(state, 1) : engine->CloseMeshState(state, 1));
}

}  // namespace

ClientDoor::ClientDoor(GameObject* object, ClientGameObjectProperties* properties)
    : ClientMapObject(object, properties),
      mDoorProperties(dynamic_cast<ClientDoorProperties*>(properties)) {}

ClientDoor::~ClientDoor() = default;

void ClientDoor::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject ||
        (message->mCode != Door_Opened && message->mCode != Door_Closed)) {
        return;
    }
    const bool open = message->mCode == Door_Opened;
    SwitchMeshState(Engine(), MeshState(), open);
    // The constructor's cast gives null when the properties are of another type; such a door still
    // moves but makes no sound.
    if (mDoorProperties == nullptr) {
        return;
    }
    const SoundEntry& entry = open ? mDoorProperties->openSound : mDoorProperties->closeSound;
    if (entry.name.IsNull() || entry.name.IsEmpty()) {
        return;
    }
    if (DeferredCommandQueue* queue = Queue()) {
        // The entry's pair goes in as second, then first, because the request takes range before
        // volume, as the lock's request below shows.
        Vector3d centre;
        GetCenter(centre);
        // A full queue drops the sound; the state has switched already.
        (void)queue->QueueSound(
            SoundRequest(entry.name, 1, centre, entry.second, entry.first, kDoorPlayFlags));
    }
}

void ClientDoor::RefreshProperties() {
    ClientMapObject::RefreshProperties();
    ClientGameObjectManager* manager = GetClientManager();
    // Without a manager the door keeps the properties it already had.
    if (manager != nullptr) {
        mDoorProperties = manager->GetClientDoorProperties(mGameObject->GetClassName());
    }
}

void ClientDoor::DebugDraw(const ClientRenderContext& context) {
    ClientMapObject::DebugDraw(context);
    if ((ClientSettings::Get().optionFlags & kDoorDebugFlag) == 0) {
        return;
    }
    // The probed bit makes this a one-time cost: later draws reuse the stored sides.
    if ((mSideBits & kSidesProbed) == 0) {
        ComputeSides();
    }
    if (engine3d::Engine3d* engine = Engine()) {
        const uint32_t colour = (mSideBits & kOneSideOutdoors) != 0 ? 0x0000FFu : 0xFF0000u;
        engine->DrawSphere(mGameObject->GetPosition(), mGameObject->GetRadius(), colour, 0.0f);
    }
}

void ClientDoor::ComputeSides() {
    engine3d::Engine3d* engine = Engine();
    const std::array<int32_t, 3>& angles = mGameObject->GetOrientation();
    // 4096 is a quarter turn, so a door with a third angle of 1000 is probed at 5096 and -3096,
    // five units out on opposite sides. The outdoor bit is set if either point, or both, lies on
    // open ground.
    for (int32_t turn : {4096, -4096}) {
        Matrix rotation;
        rotation.SetRotationAngles(angles[0], angles[1], angles[2] + turn);
        const Vector3d side = mGameObject->GetPosition() + rotation.GetRow(0) * 5.0f;
        if (engine != nullptr && engine->GetLocationId(side) == kOutdoorsLocation) {
            mSideBits |= kOneSideOutdoors;
        }
    }
    mSideBits |= kSidesProbed;
}

ClientDoorLock::~ClientDoorLock() = default;

void ClientDoorLock::Notify(GameObjectMessage* message) {
    ClientMapObject::Notify(message);
    if (message == nullptr || message->mSubject != mGameObject ||
        (message->mCode != Door_Opened && message->mCode != Door_Closed)) {
        return;
    }
    const bool open = message->mCode == Door_Opened;
    SwitchMeshState(Engine(), MeshState(), open);
    // The names are interned at the first open or close notice any lock handles, and shared by all
    // locks after that.
    static const StringRef kOpen = InternName("facility_door_interior_open.wav");
    static const StringRef kClose = InternName("facility_door_interior_close.wav");
    if (DeferredCommandQueue* queue = Queue()) {
        SoundRequest request(open ? kOpen : kClose, 1, mGameObject->GetPosition(), kSoundRange,
                             kSoundVolume, 0);
        request.kind = SoundRequest::kWithVelocity;
        request.velocity = Vector3d();
        (void)queue->QueueSound(request);
    }
}
