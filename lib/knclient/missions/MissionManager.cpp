/*
 * Turns the words of a mission script into objects: an action or trigger keyword with its text
 * arguments goes in, and an object owned by the caller, or null, comes out. Actions are looked up
 * in an ordered keyword table, and the position found picks the case in MakeAction. Triggers are
 * first checked against a table of known words, then offered to several makers in turn; a flag
 * reports whether the keyword was recognised, so that a bad line can be told from an unsupported
 * word. Missions are built from a named record, and the remaining methods list mission names.
 */
#include "knclient/missions/MissionManager.h"

#include <cstdarg>
#include <cstring>
#include <set>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/missions/ClientMissionDataManager.h"
#include "knclient/missions/Mission.h"
#include "knclient/missions/MissionAction.h"
#include "knclient/missions/MissionAvatarEventTriggers.h"
#include "knclient/missions/MissionAvatarTriggers.h"
#include "knclient/missions/MissionEquipmentTriggers.h"
#include "knclient/missions/MissionImplantTriggers.h"
#include "knclient/missions/MissionLog.h"
#include "knclient/missions/MissionPlayerStateTriggers.h"
#include "knclient/missions/MissionTrigger.h"
#include "knclient/missions/MissionTriggerFamilies.h"
#include "knclient/missions/MissionVehicleTriggers.h"
#include "knclient/missions/MissionWatchers.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/properties/PropertiesManager.h"

