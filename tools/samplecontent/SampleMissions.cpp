/*
 * Builds the sample's training missions as one block of bytes. Three missions, each a script of
 * one command per line, are handed in turn to a single local compiler object, which then turns
 * them all into the returned data. Inside a script, control runs from step to step: a step first
 * lists the actions done on entering it, then its triggers, each followed by the actions it sets
 * off. A goto names the step to enter next, and complete ends the mission. Objectives and
 * waypoints are tied together by short names within their script, so a name must be spelled alike
 * wherever it is used.
 */
#include <string>

#include "dbcompiler/DbCompiler.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

// A short training mission: the start step greets the player, lists an
// objective and places a green beacon, then moves on at once for any
// player of rank 1; the second step waits for the overhead map's zoom-in
// and completes the mission.  Skip buttons walk the two steps.
std::vector<uint8_t> BuildMissions() {
    // The word given here is the one that opens the first line of all three scripts below. The
    // word after it on that line repeats the record name passed as the first argument of
    // AddRecordText, as in training_basics. A new mission has to follow the same pattern, so
    // renaming one means changing both places, and its text runs from mission_begin to
    // mission_end.
    DbCompiler compiler("mission_begin");
    // The adjacent literals are joined by the language into one string with nothing put between
    // them, so each line needs its own \n; drop one and two commands run together. Position
    // carries the meaning. In start, the four actions before the first trigger belong to the step
    // itself, while each goto zoom belongs to the trigger just above it. Rank 1 and the Skip
    // button therefore lead to the same step, and both goto lines must change if zoom is renamed.
    // The beacon objective is completed on entering zoom, so either route settles it, but its
    // waypoint goes only once the map is zoomed in.
    compiler.AddRecordText("training_basics",
                           "mission_begin training_basics\n"
                           "mission_version 1\n"
                           "mission_description @mission_training_basics_desc\n"
                           "mission_battle_rank 1\n"
                           "mission_step start\n"
                           "mission_action chat @training_basics_welcome 1\n"
                           "mission_action status_message @training_basics_welcome\n"
                           "mission_action add_objective beacon @training_basics_beacon\n"
                           "mission_action create_waypoint beacon 00ff00 40 40\n"
                           "mission_trigger player_battle_rank 1\n"
                           "mission_action goto zoom\n"
                           "mission_trigger skip_forward\n"
                           "mission_action goto zoom\n"
                           "mission_step zoom\n"
                           "mission_action complete_objective beacon\n"
                           "mission_action add_objective zoom @training_basics_zoom\n"
                           "mission_action select_objective zoom\n"
                           "mission_trigger ui_map_zoom_in\n"
                           "mission_action complete_objective zoom\n"
                           "mission_action destroy_waypoint beacon\n"
                           "mission_action complete\n"
                           "mission_trigger skip_back\n"
                           "mission_action step_back\n"
                           "mission_end\n");
    // The timed lesson: a wait of two seconds on the game clock, then the
    // player shows the mouse cursor (after the step began) to complete it.
    compiler.AddRecordText("training_timing",
                           "mission_begin training_timing\n"
                           "mission_version 1\n"
                           "mission_description @mission_training_timing_desc\n"
                           "mission_step start\n"
                           "mission_action chat @training_timing_wait 1\n"
                           "mission_action add_objective wait @training_timing_wait\n"
                           "mission_trigger delay 2000\n"
                           "mission_action complete_objective wait\n"
                           "mission_action goto cursor\n"
                           "mission_trigger skip_forward\n"
                           "mission_action goto cursor\n"
                           "mission_step cursor\n"
                           "mission_action add_objective cursor @training_timing_cursor\n"
                           "mission_action select_objective cursor\n"
                           "mission_trigger ui_show_cursor\n"
                           "mission_action complete_objective cursor\n"
                           "mission_action complete\n"
                           "mission_trigger skip_back\n"
                           "mission_action step_back\n"
                           "mission_end\n");
    // The field drill: the camera put behind the soldier and back, the rifle
    // drawn, reloaded and put away, each step ended by what the player does
    // (or its Skip button); recall is blocked while it runs.
    compiler.AddRecordText("training_field",
                           "mission_begin training_field\n"
                           "mission_version 1\n"
                           "mission_description @mission_training_field_desc\n"
                           "mission_step start\n"
                           "mission_action chat @training_field_welcome 1\n"
                           "mission_action status_message @training_field_welcome\n"
                           "mission_action block_recall\n"
                           "mission_action add_objective behind @training_field_behind\n"
                           "mission_action select_objective behind\n"
                           "mission_trigger third_person\n"
                           "mission_action goto back\n"
                           "mission_trigger skip_forward\n"
                           "mission_action goto back\n"
                           "mission_step back\n"
                           "mission_action complete_objective behind\n"
                           "mission_action add_objective back @training_field_back\n"
                           "mission_action select_objective back\n"
                           "mission_trigger first_person\n"
                           "mission_action goto draw\n"
                           "mission_trigger skip_forward\n"
                           "mission_action goto draw\n"
                           "mission_trigger skip_back\n"
                           "mission_action step_back\n"
                           "mission_step draw\n"
                           "mission_action complete_objective back\n"
                           "mission_action add_objective draw @training_field_draw\n"
                           "mission_action select_objective draw\n"
                           "mission_trigger equip " +
                               std::string(kWeaponType) +
                               "\n"
                               "mission_action goto reload\n"
                               "mission_trigger skip_forward\n"
                               "mission_action goto reload\n"
                               "mission_trigger skip_back\n"
                               "mission_action step_back\n"
                               "mission_step reload\n"
                               "mission_action complete_objective draw\n"
                               "mission_action add_objective reload @training_field_reload\n"
                               "mission_action select_objective reload\n"
                               "mission_trigger weapon_reload\n"
                               "mission_action goto holster\n"
                               "mission_trigger skip_forward\n"
                               "mission_action goto holster\n"
                               "mission_trigger skip_back\n"
                               "mission_action step_back\n"
                               "mission_step holster\n"
                               "mission_action complete_objective reload\n"
                               "mission_action add_objective holster @training_field_holster\n"
                               "mission_action select_objective holster\n"
                               "mission_trigger holster\n"
                               "mission_action complete_objective holster\n"
                               "mission_action unblock_recall\n"
                               "mission_action complete\n"
                               "mission_trigger skip_forward\n"
                               "mission_action unblock_recall\n"
                               "mission_action complete\n"
                               "mission_trigger skip_back\n"
                               "mission_action step_back\n"
                               "mission_end\n");
    // Compiling comes last because the result is to hold all three records. In the field drill
    // just added, the weapon type is spliced in from the shared constant, so the equip trigger
    // names the same type as the rifle's object record. The std::string around it is needed, since
    // two plain character pointers cannot be added with +. Recall is blocked in the drill's first
    // step, so both ways out of its last step, holstering and Skip, unblock it before complete;
    // another exit would need the same pair. First steps have no skip_back, as no step comes
    // before them.
    return compiler.BuildFile();
}

}  // namespace samplecontent
