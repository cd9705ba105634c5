// Another player of the sample world, as a world server sends other players:
// his soldier walks to a buggy of his own, boards it, drives a round south-
// east of the start and climbs out again, then fires a few rounds east over
// the empty plateau and drives the round once more; and the weather the world reports now and then,
// a storm cell over the start that comes and goes (sand on the continent's
// own zone, rain where the world holds it as the rain zone).
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/FileLocal.h"
#include "knshare/zones/ZoneTable.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {
namespace FILE_LOCAL {

constexpr double kTurn = 6.283185307179586;
constexpr float kGround = 100.0f;
// Headings and angles: 16384 a turn, east 0, north a quarter.
constexpr int kEast = 0;
constexpr int kWest = 8192;
// His walk: east along y 992, from where he is made to the buggy's door.
constexpr float kWalkFrom[2] = {1052.0f, 992.0f};
constexpr float kWalkSpeed = 2.0f;
constexpr double kMadeAt = 2.0;
constexpr double kWalkAt = 6.0;
constexpr double kWalkSeconds = 4.0;
// The buggy stands at the north point of his round, facing the way he
// drives off (west: the round goes counter-clockwise).
constexpr double kRoundCentre[2] = {1062.0, 972.0};
constexpr double kRoundRadius = 20.0;
constexpr double kDriveSpeed = 6.0;
constexpr double kBoardAt = kWalkAt + kWalkSeconds + 1.0;
// His shots after he climbs out, from beside the buggy, east.
constexpr int kShots = kOtherPlayerShots;
constexpr float kShotSpeed = 60.0f;
constexpr float kMuzzleHeight = 1.5f;
// The storm cells: on for a while, off for a while, from these seconds.
constexpr double kStormSpells[][2] = {{30.0, 42.0}, {90.0, 100.0}};
// After his shots he drives the round three times more, once the first
// storm and the rabbit game are over, until well after the second storm.
constexpr double kSecondBoardAt = 64.0;
// The cell's strength and reach (0..255 each; 255: 2,500 m): at the start
// about two thirds of a full storm, which still lets the view through.
constexpr unsigned kStormIntensity = 128;
constexpr unsigned kStormRadius = 255;

int HeadingOf(double vx, double vy) {
    double turns = std::atan2(vy, vx) / kTurn;
    turns -= std::floor(turns);
    return static_cast<int>(turns * 16384.0) & 16383;
}

std::string SoldierState(double at, float x, float y, float vx, int heading) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "at %.1f send PlayerStateMessage objectGuid=@%s position=%.1f,%.1f,%.1f "
                  "velocity=%.1f,0,0 heading=%d\n",
                  at, kOtherPlayerName, x, y, kGround, vx, heading);
    return line;
}

// The buggy `seconds` into the round (at rest at its end).
std::string BuggyState(double at, double seconds, bool moving) {
    const double angle = kTurn / 4.0 + kDriveSpeed / kRoundRadius * seconds;
    const double x = kRoundCentre[0] + kRoundRadius * std::cos(angle);
    const double y = kRoundCentre[1] + kRoundRadius * std::sin(angle);
    const double speed = moving ? kDriveSpeed : 0.0;
    const double vx = -speed * std::sin(angle);
    const double vy = speed * std::cos(angle);
    char line[256];
    std::snprintf(line, sizeof line,
                  "at %.1f send VehicleStateMessage objectGuid=@%s position=%.2f,%.2f,%.1f "
                  "velocity=%.2f,%.2f,0 angle3=%d\n",
                  at, kOtherPlayerBuggy, x, y, static_cast<double>(kGround), vx, vy,
                  HeadingOf(-std::sin(angle), std::cos(angle)));
    return line;
}

// The storm cells over the start, one for each zone the world holds the
// continent as: the sand zone of kFeaturedZone and the rain zone
// kRainZone.  A world server reports every zone's cells in one message;
// the weather reads a cell's place as a share of each zone's rectangle
// (its y from the north), so each cell lies over the start in its own zone
// and far off the other's map.
std::string StormLine(double at, bool on) {
    char line[512];
    if (!on) {
        std::snprintf(line, sizeof line, "at %.1f send WeatherMessage cloudCount=0 stormCount=0\n",
                      at);
        return line;
    }
    const unsigned zones[] = {kFeaturedZone, kRainZone};
    std::string cells;
    for (const unsigned zone : zones) {
        float rect[4] = {};
        GetZoneWorldRect(static_cast<int32_t>(zone), rect);
        const double fx = 1024.0 / 8192.0;
        const double fy = (8192.0 - 1014.0) / 8192.0;
        std::snprintf(line, sizeof line, " x=%.6f y=%.6f value1=%u value2=%u",
                      rect[0] + fx * (rect[2] - rect[0]), rect[1] + fy * (rect[3] - rect[1]),
                      kStormIntensity, kStormRadius);
        cells += line;
    }
    std::snprintf(line, sizeof line, "at %.1f send WeatherMessage cloudCount=0 stormCount=%zu", at,
                  std::size(zones));
    return line + cells + "\n";
}

