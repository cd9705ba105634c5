#pragma once
#include <cstdint>
#include <string>

#include "game_engine/EngineHandle.h"

class ClientFlightVehicle;
struct ClientRenderContext;

// The lodestar's shield round its cargo: its mesh hung on the aircraft's
// mesh 0 (drawn once after each raising) and the empire's force field
// effect. The aircraft owns one and hands it itself at construction.
class FlightCargoShield {
public:
    explicit FlightCargoShield(ClientFlightVehicle& aircraft) : mAircraft(aircraft) {}
    FlightCargoShield(const FlightCargoShield&) = delete;
    FlightCargoShield& operator=(const FlightCargoShield&) = delete;

    void Raise();
    void Lower();
    void Render(const ClientRenderContext& context);
    engine3d::E3DHandle GetSequence() const { return mSequence; }
    engine3d::E3DHandle GetEffect() const { return mEffect; }
    // "lodestar_forcefield_" and the empire's name.
    static std::string EffectName(int32_t empire);

private:
    ClientFlightVehicle& mAircraft;
    engine3d::E3DHandle mSequence;
    engine3d::E3DHandle mEffect;
};
