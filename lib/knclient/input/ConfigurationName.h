#pragma once
#include <string_view>

// A configuration name becomes part of the per-user file names (options,
// key maps, UI layout): 1 to 32 letters, digits, '_' or '-', so it can never
// leave the working folder.
inline constexpr size_t kMaxConfigurationName = 32;
bool IsValidConfigurationName(std::string_view name);
