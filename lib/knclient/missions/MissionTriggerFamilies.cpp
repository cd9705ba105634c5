/*
 * Turns a trigger keyword and its argument strings into a trigger object. IndexOf finds the
 * keyword's position in a word table that runs parallel to the Word enum, and the switch in
 * MakeFamilyTrigger builds the matching class or passes the arguments to that class's own parser.
 * Pairs of opposite keywords share one class and differ in a flag computed from the index. The
 * caller learns from `built` whether the keyword belongs here at all, separately from whether its
 * arguments were usable.
 */
#include "knclient/missions/MissionTriggerFamilies.h"

#include "knclient/missions/MissionCombatTriggers.h"
#include "knclient/missions/MissionInterfaceTriggers.h"
#include "knclient/missions/MissionManager.h"
#include "knclient/missions/MissionPlaceTriggers.h"

namespace {
namespace FILE_LOCAL {

// The values index kWords, so both lists must keep the same order and a new word goes at the same
// place in each. The five kUI entries from kUIShow to kUICheckboxUnchecked must also stay adjacent
// and in the order of MissionTriggerWidget::Kind, because MakeFamilyTrigger computes the kind by
// subtraction.
enum Word {
    kLocation,
    kLocationReverse,
    kLocationWaypoint,
    kLocationWaypointReverse,
    kLocationPlayerWaypoint,
    kInside,
    kOutside,
    kEnterZone,
    kDelay,
    kInspectObject,
    kPlayerWaypoint,
    kShowHelpWindow,
    kThirdPerson,
    kFirstPerson,
    kUIShow,
    kUIHide,
    kUIButtonClick,
    kUICheckboxChecked,
    kUICheckboxUnchecked,
    kUIShowCursor,
    kUIHideCursor,
    kKill,
    kKillType,
    kKillAvatar,
    kLoadInventoryFavorite,
    kInflictDamage,
    kSelfHeal,
    kSelfRepair,
    kWordCount
};

// Searches the table from the front and returns the Word value, or -1 for a keyword of another
// family. "delay", for example, stands at position 8, which is kDelay.
int IndexOf(StringRef keyword) {
    // Sized by kWordCount: an extra word does not compile, but a forgotten one leaves a null
    // pointer at the end that would then be interned.
    static const char* const kWords[kWordCount] = {"location",
                                                   "location_reverse",
                                                   "location_waypoint",
                                                   "location_waypoint_reverse",
                                                   "location_player_waypoint",
                                                   "inside",
                                                   "outside",
                                                   "enter_zone",
                                                   "delay",
                                                   "inspect_object",
                                                   "player_waypoint",
                                                   "show_help_window",
                                                   "third_person",
                                                   "first_person",
                                                   "ui_show",
                                                   "ui_hide",
                                                   "ui_button_click",
                                                   "ui_checkbox_checked",
                                                   "ui_checkbox_unchecked",
                                                   "ui_show_cursor",
                                                   "ui_hide_cursor",
                                                   "kill",
                                                   "kill_type",
                                                   "kill_avatar",
                                                   "load_inventory_favorite",
                                                   "inflict_damage",
                                                   "self_heal",
                                                   "self_repair"};
    // Interned once, on the first call; later lookups only compare names.
    static const std::vector<StringRef> names = [] {
        std::vector<StringRef> list;
        for (const char* word : kWords) {
            list.push_back(InternName(word));
        }
        return list;
    }();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == keyword) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Shared by the five widget keywords. The first argument names the widget and further ones are
// ignored; without any, the line is invalid and the result is null.
std::unique_ptr<MissionTrigger> MakeWidget(Mission* mission, const std::vector<std::string>& args,
                                           MissionTriggerWidget::Kind kind) {
    if (args.empty()) {
        return nullptr;
    }
    return std::make_unique<MissionTriggerWidget>(mission, args[0], kind);
}

}  // namespace FILE_LOCAL
}  // namespace

std::unique_ptr<MissionTrigger> MakeFamilyTrigger(StringRef keyword,
                                                  const std::vector<std::string>& args,
                                                  Mission* mission, bool& built) {
    using namespace FILE_LOCAL;
    const int index = IndexOf(keyword);
    // Set before the switch, so a known keyword with bad arguments returns null with `built` true,
    // while an unknown keyword returns null with `built` false.
    built = index >= 0;
    switch (index) {
        case kLocation:
        case kLocationReverse:
            // The index picks the flag: "location" passes false, "location_reverse" true. The
            // other paired keywords below work the same way.
            return MissionTriggerLocation::ParsePoint(mission, args, index == kLocationReverse);
        case kLocationWaypoint:
        case kLocationWaypointReverse:
            return MissionTriggerLocation::ParseWaypoint(mission, args,
                                                         index == kLocationWaypointReverse);
        case kLocationPlayerWaypoint:
            return MissionTriggerLocation::ParsePersonalWaypoint(mission, args);
        case kInside:
        case kOutside:
            // Takes no arguments; anything written after the keyword is ignored.
            return std::make_unique<MissionTriggerOutside>(mission, index == kOutside);
        case kEnterZone:
            return MissionTriggerEnterZone::Parse(mission, args);
        case kDelay: {
            uint32_t delay = 0;
            // The empty test must come first, as args[0] does not exist without arguments. A delay
            // that cannot be read as an unsigned number makes the line invalid instead of falling
            // back to 0.
            if (args.empty() || !missionargs::ReadUnsigned(args[0], delay)) {
                return nullptr;
            }
            return std::make_unique<MissionTriggerDelay>(mission, delay);
        }
        case kInspectObject:
            return MissionTriggerInspectObject::Parse(mission, args);
        case kPlayerWaypoint:
            return MissionTriggerPlayerWaypointCreate::Parse(mission, args);
        case kShowHelpWindow:
            return std::make_unique<MissionTriggerShowHelpWindow>(mission, true);
        case kThirdPerson:
        case kFirstPerson:
            return std::make_unique<MissionTriggerThirdPerson>(mission, index == kThirdPerson);
        case kUIShow:
        case kUIHide:
        case kUIButtonClick:
        case kUICheckboxChecked:
        case kUICheckboxUnchecked:
            // The distance from kUIShow is the kind: "ui_show" gives 14 - 14 = 0 and
            // "ui_button_click" 16 - 14 = 2.
            return MakeWidget(mission, args,
                              static_cast<MissionTriggerWidget::Kind>(index - kUIShow));
        case kUIShowCursor:
        case kUIHideCursor:
            return std::make_unique<MissionTriggerMouseCursor>(mission, index == kUIShowCursor);
        case kKill:
        case kKillType:
        case kKillAvatar:
            // The three kill words share one parser, which gets the keyword itself to tell them
            // apart.
            return MissionTriggerKill::Parse(mission, keyword, args);
        case kLoadInventoryFavorite:
            return std::make_unique<MissionTriggerLoadFavorite>(mission);
        case kInflictDamage:
            return MissionTriggerInflictDamage::Parse(mission, args);
        case kSelfHeal:
        case kSelfRepair:
            return MissionTriggerSelfHeal::Parse(mission, args, index == kSelfRepair);
        // Reached with -1, the index of a keyword that is not in the table.
        default:
            return nullptr;
    }
}
