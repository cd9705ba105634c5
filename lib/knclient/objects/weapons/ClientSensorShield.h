#pragma once
#include "knclient/game/objects/ClientGameObject.h"

class ClientSensorShieldProperties;

// A deployed sensor shield: its effect package's key "on" shows while the
// shield is destroyed or its shared flag 11 (0x800) is set.
class ClientSensorShield : public ClientGameObject {
public:
    ClientSensorShield(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientSensorShield() override;

    [[nodiscard]] bool Initialize() override;
    void Notify(GameObjectMessage* message) override;
    void RefreshProperties() override;

    // Fades the key "in" or out at once to match the shared object.
    void UpdateKey();
    ClientSensorShieldProperties* GetShieldProperties() const { return mShieldProperties; }

private:
    ClientSensorShieldProperties* mShieldProperties;
};
