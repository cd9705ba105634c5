/*
 * Decides from plain facts and numbers which objects stay off the radar, which heading it turns
 * by, where the finder points and how the squad ring pulses. IsHidden first lets the exempt
 * objects through, then applies the covered-ground and stealth tests, and last the sensor shields,
 * which override both. The heading and finder functions depend on their arguments alone. The
 * ring's period lives in file-level state, while the caller holds the wrap mark and must restart
 * its pulse clock when SquadRingLook asks for it.
 */
#include "knclient/hud/radar/RadarRules.h"

#include <algorithm>
#include <cmath>

#include "core/math/Angle.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {

// The implant reveal counts only while the player's own reveal implant is active; the other two
// ask nothing of the player.
bool StealthTestShows(const RadarObjectFacts& object, const RadarCoverage& coverage) {
    return object.revealed || object.clientReveal ||
           (object.implantReveal && coverage.playerHasRevealImplant);
}

bool IsVehicle(const RadarObjectFacts& object) {
    return object.vehicleKind >= 0;
}

// Step 3 of the rules: what covered ground shows without the stealth test.
// True: visible; false: the stealth test decides.
bool CoveredGroundShows(const RadarObjectFacts& object, const RadarCoverage& coverage) {
    // False in a facility's sphere of influence that gives no radar: uncloaked vehicles of kinds
    // other than 0 still show there, but cloaked ones and avatars are left to the stealth test.
    const bool radarBenefit = coverage.facilityRadar || coverage.generatorRadar;
    if (IsVehicle(object) && object.vehicleKind == 0) {
        // A deployed vehicle of kind 0 takes the test; undeployed it shows.
        return object.deployState != 2 && object.deployState != 3;
    }
    if (IsVehicle(object)) {
        if (!object.cloaked) {
            return true;
        }
        // Covered by radar, a cloaked vehicle moving faster than half its
        // top speed shows; at exactly half it takes the test.
        return radarBenefit &&
               (object.speed < 0 ? -object.speed : object.speed) > object.maxForwardSpeed * 0.5f;
    }
    if (radarBenefit && object.classId == ObjectClassId::Avatar &&
        (object.avatarState100 || object.armorType == 2 || !object.avatarState80) &&
        !object.clientFlag100) {
        // Describe and ReadCoverage raise negative generator ids to 0, so an avatar and a player
        // both at 0 count as matching.
        return object.coveringGenerator == coverage.coveringGenerator || !object.hasGeneratorRadar;
    }
    return false;
}

constexpr float kPi = 3.14159265f;

// The ring's pulse period, shared by all radars, and whether it may be
// worked out again.
float gRingPeriod = 2.0f;
bool gRingRecompute = true;

int32_t Wrap(int32_t angle) {
    // The % operator keeps a negative sign, so a turn is added before reducing again: -4096
    // becomes 12288.
    return ((angle % kAngleUnitsPerTurn) + kAngleUnitsPerTurn) % kAngleUnitsPerTurn;
}

uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFFu;
}

