#pragma once
#include <cstdint>

#include "knclient/objects/buildings/ClientMapObject.h"

// A landing pad marks the surfaces of its mesh so that aircraft recognise
// them as a place to set down.
class ClientVehicleLandingPad : public ClientMapObject {
public:
    // The surface type aircraft treat as a landing pad.
    static constexpr int32_t kLandingSurfaceType = 37;

    using ClientMapObject::ClientMapObject;
    ~ClientVehicleLandingPad() override;

    // The base result; the pad's materials get the landing surface type.
    [[nodiscard]] bool Initialize() override;

    // Gives the pad materials that exist the landing surface type; one that
    // has it already is left alone.  Answers how many were changed.
    static int32_t MarkLandingMaterials();
};
