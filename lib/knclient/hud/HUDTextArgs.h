#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The texts the game session's HUD parts write: string-table keys filled
// with the session's arguments (outside texts are only ever arguments).
namespace hudtext {

// The key's string-table text formatted with at most six of the arguments.
std::u16string Fill(const std::string& key, const std::vector<std::string>& args);
// Argument n as a decimal number; 0 when it is missing or no number.
int64_t Number(const std::vector<std::string>& args, size_t index);
std::string Narrow(const std::u16string& text);

}  // namespace hudtext
