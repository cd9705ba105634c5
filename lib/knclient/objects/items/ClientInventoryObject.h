#pragma once
#include <cstdint>

#include "core/text/StringRef.h"
#include "knclient/game/objects/ClientGameObject.h"

class ClientInventoryObjectProperties;

// The client object of every item a soldier can carry, drop, pick up or keep
// in a container (and, through the client weapon, of every weapon and tool).
// A loose item is ticked every frame, a carried one is not; it answers the
// carrier's base pose, zoom levels and drop and pick-up sounds.
class ClientInventoryObject : public ClientGameObject {
public:
    // As<ClientInventoryObject> finds this class and those derived from it.
    static constexpr ClientFamily kFamily = ClientFamily::kInventoryObject;
    bool IsOfFamily(ClientFamily family) const override {
        return family == kFamily || ClientGameObject::IsOfFamily(family);
    }
    // State bits.
    static constexpr uint8_t kSmoothZoom = 0x1, kMeshesBuilt = 0x2;
    // Drop surfaces.
    enum Surface : int32_t { kGrass = 0, kMetal = 1, kConcrete = 2 };

    ClientInventoryObject(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientInventoryObject() override;

    // The base; on success the item is registered for per-frame updates.
    [[nodiscard]] bool Initialize() override;
    // The base; a new parent stops the per-frame updates, none starts them.
    void Notify(GameObjectMessage* message) override;
    void RefreshProperties() override;
    bool IsAlwaysTicked() const override { return false; }

    // The five slots the client weapon replaces.
    virtual uint32_t GetBasePose() const;
    virtual void ResetZoom();
    virtual void NextZoomLevel();
    virtual void UpdateZoom();
    virtual StringRef GetDropSoundName(int32_t surface) const;

    // The names other parts of the client call them by.
    uint32_t GetAnimationTypeCode() const { return GetBasePose(); }
    void CycleZoom() { NextZoomLevel(); }
    void UpdateZoomFactor() { UpdateZoom(); }
    StringRef GetDropSound(int32_t surface) const { return GetDropSoundName(surface); }

    float GetEquipTime() const;
    float GetHolsterTime() const;
    StringRef GetPickupSoundName() const;

    void SetSmoothZoom(bool on);
    uint8_t GetStateBits() const { return mStateBits; }
    uint32_t GetZoomIndex() const { return mZoomIndex; }
    float GetZoomFactor() const { return mZoomFactor; }
    ClientInventoryObjectProperties* GetInventoryProperties() const { return mInventoryProperties; }

protected:
    uint8_t mStateBits = 0;
    ClientInventoryObjectProperties* mInventoryProperties;
    uint32_t mZoomIndex = 0;
    float mZoomFactor = 1.0f;
};
