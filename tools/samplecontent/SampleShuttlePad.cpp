// The orbital shuttle's hangar pad on the sample map and the shuttle that
// rests on it: their records, the pad's claxon, gantry, steam and hangar
// sounds, the shuttle's take-off and landing sounds, its two clips (its hull
// rises 600 units and comes down again) and the package that binds them,
// and the world script's lines that make the shuttle on the pad and run one
// cycle of the pad's shuttle times.
#include <cstdio>
#include <string>
#include <vector>

#include "animwriter/AnimWriter.h"
#include "dbcompiler/DbCompiler.h"
#include "samplecontent/SampleContent.h"
#include "soundwriter/SoundWriter.h"

namespace samplecontent {

namespace {

constexpr float kShuttleClimb = 600.0f;
constexpr float kShuttleClipSeconds = 20.0f;
constexpr const char* kShuttleBone = "Bip01_Body";

void AddShuttleRecord(DbCompiler& compiler, const std::string& name,
                      std::initializer_list<std::pair<const char*, const char*>> keys) {
    std::string text = "add_resource " + name + "\n";
    for (const auto& [key, value] : keys) {
        text += "add_property " + name + " " + key + " " + value + "\n";
    }
    compiler.AddRecordText(name, text);
}

std::string ShuttleClipName(const char* slot) {
    return std::string(kShuttleType) + "_" + slot;
}

// The hull's bone from `from` to `to` units up over the clip.
animwriter::PackAnimation ShuttleClip(const char* slot, float from, float to) {
    animwriter::PackAnimation clip;
    clip.name = ShuttleClipName(slot);
    clip.duration = kShuttleClipSeconds;
    animwriter::PackTrack track;
    track.name = kShuttleBone;
    track.position[2] = from;
    constexpr int kKeys = 5;
    std::vector<float> times;
    std::vector<float> places;
    for (int k = 0; k < kKeys; ++k) {
        const float share = static_cast<float>(k) / (kKeys - 1);
        times.push_back(share * kShuttleClipSeconds);
        // Slow at first, faster towards the end of the climb (and the other
        // way round coming down).
        const float eased = from < to ? share * share : 1.0f - (1.0f - share) * (1.0f - share);
        places.insert(places.end(), {0.0f, 0.0f, from + (to - from) * eased});
    }
    track.positionKeys = animwriter::MakeKeys(animwriter::kPosition, times, places);
    clip.tracks.push_back(track);
    return clip;
}

}  // namespace

void AddShuttlePadRecords(DbCompiler& compiler) {
    // The shuttle sits on the pad's body bone; the cycle's sounds play round
    // it, the hangar hum always.
    AddShuttleRecord(compiler, kShuttlePadType,
                     {{"type", "orbital_shuttle_pad"},
                      {"meshsequence", kShuttlePadType},
                      {"animattachbonename", kShuttleBone},
                      {"sound_gantry_moving", "shuttle_gantry.wav"},
                      {"sound_gantry_moving_delay", "1.0"},
                      {"sound_gantry_moving_range", "120"},
                      {"sound_steam_issuing", "shuttle_steam.wav"},
                      {"sound_steam_issuing_range", "60"},
                      {"sound_alert_claxon", "shuttle_claxon.wav"},
                      {"sound_alert_claxon_range", "200"},
                      {"sound_ambient_shuttle_hangar", "shuttle_hangar.wav"},
                      {"sound_ambient_shuttle_hangar_range", "40"},
                      {"sound_ambient_shuttle_hangar_volume", "0.4"}});
    std::string shuttle = std::string("add_resource ") + kShuttleType + "\n";
    for (const auto& [key, value] : ShuttleRecordKeys()) {
        shuttle += std::string("add_property ") + kShuttleType + " " + key + " " + value + "\n";
    }
    compiler.AddRecordText(kShuttleType, shuttle);
}

// Nobody flies it: its clips carry it up and down over 20 s each.
std::vector<std::pair<std::string, std::string>> ShuttleRecordKeys() {
    return {{"type", "flightvehicle"},
            {"meshsequence", kShuttleType},
            {"maxhealth", "5000"},
            {"mass", "20000"},
            {"flightmaxspeed", "100"},
            {"dock_duration", "60"},
            {"liftoff_anim_duration", "20"},
            {"land_anim_duration", "20"},
            {"soundkey_takeoff", "shuttle_takeoff.wav 1 400"},
            {"soundkey_landing", "shuttle_landing.wav 1 400"},
            {"mountpoint1_name", "passenger"},
            // Its engines (effects of its package, SampleVehicleEffects.cpp):
            // warming up for the first 5 s of the launch, thrusting from 2 s
            // on, and thrusting the whole way down.
            {"flight_os_launch_engine_warmup_effect_name", "warmup1"},
            {"flight_os_launch_engine_warmup_effect_off_time", "5"},
            {"flight_os_launch_engine_thrust_effect_name", "thrust1a"},
            {"flight_os_launch_engine_thrust_effect_on_time", "2"},
            {"flight_os_land_engine_thrust_effect_name", "thrust1a"}};
}

std::vector<SampleFile> BuildShuttlePadSounds() {
    const struct {
        const char* name;
        uint32_t hertz;
        uint32_t milliseconds;
    } tones[] = {{"shuttle_claxon.wav", 520, 700},  {"shuttle_gantry.wav", 140, 1500},
                 {"shuttle_steam.wav", 1800, 900},  {"shuttle_hangar.wav", 70, 2000},
                 {"shuttle_takeoff.wav", 90, 3000}, {"shuttle_landing.wav", 110, 3000}};
    std::vector<SampleFile> files;
    for (const auto& tone : tones) {
        files.push_back(
            {tone.name, soundwriter::BuildWav(soundwriter::MakeTone(22050, 16, 1, tone.milliseconds,
                                                                    0.3f, tone.hertz),
                                              22050, 16, 1)});
    }
    return files;
}

std::vector<animwriter::PackAnimation> BuildShuttleAnimations() {
    return {ShuttleClip("liftoff", 0.0f, kShuttleClimb), ShuttleClip("land", kShuttleClimb, 0.0f)};
}

std::string ShuttlePackageText() {
    std::string text = std::string("ap_begin ") + kShuttleType + "\n";
    for (const char* slot : {"liftoff", "land"}) {
        text += "ap_add " + ShuttleClipName(slot) + " " + slot + " false 0 play_once\n";
    }
    return text + "ap_end\n";
}

std::string BuildShuttleCycleLines() {
    char line[320];
    // The shuttle rests on the pad, in its first slot.
    std::snprintf(line, sizeof line,
                  "at 2 create %s shuttle position=%.1f,%.1f,100 parent=%u slot=0\n", kShuttleType,
                  1024.0f + kShuttlePadPlace[0], 1024.0f + kShuttlePadPlace[1],
                  static_cast<unsigned>(kMapShuttlePadGuid));
    std::string lines = line;
    // One cycle: the countdown (20 s on the world clock), then the raise,
    // the lift-off, the landing and the lowering, each state once.
    const struct {
        int second;
        int state;
        unsigned departureMs;
    } steps[] = {{8, 1, 20000}, {28, 2, 0}, {50, 3, 0}, {72, 4, 0}};
    for (const auto& step : steps) {
        std::snprintf(line, sizeof line,
                      "at %d send OrbitalShuttleTimeMsg shuttleState=%d time1=%u time2=60000 "
                      "time3=0 entryCount=1 padGuid=%u shuttleGuid=@shuttle offset=0\n",
                      step.second, step.state, step.departureMs,
                      static_cast<unsigned>(kMapShuttlePadGuid));
        lines += line;
    }
    return lines;
}

}  // namespace samplecontent
