/*
 * Turns a fixed list of record names into the bytes of one compiled database of timed help,
 * wrapping each name in the same one-step script and handing it to a single DbCompiler.
 */
#include <string>
#include <utility>
#include <vector>

#include "dbcompiler/DbCompiler.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

namespace {

// The first-time help records the watcher plays, one text each (their texts
// are ui/timedhelp_all.str).
constexpr const char* kRecords[] = {
    "first_nonsanc_zone",
    "first_infil_suit",
    "first_max_common",
    "first_equip_multiple_fire_modes",
    "first_equip_multiple_ammo_types",
    "first_drive_land_vehicle",
    "first_drive_air_vehicle",
    "first_drive_air_vehicle_afterburners",
    "first_drive_hover_vehicle",
    "first_ground_passenger",
    "first_air_passenger",
    "first_drive_bfm",
    "first_ams",
    "first_ant",
    "first_flail",
    "first_router",
    "first_switchblade",
    "first_max_au",
    "first_max_ol",
    "first_max_zu",
};

}  // namespace

std::vector<uint8_t> BuildTimedHelp() {
    DbCompiler compiler("timedhelp_begin");
    for (const char* name : kRecords) {
        // The name serves three times: as the record's key, on its begin line and, after "@th_",
        // in its step, so first_ams gives "timedhelp_step @th_first_ams 2 10"; renaming an entry
        // therefore also changes the text key it refers to.
        compiler.AddRecordText(name, std::string("timedhelp_begin ") + name +
                                         "\ntimedhelp_step @th_" + name + " 2 10\ntimedhelp_end\n");
    }
    return compiler.BuildFile();
}

}  // namespace samplecontent
