#pragma once
#include <cstdint>
#include <vector>

#include "knobjects/shared/properties/Properties.h"

// One requirement of an award, from the "requirement<N>_<sub-key>" keys.
struct AwardRequirement {
    enum Kind : int32_t { kNone = 0, kAge = 1, kAward = 2, kQualified = 3, kStatistic = 4 };

    int32_t kind = kNone;
    int32_t monthsSinceCreation = 0;
    StringRef awardName;
    int32_t statistic = 0;  // award statistic number, for kind 4
    int32_t qualificationCount = 0;
    int32_t inOneLifeCount = 0;
    StringRef certification;
    StringRef objectGroup;
    StringRef gameObjectClassName;
};

// The record of one award of the "awards" database.
class AwardProperties : public Properties {
public:
    static constexpr size_t kBarColorCount = 10;

    explicit AwardProperties(StringRef name);
    ~AwardProperties() override;

    bool SetProperty(StringRef key, const char* text) override;

    // Every field that a key sets goes back to its default; the name, the
    // number and the raw keys stay.
    void ResetFields();

    uint32_t GetBarColor(size_t n) const { return n < kBarColorCount ? barColors[n] : 0; }
    size_t GetRequirementCount() const { return requirements.size(); }

    bool displayable = true;
    uint32_t qualificationCount = 0;
    uint32_t completionCount = 0;
    uint32_t autoshowPriority = 0;
    StringRef awardName;
    int32_t awardNumber = -1;
    uint32_t barColors[kBarColorCount] = {};
    int32_t awardType = 0;
    int32_t awardLevel = 0;
    int32_t empire = 3;
    StringRef displayName;
    StringRef title;
    StringRef requirementsText;
    StringRef description;
    std::vector<AwardRequirement> requirements;

private:
    void SetRequirement(const char* key, const char* value);
};
