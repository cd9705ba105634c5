// The default key maps of the nine key-map sets: the scripts the key-map
// manager runs when the user has no file of his own.  Movement sits on the
// usual letters so that a person (and the program's window tests) can walk
// and fly the camera with W, A, S and D.
#include <string>

#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

struct KeyMapScript {
    const char* file;
    const char* bindings;
};

// One movement block for every set that moves something.
#define KORVANE_SAMPLE_MOVEMENT                      \
    "km_addbinding \"W\" \"@GA_Forward\"\n"          \
    "km_addbinding \"S\" \"@GA_Backward\"\n"         \
    "km_addbinding \"A\" \"@GA_StrafeLeft\"\n"       \
    "km_addbinding \"D\" \"@GA_StrafeRight\"\n"      \
    "km_addbinding \"LeftArrow\" \"@GA_TurnLeft\"\n" \
    "km_addbinding \"RightArrow\" \"@GA_TurnRight\"\n"

constexpr KeyMapScript kScripts[] = {
    {"default_global_keymap.lst",
     "km_addbinding \"F12\" \"@GA_Screenshot\"\n"
     "km_addbinding \"M\" \"@GA_ToggleOverheadMap\"\n"
     "km_addbinding \"PageUp\" \"@GA_RadarIncrease\"\n"
     "km_addbinding \"PageDown\" \"@GA_RadarDecrease\"\n"
     "km_addbinding \"C\" \"@GA_ToggleCharacterPane\"\n"},
    {"default_overhead_keymap.lst",
     "km_addbinding \"UpArrow\" \"@GA_PanMapUp\"\n"
     "km_addbinding \"DownArrow\" \"@GA_PanMapDown\"\n"
     "km_addbinding \"LeftArrow\" \"@GA_PanMapLeft\"\n"
     "km_addbinding \"RightArrow\" \"@GA_PanMapRight\"\n"},
    {"default_keymap.lst", "km_addbinding \"I\" \"@GA_ToggleInventory\"\n"},
    {"default_soldier_keymap.lst",
     KORVANE_SAMPLE_MOVEMENT "km_addbinding \"Space\" \"@GA_Jump\"\n"},
    {"default_soldier_max_keymap.lst", KORVANE_SAMPLE_MOVEMENT},
    {"default_vehicle_keymap.lst",
     "km_addbinding \"E\" \"@GA_ExitVehicle\"\n"
     "km_addbinding \"V\" \"@GA_ToggleVehicleDirectionIndicator\"\n"
     "km_addbinding \"B\" \"@GA_ToggleVehicleStatus\"\n"},
    {"default_ground_keymap.lst", KORVANE_SAMPLE_MOVEMENT},
    {"default_air_keymap.lst", KORVANE_SAMPLE_MOVEMENT},
    {"default_bfm_keymap.lst", KORVANE_SAMPLE_MOVEMENT},
};

#undef KORVANE_SAMPLE_MOVEMENT

}  // namespace

std::vector<SampleFile> BuildKeyMapFiles() {
    std::vector<SampleFile> files;
    for (const KeyMapScript& script : kScripts) {
        const std::string text = script.bindings;
        files.push_back({script.file, std::vector<uint8_t>(text.begin(), text.end())});
    }
    return files;
}

}  // namespace samplecontent
