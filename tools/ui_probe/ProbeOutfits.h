#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// The player's outfit on the HUD, from an outfit manager of the probe's own
// fed the server's outfit messages (the player, character 1000, leads
// outfit 5 with "Bob", an officer, and "Cid", whom he invited):
//   outfitpane   the outfit key's window, its members sorted by rank
bool RunOutfitLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error);
bool IsOutfitWord(const std::string& word);

}  // namespace ui_probe
