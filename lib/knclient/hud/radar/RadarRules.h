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
    // The carried (or a Zure module's own) module type, 0..9.
    int32_t moduleType = 0;
    // Yaw, 16384 a turn (vehicles, projectiles and heavy armour turn their
    // blips by it).
    int32_t yaw = 0;
    // A vehicle's class name: its blip image's key.
    std::string className;
    // The vehicle the player's avatar owns and the finder points at.
    bool finderTarget = false;
    // A projectile whose properties carry the "virus_projectile" flag.
    bool virusProjectile = false;
    // Vehicles (an aircraft among them).
    int32_t vehicleKind = -1;
    bool aircraft = false;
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
    // Avatars: dead and out of reach of revival (state bit 0x200), a squad
    // or platoon mate (the squad list shows them), a medic with his
    // applicator out (state bit 0x80000).
    bool avatarState200 = false;
    bool squadMate = false;
    bool medic = false;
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
    // The player as a medic: can revive (a living medic), needs aid (dead
    // or able to revive).
    bool playerCanRevive = false;
    bool playerNeedsAid = false;
    // Battle-frame damage (components 17 to 20): enemies of the kind show
    // no blip.
    bool hideEnemies = false;
    bool hideEnemyProjectiles = false;
    bool hideEnemyGroundVehicles = false;
    bool hideEnemyAircraft = false;
    // The square of the reach this frame: the cull radius, cut short by a
    // battle frame's damaged sensor range.
    float cullRadiusSq = 200.0f * 200.0f;
};

// A hostile sensor shield whose area reaches the radar's.
struct RadarSensorShield {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;
    int32_t empire = 0;
};

// The squad ring's look this frame (the "RadarGlow" widget's).
struct RadarRingLook {
    bool shown = false;
    uint32_t colour = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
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

// The finder's rotation in turns: towards the bearing of (dx, dy) from the
// player, counted against the heading when the radar turns with it.
float FinderRotation(float dx, float dy, int32_t heading, bool rotate);

// The squad ring's shown flag, colour, place and size this frame (the
// "RadarGlow" widget on a w x h map page).  `t1`, `t2`: seconds since the
// flash and pulse starts; `wrapped` is the pulse's wrap mark, and
// `pulseRestart` is set when the pulse starts over this frame.  Colours A
// and B come from the colour table; S, E and G from the game properties.
struct RadarRingInput {
    int32_t colourChoice = 0;
    int32_t rangeState = 0;
    bool flashing = false;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t colourA = 0xFF004080u;
    uint32_t colourB = 0xFF000080u;
    float t1 = 0.0f;
    float t2 = 0.0f;
    float periodStart = 2.0f;
    float periodEnd = 0.5f;
    float grace = 60.0f;
};
RadarRingLook SquadRingLook(const RadarRingInput& in, bool& wrapped, bool& pulseRestart);
// Lets the period be worked out again (a pulse started over, or the ring
// stopped flashing); the period is one value shared by all radars.
void AllowRingPeriodRecompute();

}  // namespace radar
