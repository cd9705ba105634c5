/*
 * Checks how a single award record turns a key and its words into typed fields. Every row of the
 * table gives the key, the words, the expected answer of SetProperty and a predicate on the record
 * afterwards. The loop builds and resets a new record for each row, so a refused row can be
 * checked against the value the reset leaves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "knobjects/shared/avatar/AwardProperties.h"

namespace award_properties_test {

struct AwardKeyCase {
    const char* key;
    const char* text;
    bool accepted;
    // Runs after refused keys too, where it checks that the field still has its reset value.
    std::function<bool(const AwardProperties&)> holds;
};

// The award record's own keys, one fresh record a row: words of the wrong
// kind are refused and change nothing; "requirements" is the text of the
// list, not a numbered requirement; keys of no kind are kept as text.
TEST(AwardProperties, KeysWordsAndRequirements) {
    using A = AwardProperties;
    // Empire codes match as whole words in either case: "au" and "AU" both give 0, while "aux",
    // "a" and "zu " with its trailing space are refused and leave 3. Bar colours end at index 9,
    // so bar_color10 is refused.
    const AwardKeyCase cases[] = {
        {"requirements", "Kill Ten", true,
         [](const A& a) {
             // Holds only if interned text compares without regard to case.
             return a.requirementsText == InternName("kill ten") && a.GetRequirementCount() == 0;
         }},
        {"Requirements", "x", true,
         [](const A& a) { return a.requirementsText == InternName("x"); }},
        {"requirement1_awardname", "medal", true,
         [](const A& a) {
             // Naming requirement 1 on an empty list makes it two long, with an untouched
             // requirement 0 in front.
             return a.GetRequirementCount() == 2 && a.requirementsText.IsNull() &&
                    a.requirements[1].awardName == InternName("medal");
         }},
        {"displayable", "false", true, [](const A& a) { return !a.displayable; }},
        {"displayable", "maybe", false, [](const A& a) { return a.displayable; }},
        {"empire", "OL", true, [](const A& a) { return a.empire == 1; }},
        {"empire", "au", true, [](const A& a) { return a.empire == 0; }},
        {"empire", "AU", true, [](const A& a) { return a.empire == 0; }},
        {"empire", "ZU", true, [](const A& a) { return a.empire == 2; }},
        {"empire", "xx", false, [](const A& a) { return a.empire == 3; }},
        {"empire", "aux", false, [](const A& a) { return a.empire == 3; }},
        {"empire", "a", false, [](const A& a) { return a.empire == 3; }},
        {"empire", "", false, [](const A& a) { return a.empire == 3; }},
        {"empire", "zu ", false, [](const A& a) { return a.empire == 3; }},
        {"empire", "NE", false, [](const A& a) { return a.empire == 3; }},
        {"type", "support", true, [](const A& a) { return a.awardType == 4; }},
        {"type", "cooking", false, [](const A& a) { return a.awardType == 0; }},
        {"level", "Elite", true, [](const A& a) { return a.awardLevel == 4; }},
        {"level", "legend", false, [](const A& a) { return a.awardLevel == 0; }},
        {"qualification_count", "12", true, [](const A& a) { return a.qualificationCount == 12u; }},
        {"autoshow_priority", "high", false, [](const A& a) { return a.autoshowPriority == 0u; }},
        {"title", "Hero", true, [](const A& a) { return a.title == InternName("hero"); }},
        {"bar_color3", "255", true, [](const A& a) { return a.GetBarColor(3) == 255u; }},
        {"bar_color10", "255", false, [](const A& a) { return a.GetBarColor(9) == 0u; }},
        {"no_such_key", "kept words", true,
         [](const A& a) {
             // The whole text comes back, not just its first word.
             std::string text;
             return a.GetPropertyText(InternName("no_such_key"), text) && text == "kept words";
         }},
    };
    for (const AwardKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        AwardProperties award(InternName("medal"));
        award.ResetFields();
        // EXPECT lets the predicate and the remaining rows run even when this answer is wrong.
        EXPECT_EQ(award.SetProperty(InternName(c.key), c.text), c.accepted);
        EXPECT_TRUE(c.holds(award));
    }
}

}  // namespace award_properties_test
