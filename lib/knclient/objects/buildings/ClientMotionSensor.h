#pragma once
#include <cstdint>
#include <vector>

#include "knclient/game/objects/ClientGameObject.h"

class ClientMotionSensorProperties;

// A placed motion sensor sounds its alarm when it is triggered: the enemy
// sound for a sensor of another empire (or one hacked to answer the other
// side), the friendly sound for one of the player's own empire.
class ClientMotionSensor : public ClientGameObject {
public:
    // As<ClientMotionSensor> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kMotionSensor;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    // The hack value that turns a sensor against its own empire.
    static constexpr int32_t kTurnedHack = 5;

    ClientMotionSensor(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientMotionSensor() override;

    // The base; then a trigger of the sensor (45) sounds the alarm.
    void Notify(GameObjectMessage* message) override;
    // The base, then the sensor record again by the type name.
    void RefreshProperties() override;

    // A detection report names what the sensor saw: each object is marked
    // detected by it, and each mark triggers the sensor.
    void MarkContacts(const std::vector<GameObject*>& contacts) override;

    ClientMotionSensorProperties* GetSensorProperties() const { return mSensorProperties; }

private:
    void SoundAlarm();

    ClientMotionSensorProperties* mSensorProperties = nullptr;
};
