#pragma once
#include <string_view>

// Map names arrive from the world server and the console and end up as a
// console command's argument and as part of file names, so only plain names
// pass: 1 to 32 letters, digits or '_'.
inline constexpr size_t kMaxMapNameLength = 32;

[[nodiscard]] bool IsValidMapName(std::string_view name);
