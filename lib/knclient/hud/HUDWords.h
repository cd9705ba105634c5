#pragma once
#include <string>

// What the HUD's message operations share: the fades of the centre message
// and the string-table lookup they all go through.
namespace hudwords {

// Fades of the centre message (seconds).
inline constexpr float kLongFade = 4.0f;
inline constexpr float kNormalFade = 2.0f;
inline constexpr float kShortFade = 1.0f;
inline constexpr float kBriefFade = 0.5f;
// Below this opacity a shown message may be replaced by a different one.
inline constexpr float kReplaceOpacity = 0.2f;

// The key's text in the shared string table.
std::u16string Lookup(const char* key);
std::u16string Lookup(const std::string& key);

}  // namespace hudwords
