#include "knobjects/shared/avatar/AwardProperties.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "core/FileLocal.h"
#include "knobjects/shared/avatar/AwardTables.h"

namespace {
namespace FILE_LOCAL {
struct AwardKeys {
    StringRef requirements{"requirements"};
    StringRef displayName{"displayname"};
    StringRef title{"title"};
    StringRef description{"description"};
    StringRef displayable{"displayable"};
    StringRef qualificationCount{"qualification_count"};
    StringRef completionCount{"completion_count"};
    StringRef autoshowPriority{"autoshow_priority"};
};

const AwardKeys& Keys() {
    static const AwardKeys keys;
    return keys;
}

// Leading decimal digits; no digits (or a sign) gives 0.  Stops growing at
// the bound so that an overlong number can't overflow.
int64_t LeadingNumber(const char* text, const char** end = nullptr) {
    int64_t n = 0;
    const char* p = text;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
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
    const auto& k = FILE_LOCAL::Keys();
    const char* name = key.c_str();
    const char* value = text != nullptr ? text : "";
    if (strncasecmp(name, "bar_color", 9) == 0) {
        const int64_t n = FILE_LOCAL::LeadingNumber(name + 9);
        if (n < static_cast<int64_t>(kBarColorCount)) {
            return ParseUnsigned(value, barColors[n]);
        }
        return false;
    }
    if (strcasecmp(name, "empire") == 0) {
        const char* const codes[] = {"au", "ol", "zu"};
        for (int32_t i = 0; i < 3; ++i) {
            if (strcasecmp(value, codes[i]) == 0) {
                empire = i;
                return true;
            }
        }
        return false;
    }
    if (strcasecmp(name, "type") == 0) {
        const int32_t type = AwardTypeFromName(value);
        if (type == 9) {
            return false;
        }
        awardType = type;
        return true;
    }
    if (strcasecmp(name, "level") == 0) {
        const int32_t level = AwardLevelFromName(value);
        if (level == 6) {
            return false;
        }
        awardLevel = level;
        return true;
    }
    if (key == k.requirements) {
        return ParseStringRef(value, requirementsText);
    }
    if (strncasecmp(name, "requirement", 11) == 0) {
        SetRequirement(name, value);
        return true;
    }
    if (key == k.displayName) {
        return ParseStringRef(value, displayName);
    }
    if (key == k.title) {
        return ParseStringRef(value, title);
    }
    if (key == k.description) {
        return ParseStringRef(value, description);
    }
    if (key == k.displayable) {
        return ParseBoolean(value, displayable);
    }
    if (key == k.qualificationCount) {
        return ParseUnsigned(value, qualificationCount);
    }
    if (key == k.completionCount) {
        return ParseUnsigned(value, completionCount);
    }
    if (key == k.autoshowPriority) {
        return ParseUnsigned(value, autoshowPriority);
    }
    return Properties::SetProperty(key, text);
}

void AwardProperties::SetRequirement(const char* key, const char* value) {
    namespace d = FILE_LOCAL;
    const char* rest = nullptr;
    const int64_t n = d::LeadingNumber(key + 11, &rest);
    // Requirement numbers are bounded like every numbered key.
    if (n >= kMaxIndexedEntries) {
        return;
    }
    if (requirements.size() < static_cast<size_t>(n) + 1) {
        requirements.resize(static_cast<size_t>(n) + 1);
    }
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
        qualificationCount = static_cast<uint32_t>(requirement.qualificationCount);
    } else if (strcasecmp(subKey, "inonelifecount") == 0) {
        requirement.inOneLifeCount = d::LeadingInt32(value);
        completionCount = static_cast<uint32_t>(requirement.inOneLifeCount);
    } else if (strcasecmp(subKey, "certification") == 0) {
        requirement.certification = InternName(value);
    } else if (strcasecmp(subKey, "objectgroup") == 0) {
        requirement.objectGroup = InternName(value);
    } else if (strcasecmp(subKey, "gameobjectclassname") == 0) {
        requirement.gameObjectClassName = InternName(value);
    }
}
