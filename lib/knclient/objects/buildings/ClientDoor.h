#pragma once
#include <cstdint>

#include "knclient/objects/buildings/ClientMapObject.h"

class ClientDoorProperties;

// The client objects of facility doors and the locks beside them.  What they
// show is a mesh state of the map's building mesh: on the shared door's open
// (219) and close (220) notices the state opens or closes and a sound plays.
// The client keeps no door state that decides anything.
class ClientDoor : public ClientMapObject {
public:
    // Side bits.
    static constexpr uint32_t kSidesProbed = 0x1, kOneSideOutdoors = 0x2;
    static constexpr float kInspectRange = 20.0f;
    // Bit of the settings' option word that shows the door sides.
    static constexpr uint32_t kDoorDebugFlag = 0x4000;

    ClientDoor(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientDoor() override;

    void Notify(GameObjectMessage* message) override;
    void DebugDraw(const ClientRenderContext& context) override;
    float GetMarkerRadius() const override { return kInspectRange; }
    void RefreshProperties() override;

    // Probes the locations a quarter turn to either side of the door.
    void ComputeSides();
    uint32_t GetSideBits() const { return mSideBits; }
    ClientDoorProperties* GetDoorProperties() const { return mDoorProperties; }

private:
    uint32_t mSideBits = 0;
    ClientDoorProperties* mDoorProperties;
};

// The lock beside a door: always the facility door sounds, as a positioned
// sound with zero velocity.
class ClientDoorLock : public ClientMapObject {
public:
    static constexpr float kSoundRange = 25.0f;
    static constexpr float kSoundVolume = 0.6f;

    using ClientMapObject::ClientMapObject;
    ~ClientDoorLock() override;

    [[nodiscard]] bool Initialize() override { return ClientMapObject::Initialize(); }
    void Notify(GameObjectMessage* message) override;
    float GetMarkerRadius() const override { return ClientDoor::kInspectRange; }
};
