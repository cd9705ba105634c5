#pragma once
#include <array>
#include <cstdint>

class ClientFlightVehicle;

// The aircraft's moving parts, turned once a frame on mesh 0: the engine
// nacelles of the kinds whose engines tilt (down at a stand, level at the
// top speed, down again once landed), a mosquito's or light gunship's tail
// with the flight speed, the skids out to land and in while flying (a
// phantasm's also turning), and a phantasm's wings unfolding in flight.
// The aircraft owns one and hands it itself at construction; its frame
// calls it.
class FlightMovingParts {
public:
    explicit FlightMovingParts(ClientFlightVehicle& aircraft) : mAircraft(aircraft) {}
    FlightMovingParts(const FlightMovingParts&) = delete;
    FlightMovingParts& operator=(const FlightMovingParts&) = delete;

    // Kinds whose engine nacelles tilt with speed.
    static bool HasTiltingEngines(int32_t kind);
    // The engines' tilt (angle units) at a speed: a quarter turn down at a
    // stand, level at the top speed and no further.
    static int32_t EngineTilt(float speed, float topSpeed);
    // Once a frame from the aircraft's update, with mesh 0: engines, tail,
    // skids, wings.
    void UpdateMovingParts(float dt);
    // Flying, the engines' first angle follows the speed (less the roll on
    // each side, and the pitch, as the record asks); landed they turn down
    // at flightlandingenginespeed degrees a second of frame time.
    void UpdateEngineBones(int32_t roll, int32_t pitch, float frameTime);
    // A mosquito's or light gunship's tail tilts with the flight speed.
    void UpdateTailBone();
    // The skids come out to land (or landed) and go in while flying; a
    // phantasm's also turn.  The aircraft's flight flag 12 tells the skids
    // are out.
    void UpdateSkids();
    // A phantasm's wings unfold while it flies and fold once it does not.
    void UpdateWings(float dt);

    const std::array<std::array<int32_t, 3>, 2>& GetEngineBoneAngles() const {
        return mEngineBoneAngles;
    }
    float GetSkidPosition() const { return mSkidPosition; }
    float GetSkidRotation() const { return mSkidRotation; }
    float GetWingExtension() const { return mWingExtension; }

private:
    // One skid value stepped toward out (0) or in (`maximum`) by the state.
    float StepSkidValue(float value, float maximum, float step) const;

    ClientFlightVehicle& mAircraft;
    std::array<std::array<int32_t, 3>, 2> mEngineBoneAngles{};
    float mSkidPosition = 0.0f;
    float mSkidRotation = 0.0f;
    float mWingExtension = 0.0f;
};
