#pragma once
#include <cstdint>
#include <string>

#include "core/text/StringRef.h"

// One bug report filed from the in-game form.  The three kinds start at -1
// ("invalid"), which the report message carries as 15 in its 4 bits.
struct BugReportInfo {
    uint32_t mVersionMajor = 0;
    uint32_t mVersionMinor = 0;
    std::string mBuild;
    int32_t mBugType = -1;
    int32_t mRepeatable = -1;
    int32_t mLocationKind = -1;
    // The zone number for location kind 0, else a place within its kind.
    int32_t mLocationNumber = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    std::u16string mSummary;
    std::u16string mDescription;
};

// The numbers of the words the form's lists carry; -1 for "invalid" and for
// any word the table doesn't hold.
int32_t BugTypeFromName(StringRef name);
int32_t BugRepeatFromName(StringRef name);
int32_t BugLocationFromName(StringRef name);
