#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the radar reads of one object around the player, as plain booleans
// and numbers; the object model's classes own the states behind them.
struct RadarObjectFacts {
    // The most derived of the classes the radar knows (ObjectClassId).
    uint32_t classId = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t empire = 0;
    bool hostile = false;
    bool destroyed = false;
    bool carriesBall = false;
    bool carriesModule = false;
    // Vehicles.
    int32_t vehicleKind = -1;
    int32_t deployState = 0;
    bool cloaked = false;
    float speed = 0.0f;
    float maxForwardSpeed = 0.0f;
    // Projectiles: 0 never hides.
    int32_t radarStealthLevel = 1;
    // The stealth test's reveals: the object's flag, the client state bit
    // 9, and bit 30 that only the player's implant of type 2 sees.
    bool revealed = false;
    bool clientReveal = false;
    bool implantReveal = false;
    // Avatars under a shield generator's radar.
    bool avatarState100 = false;
    bool avatarState80 = false;
    int32_t armorType = 0;
    bool clientFlag100 = false;
    uint16_t coveringGenerator = 0;
    bool hasGeneratorRadar = false;
};

// The player's side of the stealth rules this frame.
struct RadarCoverage {
    int32_t empire = 0;
    bool inFacilitySoi = false;
    bool facilityRadar = false;
    bool generatorRadar = false;
    bool playerHasRevealImplant = false;
    uint16_t coveringGenerator = 0;
};

// A hostile sensor shield whose area reaches the radar's.
struct RadarSensorShield {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    int32_t empire = 0;
};

namespace radar {

// True when the object shows no blip for its stealth: cloaked vehicles
// outside covered ground, stealthy projectiles, anything inside a sensor
// shield of its own empire.  Ball carriers, monolith units and the
// player's own empire's objects (projectiles aside) always show.
bool IsHidden(const RadarObjectFacts& object, const RadarCoverage& coverage,
              const std::vector<RadarSensorShield>& shields);

// The heading the radar turns by: the vehicle's own yaw for vehicle kinds
// 7, 14 and 15, for kind 24 unless deployed (deploy state 2 or 3), and for
// any other kind while the player is not in one of its usable seats; else
// the player's.
int32_t ChooseHeading(bool inVehicle, int32_t vehicleKind, int32_t deployState,
                      bool playerInUsableSeat, int32_t vehicleYaw, int32_t playerHeading);

}  // namespace radar
