/*
 * Answers two questions from plain facts, without reaching into a game object: whether an object's
 * blip is suppressed, and which yaw the radar turns by. IsHidden settles the unconditional cases
 * first, then asks CoveredGroundShows and StealthTestShows in that order, and finally lets a
 * sensor shield overrule a visible result. No state is kept here, so each answer depends on the
 * arguments alone.
 */
#include "knclient/hud/RadarRules.h"

#include "knobjects/shared/registry/ObjectClassId.h"

namespace {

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
    const bool radarBenefit = coverage.facilityRadar || coverage.generatorRadar;
    if (IsVehicle(object) && object.vehicleKind == 0) {
        // A deployed vehicle of kind 0 takes the test; undeployed it shows.
        return object.deployState != 2 && object.deployState != 3;
    }
    // With a maxForwardSpeed of 40, a cloaked vehicle under radar shows at speed 21 or -21, while
    // at 20 the stealth test decides.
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
        // An avatar with its own generator radar shows only when both generator ids match: id 5
        // against the player's 7 goes on to the stealth test.
        return object.coveringGenerator == coverage.coveringGenerator || !object.hasGeneratorRadar;
    }
    return false;
}

bool InsideOwnShield(const RadarObjectFacts& object,
                     const std::vector<RadarSensorShield>& shields) {
    for (const RadarSensorShield& shield : shields) {
        const float dx = object.x - shield.x;
        const float dy = object.y - shield.y;
        // Comparing squares avoids a root, and the edge counts as outside: at radius 10, an offset
        // of 6 and 8 gives 100 < 100, which is false.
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
    // These exits come before the shield test, so a shield cannot hide what they let through.
    if (object.classId == ObjectClassId::MonolithUnit || object.carriesBall ||
        (object.empire == coverage.empire && !projectile)) {
        return false;
    }
    if (projectile && object.radarStealthLevel == 0) {
        return false;
    }
    bool visible = false;
    // Facility radar by itself does not open this branch; it counts only inside the facility's
    // area or along with generator radar.
    if (coverage.inFacilitySoi || coverage.generatorRadar) {
        visible = CoveredGroundShows(object, coverage) || StealthTestShows(object, coverage);
    } else {
        visible = StealthTestShows(object, coverage);
    }
    return !visible || InsideOwnShield(object, shields);
}

int32_t ChooseHeading(bool inVehicle, int32_t vehicleKind, int32_t deployState,
                      bool playerInUsableSeat, int32_t vehicleYaw, int32_t playerHeading) {
    if (!inVehicle) {
        return playerHeading;
    }
    bool own = false;
    if (vehicleKind == 7 || vehicleKind == 14 || vehicleKind == 15) {
        own = true;
    } else if (vehicleKind == 24) {
        own = deployState != 2 && deployState != 3;
    } else {
        own = !playerInUsableSeat;
    }
    return own ? vehicleYaw : playerHeading;
}

}  // namespace radar
