// The default key maps of the nine key-map sets: the scripts the key-map
// manager runs when the user has no file of his own.  Movement sits on the
// usual letters so that a person (and the program's window tests) can walk
// and fly the camera with W, A, S and D; on foot E uses what the crosshair
// shows (a terminal), X drops what he carries, F draws or puts away the
// rifle of his right back holster and L reloads it.  The mouse aims: the
// left button fires, the right one zooms, and on foot the wheel goes
// between the back holsters' weapons.  The soldier's set answers only on
// foot: aboard a vehicle its kind's set, the vehicles' set, the general
// and the global set do.
#include <algorithm>
#include <string>
#include <vector>

#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

struct KeyMapScript {
    const char* file;
    const char* bindings;
};

// The mouse's buttons wherever the soldier or a seat's gunner fires.
#define KORVANE_SAMPLE_FIRE                                  \
    "km_addbinding \"LeftMouseButton\" \"@GA_WeaponFire\"\n" \
    "km_addbinding \"RightMouseButton\" \"@GA_Zoom\"\n"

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
     "km_addbinding \"Escape\" \"@GA_ClearHUD\"\n"
     "km_addbinding \"Enter\" \"@GA_OpenChat\"\n"
     "km_addbinding \"Slash\" \"@GA_OpenChatSlash\"\n"
     "km_addbinding \"Backspace\" \"@GA_OpenChatReply\"\n"
     "km_addbinding \"F1\" \"@GA_ToggleHelpPage\"\n"
     "km_addbinding \"F9\" \"@GA_TogglePerformance\"\n"
     "km_addbinding \"F10\" \"@GA_ToggleUserInterface\"\n"
     "km_addbinding \"Home\" \"@GA_ToggleChatPane\"\n"
     "km_addbinding \"Tab\" \"@GA_ToggleMouseLook\"\n"},
    {"default_overhead_keymap.lst",
     "km_addbinding \"UpArrow\" \"@GA_PanMapUp\"\n"
     "km_addbinding \"DownArrow\" \"@GA_PanMapDown\"\n"
     "km_addbinding \"LeftArrow\" \"@GA_PanMapLeft\"\n"
     "km_addbinding \"RightArrow\" \"@GA_PanMapRight\"\n"
     "km_addbinding \"Equal\" \"@GA_ZoomIn\"\n"
     "km_addbinding \"Minus\" \"@GA_ZoomOut\"\n"
     "km_addbinding \"End\" \"@GA_CenterOnPlayer\"\n"
     "km_addbinding \"F4\" \"@GA_ToggleTactical\"\n"
     "km_addbinding \"F5\" \"@GA_GlobalView\"\n"
     "km_addbinding \"F6\" \"@GA_ClusterView\"\n"
     "km_addbinding \"F7\" \"@GA_ToggleBattleplans\"\n"
     "km_addbinding \"F8\" \"@GA_ToggleMapGrid\"\n"
     "km_addbinding \"Delete\" \"@GA_ToggleWaypoints\"\n"},
    // The windows' keys and the quick slots on the number row.
    {"default_keymap.lst",
     "km_addbinding \"I\" \"@GA_ToggleInventory\"\n"
     "km_addbinding \"C\" \"@GA_ToggleCharacterPane\"\n"
     "km_addbinding \"P\" \"@GA_TogglePlayerPane\"\n"
     "km_addbinding \"O\" \"@GA_ToggleOutfitPane\"\n"
     "km_addbinding \"U\" \"@GA_ToggleVehiclePane\"\n"
     "km_addbinding \"K\" \"@GA_ToggleManagementPane\"\n"
     "km_addbinding \"N\" \"@GA_ToggleMailPane\"\n"
     "km_addbinding \"R\" \"@GA_ToggleProximityMap\"\n"
     "km_addbinding \"T\" \"@GA_ToggleThirdPersonCamera\"\n"
     "km_addbinding \"Q\" \"@GA_OpenVoiceMacros\"\n"
     "km_addbinding \"Y\" \"@GA_ToggleSessionStats\"\n"
     "km_addbinding \"H\" \"@GA_ToggleHelp\"\n"
     "km_addbinding \"G\" \"@GA_ToggleCombatEngineering\"\n"
     "km_addbinding \"1\" \"@GA_UseQuickslot1\"\n"
     "km_addbinding \"2\" \"@GA_UseQuickslot2\"\n"
     "km_addbinding \"3\" \"@GA_UseQuickslot3\"\n"
     "km_addbinding \"4\" \"@GA_UseQuickslot4\"\n"
     "km_addbinding \"5\" \"@GA_UseQuickslot5\"\n"
     "km_addbinding \"6\" \"@GA_UseQuickslot6\"\n"
     "km_addbinding \"7\" \"@GA_UseQuickslot7\"\n"
     "km_addbinding \"8\" \"@GA_UseQuickslot8\"\n"
     "km_addbinding \"9\" \"@GA_UseQuickslot9\"\n"
     "km_addbinding \"0\" \"@GA_UseQuickslot10\"\n"},
    {"default_soldier_keymap.lst", KORVANE_SAMPLE_MOVEMENT KORVANE_SAMPLE_FIRE
     "km_addbinding \"MouseWheelUp\" \"@GA_UseRightBackHolster\"\n"
     "km_addbinding \"MouseWheelDown\" \"@GA_UseLeftBackHolster\"\n"
     "km_addbinding \"Space\" \"@GA_Jump\"\n"
     "km_addbinding \"E\" \"@GA_UseItem\"\n"
     "km_addbinding \"X\" \"@GA_DropSpecialItem\"\n"
     "km_addbinding \"F\" \"@GA_UseRightBackHolster\"\n"
     "km_addbinding \"L\" \"@GA_Reload\"\n"},
    // The heavy suit's set comes beside the soldier's, whose mouse it keeps.
    {"default_soldier_max_keymap.lst", KORVANE_SAMPLE_MOVEMENT},
    // Every seat of a vehicle: E leaves the seat (the soldier's use, which
    // the soldier's own set no longer answers once he is aboard), J leaves
    // an aircraft's cargo bay; the mouse fires the seat's weapons and the
    // wheel changes their fire mode.
    {"default_vehicle_keymap.lst",
     KORVANE_SAMPLE_FIRE "km_addbinding \"MouseWheelUp\" \"@GA_ChangeFireMode\"\n"
                         "km_addbinding \"MouseWheelDown\" \"@GA_ChangeFireMode\"\n"
                         "km_addbinding \"E\" \"@GA_UseItem\"\n"
                         "km_addbinding \"J\" \"@GA_ExitVehicle\"\n"
                         "km_addbinding \"V\" \"@GA_ToggleVehicleDirectionIndicator\"\n"
                         "km_addbinding \"B\" \"@GA_ToggleVehicleStatus\"\n"},
    // A ground vehicle's driver brakes with space and sounds the horn with H.
    {"default_ground_keymap.lst",
     KORVANE_SAMPLE_MOVEMENT "km_addbinding \"Space\" \"@GA_Brake\"\n"
                             "km_addbinding \"H\" \"@GA_VehicleHorn\"\n"},
    // A pilot climbs with space, sinks with X and centres the stick the
    // mouse put over with Z.
    {"default_air_keymap.lst",
     KORVANE_SAMPLE_MOVEMENT "km_addbinding \"Space\" \"@GA_FlightElevate\"\n"
                             "km_addbinding \"X\" \"@GA_FlightLower\"\n"
                             "km_addbinding \"Z\" \"@GA_ResetControls\"\n"},
    // The battle frame's pilot walks it and leaves it with E.
    {"default_bfm_keymap.lst",
     KORVANE_SAMPLE_MOVEMENT KORVANE_SAMPLE_FIRE "km_addbinding \"E\" \"@GA_UseItem\"\n"},
};