bool InsideOwnShield(const RadarObjectFacts& object,
                     const std::vector<RadarSensorShield>& shields) {
    for (const RadarSensorShield& shield : shields) {
        const float dx = object.x - shield.x;
        const float dy = object.y - shield.y;
        if (shield.empire == object.empire && dx * dx + dy * dy < shield.radius * shield.radius) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace radar {

bool IsHidden(const RadarObjectFacts& object, const RadarCoverage& coverage,
              const std::vector<RadarSensorShield>& shields) {
    const bool projectile = object.classId == ObjectClassId::Projectile;
    // These return before the shield test too, so no sensor shield hides them.
    if (object.classId == ObjectClassId::MonolithUnit || object.carriesBall ||
        (object.empire == coverage.empire && !projectile)) {
        return false;
    }
    if (projectile && object.radarStealthLevel == 0) {
        return false;
    }
    bool visible = false;
    if (coverage.inFacilitySoi || coverage.generatorRadar) {
        visible = CoveredGroundShows(object, coverage) || StealthTestShows(object, coverage);
    } else {
        // Off covered ground an enemy needs a reveal to show, cloaked or not.
        visible = StealthTestShows(object, coverage);
    }
    // The shield has the last word: even a revealed enemy is hidden inside one of its own empire.
    return !visible || InsideOwnShield(object, shields);
}

int32_t ChooseHeading(bool inVehicle, int32_t vehicleKind, int32_t deployState,
                      bool playerInUsableSeat, int32_t vehicleYaw, int32_t playerHeading) {
    if (!inVehicle) {
        return playerHeading;
    }
    bool own = false;
    // The seat is not looked at for these kinds: a player in a usable seat still gets the
    // vehicle's yaw.
    if (vehicleKind == 7 || vehicleKind == 14 || vehicleKind == 15) {
        own = true;
    } else if (vehicleKind == 24) {
        own = deployState != 2 && deployState != 3;
    } else {
        own = !playerInUsableSeat;
    }
    return own ? vehicleYaw : playerHeading;
}

float FinderRotation(float dx, float dy, int32_t heading, bool rotate) {
    const auto bearing = static_cast<int32_t>(
        std::lround(std::atan2(dy, dx) * static_cast<float>(kAngleUnitsPerTurn) / (2.0f * kPi)));
    const int32_t a = Wrap(bearing);
    // A target dead ahead gives 0 when the radar turns: bearing and heading cancel out. On a fixed
    // map a target towards +y (bearing 4096) gives 0, one towards +x gives 0.25.
    const int32_t b = rotate ? heading - 4096 : 0;
    return static_cast<float>(Wrap(b - a + 4096)) / static_cast<float>(kAngleUnitsPerTurn);
}

void AllowRingPeriodRecompute() {
    gRingRecompute = true;
}

RadarRingLook SquadRingLook(const RadarRingInput& in, bool& wrapped, bool& pulseRestart) {
    pulseRestart = false;
    RadarRingLook look;
    look.width = in.width;
    look.height = in.height;
    const uint32_t a = in.colourA;
    const uint32_t b = in.colourB;
    switch (in.rangeState) {
        case 0:
            look.shown = in.flashing;
            look.colour = !in.flashing           ? 0u
                          : in.colourChoice == 1 ? a
                          : in.colourChoice == 2 ? b
                                                 : 0u;
            break;
        case 1:
            look.shown = true;
            look.colour = a;
            break;
        case 2:
            look.shown = true;
            look.colour = b;
            break;
        default:
            break;
    }
    if (!in.flashing) {
        return look;
    }
    const float t1 = std::max(in.t1, 0.0f);
    const float t2 = std::max(in.t2, 0.0f);
    // Within the grace time the period moves evenly from start to end: with 2.0, 0.5 and a grace
    // of 60, t1 = 30 gives 1.25. It is worked out once and then held, because changing it during a
    // pulse would make the phase jump.
    if (t1 > in.grace) {
        gRingPeriod = in.periodEnd;
    } else if (gRingRecompute) {
        gRingPeriod = in.periodStart -
                      (in.grace > 0.0f ? t1 / in.grace : 1.0f) * (in.periodStart - in.periodEnd);
        gRingRecompute = false;
    }
    float v = 0.0f;
    if (gRingPeriod > 0.0f) {
        const auto phase = static_cast<int32_t>(
            std::lround(t2 / gRingPeriod * static_cast<float>(kAngleUnitsPerTurn)));
        v = gSineTable[Wrap(phase)];
    }
    // A negative table value means alpha 0 and sets the mark. The first value that is not negative
    // afterwards ends the pulse: the caller restarts its clock and the next call may work out a
    // new period.
    if (v < 0.0f) {
        v = 0.0f;
        wrapped = true;
    } else if (wrapped) {
        wrapped = false;
        pulseRestart = true;
        gRingRecompute = true;
    }
    // A value of 1 would give 256, which does not fit the alpha byte, hence the cap.
    const auto alpha = std::min<int32_t>(static_cast<int32_t>(std::lround(256.0f * v)), 255);
    // In range state 1 the ring keeps its size and blends from colour A towards B; otherwise it
    // grows.
    if (in.rangeState == 1) {
        uint32_t colour = look.colour & 0xFF000000u;
        for (int shift : {16, 8, 0}) {
            const float from = static_cast<float>(Channel(a, shift));
            const float to = static_cast<float>(Channel(b, shift));
            const auto mixed = static_cast<uint32_t>(
                std::lround(from + (to - from) * static_cast<float>(alpha) / 256.0f));
            colour |= (mixed & 0xFFu) << shift;
        }
        look.colour = colour;
    } else {
        // The ring grows about the page's centre: at width 200 and alpha 128, k is 1.5, the width
        // 300 and x -50.
        const float k = 1.0f + static_cast<float>(alpha) / 256.0f;
        look.width = static_cast<int32_t>(std::lround(k * static_cast<float>(in.width)));
        look.height = static_cast<int32_t>(std::lround(k * static_cast<float>(in.height)));
        look.x =
            static_cast<int32_t>(std::lround(static_cast<float>(in.width - look.width) / 2.0f));
        look.y =
            static_cast<int32_t>(std::lround(static_cast<float>(in.height - look.height) / 2.0f));
    }
    // While flashing the ring fades with the pulse.
    look.colour = (look.colour & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
    return look;
}

}  // namespace radar
