/*
 * Builds two lookup tables from pack mode names to ready-made records, and answers lookups from
 * them. The constructor generates the regular location names from their parts and then adds the
 * side names, such as Left or Bottom, by hand. Nothing changes the maps afterwards.
 */
#include "ui/UIPackRecords.h"

namespace {

UIPackLocationRecord Location(int32_t own, int32_t mode, int32_t parent) {
    // Only the mode and anchors differ between names; num, den and factor keep their defaults.
    UIPackLocationRecord record;
    record.mode = mode;
    record.ownAnchor = own;
    record.parentAnchor = parent;
    return record;
}

}  // namespace

UIPackModeTable::UIPackModeTable() {
    using Size = UIPackSizeRecord;
    // Each mode has a long and a one-letter name. kFactor has no name here, nor among the
    // locations.
    for (const auto& [name, mode] : {std::pair<const char*, int32_t>{"Fixed", Size::kFixed},
                                     {"F", Size::kFixed},
                                     {"Absolute", Size::kAbsolute},
                                     {"A", Size::kAbsolute},
                                     {"Proportional", Size::kProportional},
                                     {"P", Size::kProportional}}) {
        Size record;
        record.mode = mode;
        mSize.emplace(name, record);
    }

    using Loc = UIPackLocationRecord;
    // These arrays are indexed by the Anchor and Mode values, so their order must match the enums.
    const char* anchorLetters[] = {"N", "C", "F"};
    const char* anchorWords[] = {"Near", "Center", "Far"};
    const char* modeLetters[] = {"F", "P"};
    const char* modeWords[] = {"Fixed", "Proportional"};
    for (int32_t own = Loc::kNear; own <= Loc::kFar; ++own) {
        for (int32_t mode = Loc::kFixed; mode <= Loc::kProportional; ++mode) {
            for (int32_t parent = Loc::kNear; parent <= Loc::kFar; ++parent) {
                const Loc record = Location(own, mode, parent);
                // Names read own anchor, mode, parent anchor: own 2, mode 1, parent 0 gives "FPN"
                // here and "FarProportionalNear" below.
                mLocation.emplace(
                    std::string(anchorLetters[own]) + modeLetters[mode] + anchorLetters[parent],
                    record);
                mLocation.emplace(
                    std::string(anchorWords[own]) + modeWords[mode] + anchorWords[parent], record);
            }
        }
    }
    struct Further {
        int32_t own, mode, parent;
        std::initializer_list<const char*> names;
    };
    // Short names do not always anchor the side they name: "Right" ties the widget's near edge to
    // the parent's far edge, while "RightFixed" ties far to far. "Center" alone also measures from
    // the widget's near edge.
    const Further further[] = {
        {Loc::kNear,
         Loc::kFixed,
         Loc::kNear,
         {"Left", "LeftFixed", "LeftFixedLeft", "Top", "TopFixed", "TopFixedTop"}},
        {Loc::kNear, Loc::kFixed, Loc::kCenter, {"Center", "LeftFixedCenter", "TopFixedCenter"}},
        {Loc::kNear,
         Loc::kFixed,
         Loc::kFar,
         {"Right", "LeftFixedRight", "Bottom", "TopFixedBottom"}},
        {Loc::kFar, Loc::kFixed, Loc::kCenter, {"RightFixedCenter", "BottomFixedCenter"}},
        {Loc::kFar, Loc::kFixed, Loc::kFar, {"RightFixed", "RightFixedRight", "BottomFixed"}},
        {Loc::kNear, Loc::kProportional, Loc::kNear, {"LeftProportional", "TopProportional"}},
        {Loc::kCenter,
         Loc::kProportional,
         Loc::kNear,
         {"Proportional", "CenterProportionalLeft", "CenterProportionalTop"}},
        {Loc::kFar, Loc::kProportional, Loc::kFar, {"RightProportional", "BottomProportional"}},
    };
    for (const Further& entry : further) {
        for (const char* name : entry.names) {
            // Horizontal and vertical names share one map, as a record does not say which axis it
            // is for.
            mLocation.emplace(name, Location(entry.own, entry.mode, entry.parent));
        }
    }
}

const UIPackSizeRecord* UIPackModeTable::FindSize(std::string_view name) const {
    // The result points into the map, whose nodes do not move, so it stays valid as long as the
    // table lives. An unknown name gives null.
    auto found = mSize.find(name);
    return found != mSize.end() ? &found->second : nullptr;
}

const UIPackLocationRecord* UIPackModeTable::FindLocation(std::string_view name) const {
    auto found = mLocation.find(name);
    return found != mLocation.end() ? &found->second : nullptr;
}