namespace {
namespace FILE_LOCAL {

using Args = std::vector<std::string>;

// The result keeps the order of the list, without sorting or removing duplicates, because several
// callers give a word's position a meaning. Callers hold the result in function-level statics, so
// a table is interned once, on the first call that needs it.
std::vector<StringRef> Intern(std::initializer_list<const char*> words) {
    std::vector<StringRef> names;
    for (const char* word : words) {
        names.push_back(InternName(word));
    }
    return names;
}

// Linear search that returns the position of the first match, or -1 when the keyword is absent.
// Test for the negative value before indexing with the result; in the switches of MakeAction and
// MakeWatcher it would land in the default case.
int IndexOf(const std::vector<StringRef>& table, StringRef keyword) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == keyword) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// "create_waypoint" and its three variants.
std::unique_ptr<MissionAction> MakeWaypoint(const Args& args, bool threeD, bool nearest) {
    // A line holds a name, a colour and then a point, so a flat waypoint needs at least 2 + 2 = 4
    // arguments and a 3D one 2 + 3 = 5. This check has to come first, as the arguments below are
    // indexed without another test.
    const size_t values = threeD ? 3 : 2;
    if (args.size() < 2 + values) {
        return nullptr;
    }
    uint32_t colour = 0xFFFFFF;
    // A flat waypoint overwrites the first two entries, so its third coordinate stays 0.
    float point[3] = {0.0f, 0.0f, 0.0f};
    if (!missionargs::ReadColour(args[1], colour)) {
        return nullptr;
    }
    // The first point is required: one coordinate that does not read rejects the whole line,
    // unlike in the further groups below.
    for (size_t i = 0; i < values; ++i) {
        if (!missionargs::ReadFloat(args[2 + i], point[i])) {
            return nullptr;
        }
    }
    uint32_t flags = (threeD ? MissionActionCreateWaypoint::kThreeD : 0u) |
                     (nearest ? MissionActionCreateWaypoint::kNearest : 0u);
    const Vector3d first(point[0], point[1], point[2]);
    auto action = std::make_unique<MissionActionCreateWaypoint>(flags, InternName(args[0].c_str()),
                                                                first, colour);
    // The candidate list is filled for the nearest variants alone, with the first point at its
    // head. For the plain variants surplus arguments are ignored.
    if (nearest) {
        action->mCandidates.push_back(first);
        // Further groups while the group's last value exists; a group with a
        // value that does not read is skipped.
        for (size_t at = 2 + values; at + values <= args.size(); at += values) {
            // Flat example with 9 arguments: groups start at 4 and 6, and at 8 the test 8 + 2 <= 9
            // fails, so the lone last argument is dropped. The array is set up anew in each round,
            // so no coordinate carries over from the group before.
            float more[3] = {0.0f, 0.0f, 0.0f};
            bool read = true;
            for (size_t i = 0; i < values; ++i) {
                // Once one value has failed, `read` stays false for the rest of the group, even if
                // later values read well.
                read = missionargs::ReadFloat(args[at + i], more[i]) && read;
            }
            if (read) {
                action->mCandidates.emplace_back(more[0], more[1], more[2]);
            }
        }
    }
    return action;
}

// Builds the action for a position in ActionKeywords(), so the case numbers must follow that
// table. Null means that the arguments do not fit the keyword; nothing is logged here. The empire
// is not known at this point and is filled in by CreateMissionAction.
std::unique_ptr<MissionAction> MakeAction(int index, const Args& args) {
    using Objective = MissionActionObjective;
    // args[0] must not be touched on an empty vector, hence the flag. Without an argument `first`
    // is the empty name, and the cases that use it return null before they get that far.
    const bool has1 = !args.empty();
    const StringRef first = has1 ? InternName(args[0].c_str()) : StringRef::EmptyName();
    switch (index) {
        case 0:
            return std::make_unique<MissionActionCancel>();
        case 1: {
            if (!has1) {
                return nullptr;
            }
            static const std::vector<StringRef> zones =
                Intern({"sanctuary", "shooting_zone", "driving_zone"});
            // The zone is passed on as its position in this list, so "driving_zone" gives 2 and
            // the order of the words matters. Any other word gives -1 and the line is rejected.
            const int choice = IndexOf(zones, first);
            return choice < 0 ? nullptr : std::make_unique<MissionActionChangeZone>(choice);
        }
        case 2:
            if (!has1) {
                return nullptr;
            }
            // The second argument is optional and counts as false when missing, whereas
            // "timed_help" below takes a missing one as true.
            return std::make_unique<MissionActionChat>(
                first, args.size() > 1 && missionargs::ReadBool(args[1]));
        case 3:
            return std::make_unique<MissionActionComplete>();
        case 4:
            return has1 ? std::make_unique<MissionActionGotoStep>(first) : nullptr;
        case 5:
            return std::make_unique<MissionActionStepBack>();
        case 6:
        case 7:
            // One class serves both keywords: the flag is true for 6, "flash_widget_start", and
            // false for 7, "flash_widget_stop". The argument is handed over as plain text, not as
            // an interned name.
            return has1 ? std::make_unique<MissionActionFlashWidget>(args[0], index == 6) : nullptr;
        case 8:
            return has1 ? std::make_unique<MissionActionPlayAudio>(first) : nullptr;
        case 9:
            return has1 ? std::make_unique<MissionActionStatusMessage>(first) : nullptr;
        case 10:
            // Exactly two arguments are demanded, so a surplus one rejects the line. The other
            // objective keywords need one and ignore the rest.
            if (args.size() != 2) {
                return nullptr;
            }
            return std::make_unique<Objective>(first, Objective::kAdd, InternName(args[1].c_str()));
        case 11:
        case 12:
        case 13:
            if (!has1) {
                return nullptr;
            }
            // Positions 11, 12 and 13 become operations 1, 2 and 3, for remove, complete and
            // select. The cast checks nothing, so the keyword table and the Operation enum have to
            // be changed together.
            return std::make_unique<Objective>(first, static_cast<Objective::Operation>(index - 10),
                                               StringRef::EmptyName());
        case 14:
        case 15:
            // The flag is true for the undoing word, "unblock_recall" at 15. The warpgate pair
            // below follows the same pattern, with true for "unlock_warpgates" at 20.
            return std::make_unique<MissionActionBlockRecall>(index == 15);
        case 16:
        case 17: {
            float value = 0.0f;
            // A single readable number is required, and a surplus argument makes the line invalid.
            // The flag below is true for 17, "set_armor", and false for 16, "set_health".
            if (args.size() != 1 || !missionargs::ReadFloat(args[0], value)) {
                return nullptr;
            }
            return std::make_unique<MissionActionSetHealth>(value, index == 17);
        }
        case 18:
            if (!has1) {
                return nullptr;
            }
            return std::make_unique<MissionActionTimedHelp>(
                first, args.size() > 1 ? missionargs::ReadBool(args[1]) : true);
        case 19:
        case 20:
            return std::make_unique<MissionActionLockWarpgates>(index == 20);
        case 21:
            // The two flags are 3D and nearest. Positions 21 and 22 are the flat pair, 24 and 25
            // the 3D pair; "destroy_waypoint" sits between them at 23 because the keyword table
            // has it there.
            return MakeWaypoint(args, false, false);
        case 22:
            return MakeWaypoint(args, false, true);
        case 23:
            return has1 ? std::make_unique<MissionActionDestroyWaypoint>(first) : nullptr;
        case 24:
            return MakeWaypoint(args, true, false);
        case 25:
            return MakeWaypoint(args, true, true);
        default:
            return nullptr;
    }
}

// Keywords built directly on the global watcher, with their codes.
int32_t GlobalCode(StringRef keyword) {
    static const std::vector<StringRef> names = Intern(
        {"ui_select_drop_location", "ui_warpgate_double_click", "ui_broadcast_warpgate_selected",
         "ui_map_zoom_in", "ui_map_zoom_out", "ui_radar_zoom_in", "ui_radar_zoom_out",
         "vehicle_open_trunk", "player_waypoint_destroy"});
    // Parallel to `names`: entry i is the code of word i, so both lists must be extended together.
    // "ui_map_zoom_in" at position 3 gives 288. The codes have a gap, 292 being followed by 294,
    // so they can't be computed from the position.
    static const int32_t codes[] = {285, 286, 287, 288, 289, 290, 291, 292, 294};
    const int index = IndexOf(names, keyword);
    // -1 marks a keyword that is not in this list; MakeTrigger relies on real codes being zero or
    // more.
    return index < 0 ? -1 : codes[index];
}

// Object-type names that the game-object records know; others dropped.
std::set<StringRef> ObjectTypes(const Args& args, size_t from = 0) {
    // A set, so a type named twice counts once.
    std::set<StringRef> names;
    PropertiesManager* properties = PropertiesManager::Instance();
    for (size_t i = from; i < args.size(); ++i) {
        const StringRef name = InternName(args[i].c_str());
        // Without a properties manager no name passes, and the result is empty. "equip",
        // "use_object" and "add_child" treat an empty set as an invalid line, so they can't be
        // built until the manager exists.
        if (properties != nullptr && properties->HasType(name)) {
            names.insert(name);
        }
    }
    return names;
}

// The player's watchers of weapons, items, vehicles and carried balls.
// `built` says whether the keyword is one of them (its line may still be
// invalid: null).
std::unique_ptr<MissionTrigger> MakeWatcher(StringRef keyword, const Args& args, Mission* mission,
                                            bool& built) {
    static const std::vector<StringRef> words = Intern({"weapon_reload",
                                                        "weapon_fire_mode",
                                                        "equip",
                                                        "holster",
                                                        "use_object",
                                                        "vehicle_stop",
                                                        "vehicle_mount",
                                                        "vehicle_dismount",
                                                        "ball_pickup",
                                                        "ball_drop",
                                                        "change_armor",
                                                        "player_died",
                                                        "player_cloak",
                                                        "player_jumpjet",
                                                        "player_shield_on",
                                                        "player_shield_off",
                                                        "player_max_autorun_on",
                                                        "player_max_autorun_off",
                                                        "player_anchor",
                                                        "player_unanchor",
                                                        "vehicle_deploy",
                                                        "vehicle_undeploy",
                                                        "weapon_change_ammo",
                                                        "add_child",
                                                        "player_add_certification",
                                                        "save_inventory_favorite",
                                                        "implant_add",
                                                        "implant_remove",
                                                        "implant_enabled",
                                                        "implant_activate",
                                                        "implant_deactivate"});
    // The position in `words` selects the case below, so a new keyword belongs at the end of the
    // list; one put in the middle would shift the cases after it.
    const int index = IndexOf(words, keyword);
    // Set before the switch, so that a case returning null for bad arguments still reports the
    // keyword as recognised. MakeTrigger then stops instead of trying the next maker.
    built = index >= 0;
    switch (index) {
        case 0:
            return std::make_unique<MissionTriggerWeaponReload>(mission);
        case 1: {
            uint32_t mode = 0;
            // The mode must be the one and only argument and must read as an unsigned number.
            if (args.size() != 1 || !missionargs::ReadUnsigned(args[0], mode)) {
                return nullptr;
            }
            return std::make_unique<MissionTriggerWeaponFireMode>(mission, mode);
        }
        case 2:
        case 4: {
            std::set<StringRef> classes = ObjectTypes(args);
            // Unknown names were already dropped by ObjectTypes, so one known name among several
            // is enough; a line with none left is invalid.
            if (classes.empty()) {
                return nullptr;
            }
            if (index == 4) {
                return std::make_unique<MissionTriggerUseObject>(mission, std::move(classes));
            }
            return std::make_unique<MissionTriggerObjectEquipped>(mission, std::move(classes),
                                                                  false);
        }
        case 3:
            // "holster" shares the class of "equip": it passes an empty set and true for the last
            // flag, and its arguments are ignored.
            return std::make_unique<MissionTriggerObjectEquipped>(mission, std::set<StringRef>(),
                                                                  true);
        case 5:
            return std::make_unique<MissionTriggerVehicleStop>(mission);
        case 6: {
            // The first argument names the vehicle and the others go into the set of points. These
            // names are not checked against the object types, so a misspelt one is accepted here.
            // Without arguments the vehicle is a default StringRef and the set is empty.
            const StringRef vehicle = args.empty() ? StringRef() : InternName(args[0].c_str());
            std::set<StringRef> points;
            for (size_t i = 1; i < args.size(); ++i) {
                points.insert(InternName(args[i].c_str()));
            }
            return std::make_unique<MissionTriggerVehicleMount>(mission, vehicle,
                                                                std::move(points));
        }
        case 7:
            return std::make_unique<MissionTriggerVehicleDismount>(
                mission, args.empty() ? StringRef() : InternName(args[0].c_str()));
        case 8:
        case 9:
            // A missing argument gives kind 0; otherwise KindFromWord translates the word. The
            // flag is true for 9, "ball_drop".
            return std::make_unique<MissionTriggerBall>(
                mission, args.empty() ? 0 : MissionTriggerBall::KindFromWord(args[0]), index == 9);
        case 10:
            // Argument checks are left to Parse. Since `built` is already true, a null from it
            // would count as an invalid line, not as an unsupported keyword.
            return MissionTriggerArmorChanged::Parse(mission, args);
        case 11:
            return std::make_unique<MissionTriggerPlayerDied>(mission);
        case 12:
            return std::make_unique<MissionTriggerPlayerCloak>(mission);
        case 13:
            return std::make_unique<MissionTriggerPlayerJumpJet>(mission);
        case 14:
        case 15:
            return std::make_unique<MissionTriggerPlayerShield>(mission, index == 14);
        case 16:
        case 17:
            return std::make_unique<MissionTriggerPlayerMAXAutorun>(mission, index == 16);
        case 18:
        case 19:
            // The flag is true for 19, "player_unanchor", so its sense is the reverse of the
            // shield, autorun and deploy pairs around it, where true goes with the "on" or
            // "deploy" word.
            return std::make_unique<MissionTriggerPlayerAnchor>(mission, index == 19);
        case 20:
        case 21:
            return std::make_unique<MissionTriggerVehicleDeploy>(mission, index == 20);
        case 22: {
            // Only names of the "ammunition" class (2) count.
            std::set<StringRef> ammunition;
            PropertiesManager* properties = PropertiesManager::Instance();
            for (const std::string& word : args) {
                const StringRef name = InternName(word.c_str());
                if (properties != nullptr && properties->HasType(name) &&
                    properties->GetClassId(name) == 2) {
                    ammunition.insert(name);
                }
            }
            // Unlike "equip", an empty set is accepted: the trigger is built even when there were
            // no arguments or none of them named ammunition.
            return std::make_unique<MissionTriggerWeaponChangeAmmo>(mission, std::move(ammunition));
        }
        case 23: {
            std::set<StringRef> classes = ObjectTypes(args);
            if (classes.empty()) {
                return nullptr;
            }
            return std::make_unique<MissionTriggerChildAdded>(mission, std::move(classes));
        }
        case 24:
            return std::make_unique<MissionTriggerPlayerAddCertification>(mission);
        case 25:
            return std::make_unique<MissionTriggerInventoryFavorite>(mission);
        case 26:
        case 27:
        case 28:
        case 29:
        case 30: {
            // A missing or unknown implant name means any implant.
            const int32_t type =
                MissionTriggerImplant::TypeFromWord(args.empty() ? nullptr : args[0].c_str());
            // Five keywords share the type lookup above and part here: 28 is "implant_enabled", 26
            // and 27 are add and remove, and what is left, 29 and 30, is activate and deactivate.
            // In both pairs the flag is true for the first word.
            if (index == 28) {
                return std::make_unique<MissionTriggerImplantEnabled>(mission, type);
            }
            if (index == 26 || index == 27) {
                return std::make_unique<MissionTriggerImplantAddRemove>(mission, type, index == 26);
            }
            return std::make_unique<MissionTriggerImplantActivateDeactivate>(mission, type,
                                                                             index == 29);
        }
        default:
            return nullptr;
    }
}

// Tries the makers in turn and reports two things: the trigger, and in `built` whether the keyword
// has a maker. Null with `built` true is a line with bad arguments; null with `built` false is a
// keyword that nothing here constructs. CreateMissionTrigger depends on this difference.
std::unique_ptr<MissionTrigger> MakeTrigger(StringRef keyword, const Args& args, Mission* mission,
                                            bool& built) {
    // Starts as true so that the branches below can return null for bad arguments and still claim
    // the keyword. MakeWatcher overwrites it later.
    built = true;
    static const StringRef skipForward = InternName("skip_forward");
    static const StringRef skipBack = InternName("skip_back");
    static const StringRef battleRank = InternName("player_battle_rank");
    static const StringRef commandRank = InternName("player_command_rank");
    static const StringRef playerCert = InternName("player_cert");
    if (keyword == skipForward) {
        return std::make_unique<MissionTriggerSkipForward>(mission);
    }
    if (keyword == skipBack) {
        return std::make_unique<MissionTriggerSkipBack>(mission);
    }
    if (keyword == battleRank || keyword == commandRank) {
        uint32_t threshold = 0;
        // Both rank keywords take exactly one unsigned number as the threshold; the flag passed
        // below is true for the command rank.
        if (args.size() != 1 || !missionargs::ReadUnsigned(args[0], threshold)) {
            return nullptr;
        }
        return std::make_unique<MissionTriggerPlayerRank>(mission, keyword == commandRank,
                                                          threshold);
    }
    if (keyword == playerCert) {
        std::vector<int32_t> certifications;
        for (const std::string& name : args) {
            const int32_t id = GetCertificationId(InternName(name.c_str()));
            // Ids outside 0 to kCertificationBits - 1 are dropped without a message, as is a name
            // whose id comes back negative. The line stays valid as long as one id remains. A name
            // given twice is kept twice, because this is a vector and not a set.
            if (id >= 0 && id < static_cast<int32_t>(MissionData::kCertificationBits)) {
                certifications.push_back(id);
            }
        }
        if (certifications.empty()) {
            return nullptr;
        }
        return std::make_unique<MissionTriggerPlayerCertification>(mission,
                                                                   std::move(certifications));
    }
    if (std::unique_ptr<MissionTrigger> watcher = MakeWatcher(keyword, args, mission, built)) {
        return watcher;
    }
    // Null with the flag set means the keyword was a watcher's but its arguments were bad, so the
    // search ends here. Otherwise `built` is false when it is handed to MakeFamilyTrigger, and the
    // same test follows that call.
    if (built) {
        return nullptr;
    }
    if (std::unique_ptr<MissionTrigger> family = MakeFamilyTrigger(keyword, args, mission, built)) {
        return family;
    }
    if (built) {
        return nullptr;
    }
    // Last resort: the words that need just a code on the global watcher. Their arguments are
    // ignored. The flag is raised first and taken back below if GlobalCode does not know the
    // keyword either.
    built = true;
    const int32_t code = GlobalCode(keyword);
    if (code >= 0) {
        return std::make_unique<MissionTriggerGlobalObserver>(mission, static_cast<uint32_t>(code));
    }
    built = false;
    return nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

MissionManager& MissionManager::Instance() {
    return Services::Require<MissionManager>();
}

// The order is a contract with MakeAction, whose cases are positions in this table: "cancel" is 0
// and "create_waypoint3d_nearest" is 25. Append new words at the end and add the matching case; a
// word without a case would yield null with no message. The table is built on the first call and
// shared afterwards, so the returned reference stays valid while the program runs.
const std::vector<StringRef>& MissionManager::ActionKeywords() {
    static const std::vector<StringRef> table = FILE_LOCAL::Intern({"cancel",
                                                                    "change_zone",
                                                                    "chat",
                                                                    "complete",
                                                                    "goto",
                                                                    "step_back",
                                                                    "flash_widget_start",
                                                                    "flash_widget_stop",
                                                                    "play_audio",
                                                                    "status_message",
                                                                    "add_objective",
                                                                    "remove_objective",
                                                                    "complete_objective",
                                                                    "select_objective",
                                                                    "block_recall",
                                                                    "unblock_recall",
                                                                    "set_health",
                                                                    "set_armor",
                                                                    "timed_help",
                                                                    "lock_warpgates",
                                                                    "unlock_warpgates",
                                                                    "create_waypoint",
                                                                    "create_waypoint_nearest",
                                                                    "destroy_waypoint",
                                                                    "create_waypoint3d",
                                                                    "create_waypoint3d_nearest"});
    return table;
}

// Here the order has no meaning, as CreateMissionTrigger just tests whether a word is present. A
// new trigger must be listed here as well as in one of the makers: without this entry it is
// rejected as unknown before MakeTrigger is reached, and without a maker it is reported as not
// supported.
const std::vector<StringRef>& MissionManager::TriggerKeywords() {
    static const std::vector<StringRef> table =
        FILE_LOCAL::Intern({"add_child",
                            "ball_drop",
                            "ball_pickup",
                            "change_armor",
                            "delay",
                            "enter_zone",
                            "inflict_damage",
                            "inspect_object",
                            "kill",
                            "kill_type",
                            "kill_avatar",
                            "location",
                            "location_reverse",
                            "location_waypoint",
                            "location_waypoint_reverse",
                            "location_player_waypoint",
                            "equip",
                            "holster",
                            "load_inventory_favorite",
                            "save_inventory_favorite",
                            "implant_add",
                            "implant_remove",
                            "implant_enabled",
                            "implant_activate",
                            "implant_deactivate",
                            "inside",
                            "outside",
                            "player_add_certification",
                            "player_anchor",
                            "player_unanchor",
                            "player_battle_rank",
                            "player_command_rank",
                            "player_cert",
                            "player_cloak",
                            "player_died",
                            "player_jumpjet",
                            "player_max_autorun_on",
                            "player_max_autorun_off",
                            "player_shield_on",
                            "player_shield_off",
                            "player_waypoint",
                            "player_waypoint_destroy",
                            "third_person",
                            "first_person",
                            "self_heal",
                            "self_repair",
                            "show_help_window",
                            "skip_forward",
                            "skip_back",
                            "ui_show",
                            "ui_hide",
                            "ui_button_click",
                            "ui_checkbox_checked",
                            "ui_checkbox_unchecked",
                            "ui_show_cursor",
                            "ui_hide_cursor",
                            "ui_select_drop_location",
                            "ui_warpgate_double_click",
                            "ui_broadcast_warpgate_selected",
                            "ui_map_zoom_in",
                            "ui_map_zoom_out",
                            "ui_radar_zoom_in",
                            "ui_radar_zoom_out",
                            "use_object",
                            "vehicle_deploy",
                            "vehicle_undeploy",
                            "vehicle_mount",
                            "vehicle_dismount",
                            "vehicle_open_trunk",
                            "vehicle_stop",
                            "weapon_change_ammo",
                            "weapon_fire_mode",
                            "weapon_reload"});
    return table;
}

// Writes to the same device as the mission log helpers, but under the class name "MissionManager",
// so lines from here can be told apart from those of a running mission. The argument list is
// closed after Write has used it.
void MissionManager::LogError(const char* method, const char* format, ...) {
    va_list args;
    va_start(args, format);
    missionlog::Write(LogLevel::Error, "MissionManager", method, format, args);
    va_end(args);
}

// An unknown name is logged and gives null, so callers must test the result. The host is passed on
// to the mission unchecked, and the mission also receives a reference to this manager.
std::unique_ptr<Mission> MissionManager::CreateMission(StringRef name, MissionHost* host) {
    const ClientMissionData* record = ClientMissionDataManager::FindMissionRecord(name);
    if (record == nullptr) {
        LogError("CreateMission", "The '%s' mission does not exist.", name.c_str());
        return nullptr;
    }
    return std::make_unique<Mission>(*record, host, *this);
}

// Null has two causes: an unknown keyword, which is logged here, and arguments that MakeAction
// refuses, which are not. A caller that wants the second case in the log has to report it itself.
std::unique_ptr<MissionAction> MissionManager::CreateMissionAction(
    StringRef keyword, int32_t empire, const std::vector<std::string>& arguments) {
    const int index = FILE_LOCAL::IndexOf(ActionKeywords(), keyword);
    if (index < 0) {
        LogError("CreateMissionAction", "Unknown action type '%s'.", keyword.c_str());
        return nullptr;
    }
    std::unique_ptr<MissionAction> action = FILE_LOCAL::MakeAction(index, arguments);
    if (action != nullptr) {
        // The empire is set after construction for all kinds of action alike, so the constructors
        // need not take it.
        action->mEmpire = empire;
    }
    return action;
}

// There are three ways to get null: a word outside the trigger table and a listed word without a
// maker are both logged, each with its own text, while a line with bad arguments is returned
// without a message. On success the trigger carries its keyword as its name.
std::unique_ptr<MissionTrigger> MissionManager::CreateMissionTrigger(
    StringRef keyword, const std::vector<std::string>& arguments, Mission* mission) {
    if (FILE_LOCAL::IndexOf(TriggerKeywords(), keyword) < 0) {
        LogError("CreateMissionTrigger", "Unknown trigger type '%s'.", keyword.c_str());
        return nullptr;
    }
    bool built = false;
    std::unique_ptr<MissionTrigger> trigger =
        FILE_LOCAL::MakeTrigger(keyword, arguments, mission, built);
    // This has to be tested before the null check below, since `trigger` is null in the invalid
    // case too and the flag alone separates the two.
    if (!built) {
        // A keyword of the language this client does not watch for: the
        // line is left out like an invalid one, but said, since the mission
        // may wait on it forever.
        LogError("CreateMissionTrigger", "Trigger type '%s' is not supported by this client.",
                 keyword.c_str());
        return nullptr;
    }
    if (trigger != nullptr) {
        // The makers don't set the name themselves; several keywords share one class, so the class
        // alone would not tell which word was used.
        trigger->mName = keyword;
    }
    return trigger;
}

void MissionManager::GetMissionNames(std::vector<StringRef>& out) {
    ClientMissionDataManager::Get().GetMissionNames(out);
}

// Copies the names that begin with the training prefix, in their given order. Results are
// appended, so whatever `out` already holds stays in it.
void MissionManager::SelectTrainingMissionNames(const std::vector<StringRef>& names,
                                                std::vector<StringRef>& out) {
    const size_t length = std::strlen(kTrainingPrefix);
    for (StringRef name : names) {
        // Compares just the first `length` characters, and case matters. A shorter name fails at
        // its terminating zero, so nothing is read past its end.
        if (std::strncmp(name.c_str(), kTrainingPrefix, length) == 0) {
            out.push_back(name);
        }
    }
}

void MissionManager::GetTrainingMissionNames(std::vector<StringRef>& out) {
    // The full list goes into a local vector because the selection reads one vector while it
    // appends to the other. With `out` in both roles, push_back could reallocate it and invalidate
    // the loop's iterators.
    std::vector<StringRef> names;
    GetMissionNames(names);
    SelectTrainingMissionNames(names, out);
}
