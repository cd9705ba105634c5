#pragma once
#include <cstdint>

// The client's version as the crash log, the platform report and the crash
// reporter print it.
struct ClientVersionData {
    int32_t major;
    int32_t minor;
    int32_t build;
    const char* buildDate;  // "Mmm dd yyyy", day padded with a blank
};

inline constexpr ClientVersionData ClientVersion{3, 15, 84, "Dec  2 2009"};
