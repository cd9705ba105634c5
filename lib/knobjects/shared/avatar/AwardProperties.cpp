/*
 * Turns the text keys of one award into typed fields. SetProperty tries the numbered bar colours
 * first, then the table of exact keys, then the numbered requirements, and hands whatever is left
 * to the base class. Words and numbers go through the file-local readers, which turn unknown words
 * away and bound long numbers. The requirement list grows as its keys arrive, and two of its
 * sub-keys also write the award's own counts.
 */
#include "knobjects/shared/avatar/AwardProperties.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/AwardTables.h"
#include "knobjects/shared/properties/RecordKeyTable.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {
using AW = AwardProperties;
using AwardKey = PropertyFieldKey<AW>;

// Tags stored in the table's special rows; ReadAwardWord switches on them to choose which set of
// words to read.
enum SpecialKey { kEmpire, kType, kLevel };

// One table, built on first use and shared by all award records. It holds member pointers rather
// than addresses, so each lookup is applied to the record at hand.
const RecordKeyTable<AW>& Keys() {
    static const RecordKeyTable<AW> table = [] {
        RecordKeyTable<AW> t;
        t.Add("empire", AwardKey::Special{kEmpire, &AW::empire});
        t.Add("type", AwardKey::Special{kType, &AW::awardType});
        t.Add("level", AwardKey::Special{kLevel, &AW::awardLevel});
        // "requirements" also begins with the numbered "requirement" prefix,
        // which the setter tests only after this table.
        t.Add("requirements", &AW::requirementsText);
        t.Add("displayname", &AW::displayName);
        t.Add("title", &AW::title);
        t.Add("description", &AW::description);
        t.Add("displayable", &AW::displayable);
        t.Add("qualification_count", &AW::qualificationCount);
        t.Add("completion_count", &AW::completionCount);
        t.Add("autoshow_priority", &AW::autoshowPriority);
        return t;
    }();
    return table;
}

// The words of the special keys: an empire code, an award type or an award
// level; a word of none of them fails and changes nothing.
bool ReadAwardWord(int tag, const char* value, int32_t& field) {
    switch (tag) {
        case kEmpire: {
            // The neutral code is no empire of an award: it fails as well.
            const int32_t empire = EmpireFromCode(value);
            // 3 is also the default of the empire field, so an award without a valid empire key
            // keeps the neutral value.
            if (empire == 3) {
                return false;
            }
            field = empire;
            return true;
        }
        case kType: {
            const int32_t type = AwardTypeFromName(value);
            // 9 is the result for a word that names no type; the field is left as it was.
            if (type == 9) {
                return false;
            }
            field = type;
            return true;
        }
        // Handles kLevel, the one tag left; 6 is the result for an unknown level.
        default: {
            const int32_t level = AwardLevelFromName(value);
            if (level == 6) {
                return false;
            }
            field = level;
            return true;
        }
    }
}

// Leading decimal digits; no digits (or a sign) gives 0.  Stops growing at
// the bound so that an overlong number can't overflow.
int64_t LeadingNumber(const char* text, const char** end = nullptr) {
    int64_t n = 0;
    const char* p = text;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        // Past the bound the digits are still skipped but no longer added, so end points behind
        // the whole number. The largest result is 9999999999999, far inside 64 bits yet above
        // every limit the callers test.
        if (n < 1000000000000LL) {
            n = n * 10 + (*p - '0');
        }
        ++p;
    }
    if (end != nullptr) {
        *end = p;
    }
    return n;
}

// Saturates at the top: "3000000000" gives 2147483647. A negative text such as "-5" stops at its
// sign and gives 0.
int32_t LeadingInt32(const char* text) {
    const int64_t n = LeadingNumber(text);
    return n > 2147483647 ? 2147483647 : static_cast<int32_t>(n);
}
}  // namespace FILE_LOCAL
}  // namespace

AwardProperties::AwardProperties(StringRef name) : awardName(name) {
    FILE_LOCAL::Keys();
}

AwardProperties::~AwardProperties() = default;

// These values must match the member defaults in the class. The manager calls this when an award
// is begun a second time, so a new keyed field that is missed here would keep its value from the
// earlier definition.
void AwardProperties::ResetFields() {
    displayable = true;
    qualificationCount = 0;
    completionCount = 0;
    autoshowPriority = 0;
    for (uint32_t& color : barColors) {
        color = 0;
    }
    awardType = 0;
    awardLevel = 0;
    empire = 3;
    displayName = StringRef::NullName();
    title = StringRef::NullName();
    requirementsText = StringRef::NullName();
    description = StringRef::NullName();
    requirements.clear();
}