#undef KORVANE_SAMPLE_MOVEMENT
#undef KORVANE_SAMPLE_FIRE

}  // namespace

std::vector<SampleFile> BuildKeyMapFiles() {
    std::vector<SampleFile> files;
    for (const KeyMapScript& script : kScripts) {
        const std::string text = script.bindings;
        files.push_back({script.file, std::vector<uint8_t>(text.begin(), text.end())});
    }
    return files;
}

std::vector<std::vector<std::string>> SampleKeyMapActions() {
    std::vector<std::vector<std::string>> sets;
    for (const KeyMapScript& script : kScripts) {
        std::vector<std::string> actions;
        const std::string text = script.bindings;
        size_t line = 0;
        while (line < text.size()) {
            size_t end = text.find('\n', line);
            if (end == std::string::npos) {
                end = text.size();
            }
            // km_addbinding "CHORD" "ACTION": the action is the fourth quote's.
            const std::string row = text.substr(line, end - line);
            const size_t open = row.find('"', row.find('"', row.find('"') + 1) + 1);
            const size_t close = open == std::string::npos ? open : row.find('"', open + 1);
            if (close != std::string::npos) {
                const std::string action = row.substr(open + 1, close - open - 1);
                if (std::find(actions.begin(), actions.end(), action) == actions.end()) {
                    actions.push_back(action);
                }
            }
            line = end + 1;
        }
        sets.push_back(std::move(actions));
    }
    return sets;
}

}  // namespace samplecontent
