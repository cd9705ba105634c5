#pragma once
#include <memory>
#include <string>

#include "knclient/objects/terminals/ClientTerminal.h"

class BuildingResourceSilo;
class SoundEmitter;

// A facility's resource silo: its map mesh state shows the fill level in
// steps of ten percent and a resupply effect while it is refilled; a loop
// sound plays while its building's resources are critical.
class ClientBuildingResourceSilo : public ClientTerminal {
public:
    // The server's level and resupply attributes.
    static constexpr uint32_t kLevelAttribute = 45;
    static constexpr uint32_t kResupplyAttribute = 49;
    // The building's resource state that plays the loop.
    static constexpr int32_t kCriticalResources = 1;

    ClientBuildingResourceSilo(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientBuildingResourceSilo() override;

    void Notify(GameObjectMessage* message) override;
    bool SetAttribute(uint32_t id, int32_t value) override;
    // Per frame while the loop plays: the loop follows the centre.
    bool Update(float dt) override;

    // The fill key ("70_percent" for step 7) switched on.
    void RefreshAppearance();
    // "70_percent" for step 7, "100_percent" for 10.
    static std::string LevelKey(int32_t step);
    SoundEmitter* GetLoopSound() const { return loopSound.get(); }

private:
    BuildingResourceSilo* GetSilo() const;
    void StartLoopSound();
    void StopLoopSound();

    std::unique_ptr<SoundEmitter> loopSound;
};