double RoundSeconds() {
    return kTurn * kRoundRadius / kDriveSpeed;
}

// He boards his buggy at `boardAt`, drives the round `rounds` times from a
// second later and climbs out a second after it stands; returns when he is
// out.
double AppendRound(std::string& lines, double boardAt, int rounds) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "at %.1f send MountVehicleMsg mountingGuid=@%s vehicleGuid=@%s seat=0\n", boardAt,
                  kOtherPlayerName, kOtherPlayerBuggy);
    lines += line;
    const double driveAt = boardAt + 1.0;
    const double drive = RoundSeconds() * rounds;
    const int round = static_cast<int>(std::ceil(drive));
    for (int t = 0; t <= round; ++t) {
        const double seconds = std::fmin(static_cast<double>(t), drive);
        lines += BuggyState(driveAt + t, seconds, t < round);
    }
    const double outAt = driveAt + round + 1.0;
    std::snprintf(line, sizeof line, "at %.1f send DismountVehicleMsg dismountingGuid=@%s\n", outAt,
                  kOtherPlayerName);
    lines += line;
    return outAt;
}

std::string BuildLines() {
    char line[768];
    std::string lines;
    std::snprintf(line, sizeof line,
                  "at %.1f create %s %s position=%.1f,%.1f,%.1f heading=%d\n"
                  "at %.1f create %s %s position=%.1f,%.1f,%.1f heading=%d\n",
                  kMadeAt, kSoldierType, kOtherPlayerName, kWalkFrom[0], kWalkFrom[1], kGround,
                  kEast, kMadeAt, kVehicleType, kOtherPlayerBuggy, kRoundCentre[0],
                  kRoundCentre[1] + kRoundRadius, static_cast<double>(kGround), kWest);
    lines += line;
    for (int t = 0; t <= static_cast<int>(kWalkSeconds); ++t) {
        const bool moving = t < static_cast<int>(kWalkSeconds);
        lines += SoldierState(kWalkAt + t, kWalkFrom[0] + kWalkSpeed * static_cast<float>(t),
                              kWalkFrom[1], moving ? kWalkSpeed : 0.0f, kEast);
    }
    // Beside the buggy's door, facing east, where he fires.
    const float standX = static_cast<float>(kRoundCentre[0]) + 2.0f;
    const float standY = static_cast<float>(kRoundCentre[1] + kRoundRadius) + 2.0f;
    const double outAt = AppendRound(lines, kBoardAt, 1);
    lines += SoldierState(outAt + 1.0, standX, standY, 0.0f, kEast);
    for (int shot = 0; shot < kShots; ++shot) {
        const double at = outAt + 2.0 + shot;
        const std::string name = "other_shot_" + std::to_string(shot + 1);
        const float z = kGround + kMuzzleHeight;
        std::snprintf(line, sizeof line,
                      "at %.1f create %s %s position=%.1f,%.1f,%.1f heading=%d\n"
                      "at %.1f send ProjectileStateMessage objectGuid=@%s position=%.1f,%.1f,%.1f "
                      "velocityX=%.1f velocityY=0 velocityZ=0\n"
                      "at %.1f send ProjectileStateMessage objectGuid=@%s position=%.1f,%.1f,%.1f "
                      "velocityX=%.1f velocityY=0 velocityZ=0\n"
                      "at %.1f send ObjectDeleteMessage objectGuid=@%s\n",
                      at, kProjectileType, name.c_str(), standX + 1.0f, standY, z, kEast, at,
                      name.c_str(), standX + 1.0f, standY, z, kShotSpeed, at + 0.5, name.c_str(),
                      standX + 1.0f + kShotSpeed * 0.5f, standY, z, kShotSpeed, at + 1.5,
                      name.c_str());
        lines += line;
    }
    const double outAgainAt = AppendRound(lines, kSecondBoardAt, 3);
    lines += SoldierState(outAgainAt + 1.0, standX, standY, 0.0f, kEast);
    for (const auto& spell : kStormSpells) {
        lines += StormLine(spell[0], true);
        lines += StormLine(spell[1], false);
    }
    return lines;
}

}  // namespace FILE_LOCAL
}  // namespace

double OtherPlayerRoundSeconds() {
    return FILE_LOCAL::RoundSeconds();
}

std::string BuildOtherPlayerLines() {
    return FILE_LOCAL::BuildLines();
}

}  // namespace samplecontent
