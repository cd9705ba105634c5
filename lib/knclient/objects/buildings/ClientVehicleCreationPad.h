#pragma once
#include <cstdint>

#include "knclient/objects/buildings/ClientMapObject.h"

// The bay where purchased vehicles appear.  This part answers the vehicle
// and battle-frame screens' question whether a new vehicle may be ordered
// onto it; the delivery sequence itself is the pad's animation work.
class ClientVehicleCreationPad : public ClientMapObject {
public:
    // Sphere-pack types that block the pad, and the reach of the test.
    static constexpr uint32_t kBlockingTypeMask = 6;
    static constexpr float kClearRadius = 10.0f;

    using ClientMapObject::ClientMapObject;
    ~ClientVehicleCreationPad() override;

    // No blocking object within 10 of the pad and no vehicle being
    // delivered.
    bool IsAreaClear() const;
    // The screens' name of it.
    bool IsClear() const { return IsAreaClear(); }

    // The vehicle being delivered, watched until the pad closes.
    void SetWatchedVehicle(GameObject* vehicle) { watchedVehicle = vehicle; }
    GameObject* GetWatchedVehicle() const { return watchedVehicle; }

private:
    GameObject* watchedVehicle = nullptr;
};