bool AwardProperties::SetProperty(StringRef key, const char* text) {
    namespace d = FILE_LOCAL;
    const char* name = key.c_str();
    const char* value = text != nullptr ? text : "";
    // 9 is the length of the prefix. "bar_color3" sets colour 3, "bar_color" without digits sets
    // colour 0, and "bar_color12" fails, as there are ten colours.
    if (strncasecmp(name, "bar_color", 9) == 0) {
        const int64_t n = d::LeadingNumber(name + 9);
        if (n < static_cast<int64_t>(kBarColorCount)) {
            return ParseUnsigned(value, barColors[n]);
        }
        return false;
    }
    if (const auto* row = d::Keys().Find(key)) {
        // A special row gives its tag and the field to fill; the lambda joins them to this record,
        // so one reader serves the empire, the type and the level.
        return row->ReadSpecialOnly(*this, value, [&](int tag, int32_t AwardProperties::*member) {
            return d::ReadAwardWord(tag, value, this->*member);
        });
    }
    if (strncasecmp(name, "requirement", 11) == 0) {
        // The key counts as handled even when SetRequirement ignores its number or sub-key, so it
        // does not go on to the base class.
        SetRequirement(name, value);
        return true;
    }
    return Properties::SetProperty(key, text);
}

void AwardProperties::SetRequirement(const char* key, const char* value) {
    namespace d = FILE_LOCAL;
    const char* rest = nullptr;
    // 11 is the length of "requirement". For "requirement2_type" n becomes 2 and rest points at
    // "_type".
    const int64_t n = d::LeadingNumber(key + 11, &rest);
    // Requirement numbers are bounded like every numbered key.
    if (n >= kMaxIndexedEntries) {
        return;
    }
    // The number is a zero-based index and keys may come in any order. If number 2 comes first,
    // entries 0 and 1 are made too and stay at kNone until their own keys arrive.
    if (requirements.size() < static_cast<size_t>(n) + 1) {
        requirements.resize(static_cast<size_t>(n) + 1);
    }
    // A bare "requirement3" only makes the entry. Past this test rest points at a real character,
    // so rest + 1 is at worst the terminator.
    if (*rest == 0) {
        return;
    }
    const char* subKey = rest + 1;
    AwardRequirement& requirement = requirements[static_cast<size_t>(n)];
    if (strcasecmp(subKey, "type") == 0) {
        if (strcasecmp(value, "age") == 0) {
            requirement.kind = AwardRequirement::kAge;
        } else if (strcasecmp(value, "award") == 0) {
            requirement.kind = AwardRequirement::kAward;
        } else if (strcasecmp(value, "qualified") == 0) {
            // Tried after the three fixed words. A word that is no statistic either leaves both
            // kind and statistic unchanged.
            requirement.kind = AwardRequirement::kQualified;
        } else if (const int32_t statistic = AwardStatisticFromName(value); statistic != 0) {
            requirement.kind = AwardRequirement::kStatistic;
            requirement.statistic = statistic;
        }
    } else if (strcasecmp(subKey, "monthssincecreation") == 0) {
        requirement.monthsSinceCreation = d::LeadingInt32(value);
    } else if (strcasecmp(subKey, "awardname") == 0) {
        requirement.awardName = InternName(value);
    } else if (strcasecmp(subKey, "qualificationcount") == 0) {
        requirement.qualificationCount = d::LeadingInt32(value);
        // The award's own count is set as well. The "qualification_count" key and this sub-key of
        // any requirement write the same field, so the one read last wins.
        qualificationCount = static_cast<uint32_t>(requirement.qualificationCount);
    } else if (strcasecmp(subKey, "inonelifecount") == 0) {
        requirement.inOneLifeCount = d::LeadingInt32(value);
        // Likewise shared with the "completion_count" key: the last one read decides the award's
        // count.
        completionCount = static_cast<uint32_t>(requirement.inOneLifeCount);
    } else if (strcasecmp(subKey, "certification") == 0) {
        requirement.certification = InternName(value);
    } else if (strcasecmp(subKey, "objectgroup") == 0) {
        requirement.objectGroup = InternName(value);
    } else if (strcasecmp(subKey, "gameobjectclassname") == 0) {
        requirement.gameObjectClassName = InternName(value);
    }
}
