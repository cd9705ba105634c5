/*
 * Sounds a motion sensor's alarm on the client. MarkContacts marks reported objects on the shared
 * sensor; a MotionSensor_Detected message about this object reaches Notify, which calls
 * SoundAlarm. That picks the enemy or friendly sound from the property record and queues it at the
 * sensor's position. The record is looked up by class name at construction and again on
 * RefreshProperties.
 */
#include "knclient/objects/buildings/ClientMotionSensor.h"

#include "core/FileLocal.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/ContentName.h"
#include "knclient/properties/ClientDeployableProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/weapons/MotionSensor.h"

namespace {
namespace FILE_LOCAL {
// Maps the record's volume to a fraction: 127 gives 1.0 and 64 about 0.5.
constexpr float kVolumeSteps = 127.0f;

// The flag is a bit number, not a mask: 3 tests the value 8. It must stay below 32 for the shift
// to be defined.
bool IsSet(const ClientMotionSensorProperties& record, uint32_t flag) {
    return (record.screamerFlags & (1u << flag)) != 0;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientMotionSensor::ClientMotionSensor(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties) {
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mSensorProperties = manager->GetClientMotionSensorProperties(object->GetClassName());
    }
}

ClientMotionSensor::~ClientMotionSensor() = default;

void ClientMotionSensor::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message != nullptr && message->mSubject == mGameObject &&
        message->mCode == MotionSensor_Detected) {
        SoundAlarm();
    }
}

void ClientMotionSensor::MarkContacts(const std::vector<GameObject*>& contacts) {
    // An object that is not a MotionSensor is ignored, and null contacts are skipped one by one.
    auto* sensor = As<MotionSensor>(mGameObject);
    if (sensor == nullptr) {
        return;
    }
    for (GameObject* contact : contacts) {
        if (contact != nullptr) {
            sensor->SetDetected(contact);
        }
    }
}

void ClientMotionSensor::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    // Without a manager the earlier record pointer is kept.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mSensorProperties = manager->GetClientMotionSensorProperties(mGameObject->GetClassName());
    }
}

void ClientMotionSensor::SoundAlarm() {
    SessionFace* game = Session();
    DeferredCommandQueue* queue = Queue();
    // The player's avatar must exist before an alarm is queued.
    if (mSensorProperties == nullptr || game == nullptr || queue == nullptr ||
        game->GetPlayerAvatar() == nullptr) {
        return;
    }
    using Record = ClientMotionSensorProperties;
    const Record& record = *mSensorProperties;
    // A sensor of the player's own empire counts as enemy once hacked with kTurnedHack. One of
    // another empire is enemy whatever its hack state.
    const bool enemy = mGameObject->GetEmpire() != game->GetPlayerEmpire() ||
                       mGameObject->IsHackedWith(kTurnedHack);
    // Starts as the null name, so a side whose flag is off leaves it unset and the check below
    // ends without a sound. The other side's sound is never used instead.
    StringRef sound = StringRef::NullName();
    if (enemy && FILE_LOCAL::IsSet(record, Record::kScreamerEnemyActive)) {
        sound = record.screamerEnemySound;
    } else if (!enemy && FILE_LOCAL::IsSet(record, Record::kScreamerFriendlyActive)) {
        sound = record.screamerFriendlySound;
    }
    if (!contentname::IsSet(sound)) {
        return;
    }
    (void)queue->QueueSound(
        SoundRequest(sound, record.screamerLoop, mGameObject->GetPosition(), record.screamerRange,
                     static_cast<float>(record.screamerVolume) / FILE_LOCAL::kVolumeSteps, 0));
}
