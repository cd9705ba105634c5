// The busy sample world: the sample script, then soldiers and buggies that
// keep moving, for measuring the frame with many objects in view.
#include <cmath>
#include <cstdio>
#include <string>

#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

constexpr double kTurn = 6.283185307179586;
constexpr float kBusyWorldGround = 100.0f;
// The soldiers: a 5 x 5 grid of small rounds north of the start, 10 apart.
constexpr float kSoldierGrid[2] = {1004.0f, 1050.0f};
constexpr float kSoldierSpacing = 10.0f;
constexpr float kSoldierRound = 3.0f;
constexpr float kSoldierSpeed = 1.5f;
// The buggies: evenly spaced on a ring round the start, driving
// counter-clockwise (the plateau is flat out to 160).
constexpr float kRingCentre[2] = {1024.0f, 1024.0f};
constexpr float kRingRadius = 110.0f;
constexpr float kBuggySpeed = 8.0f;
// Everything is made first; the states start a second later.
constexpr double kMade = 1.0;

// One object going round a circle: where it is `seconds` into the run.
struct Round {
    double centre[2];
    double radius;
    double speed;
    double phase;

    std::string StateLine(const char* message, const char* name, const char* headingField,
                          double seconds, double at) const {
        const double angle = phase + speed / radius * seconds;
        const double x = centre[0] + radius * std::cos(angle);
        const double y = centre[1] + radius * std::sin(angle);
        const double vx = -speed * std::sin(angle);
        const double vy = speed * std::cos(angle);
        // Headings are 16384 a turn, east 0, north a quarter.
        double turns = std::atan2(vy, vx) / kTurn;
        turns -= std::floor(turns);
        const int heading = static_cast<int>(turns * 16384.0) & 16383;
        char line[256];
        std::snprintf(line, sizeof line,
                      "at %.1f send %s objectGuid=@%s position=%.2f,%.2f,%.1f "
                      "velocity=%.2f,%.2f,0 %s=%d\n",
                      at, message, name, x, y, static_cast<double>(kBusyWorldGround), vx, vy,
                      headingField, heading);
        return line;
    }
    std::string CreateLine(const char* type, const char* name) const {
        char line[256];
        std::snprintf(line, sizeof line, "at 0 create %s %s position=%.2f,%.2f,%.1f\n", type, name,
                      centre[0] + radius * std::cos(phase), centre[1] + radius * std::sin(phase),
                      static_cast<double>(kBusyWorldGround));
        return line;
    }
};

Round SoldierRound(int i) {
    const double x = kSoldierGrid[0] + kSoldierSpacing * static_cast<double>(i % 5);
    const double y = kSoldierGrid[1] + kSoldierSpacing * static_cast<double>(i / 5);
    return {{x, y}, kSoldierRound, kSoldierSpeed, kTurn * static_cast<double>(i) / 7.0};
}

Round BuggyRound(int i) {
    return {{kRingCentre[0], kRingCentre[1]},
            kRingRadius,
            kBuggySpeed,
            kTurn * static_cast<double>(i) / kBusyBuggies};
}

}  // namespace

std::string BuildBusyWorldScript() {
    std::string script = BuildWorldScript();
    script += "# The busy world: soldiers walking small rounds and buggies on a ring.\n";
    std::string names[kBusySoldiers + kBusyBuggies];
    for (int i = 0; i < kBusySoldiers; ++i) {
        names[i] = "busy_soldier_" + std::to_string(i + 1);
        script += SoldierRound(i).CreateLine(kSoldierType, names[i].c_str());
    }
    for (int i = 0; i < kBusyBuggies; ++i) {
        names[kBusySoldiers + i] = "busy_buggy_" + std::to_string(i + 1);
        script += BuggyRound(i).CreateLine(kVehicleType, names[kBusySoldiers + i].c_str());
    }
    for (int second = 0; second < kBusySeconds; ++second) {
        const double at = kMade + second;
        for (int i = 0; i < kBusySoldiers; ++i) {
            script += SoldierRound(i).StateLine("PlayerStateMessage", names[i].c_str(), "heading",
                                                second, at);
        }
        for (int i = 0; i < kBusyBuggies; ++i) {
            script += BuggyRound(i).StateLine(
                "VehicleStateMessage", names[kBusySoldiers + i].c_str(), "angle3", second, at);
        }
    }
    return script;
}

}  // namespace samplecontent
