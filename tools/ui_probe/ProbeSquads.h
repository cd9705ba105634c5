#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// The player's squad on the HUD, from a squad handler of the probe's own
// (the player, character 1000, leads squad 7 with "Bob" and "Cid"):
//   squadlist        the squad bar asked for, pinned to the top
//   playerpane squad the player pane's first opening inside the squad
//   playerpane solo  the same opening outside any squad
//   playerpane finder
//                    the opening outside a squad with two published squads
//                    in the finder's list, a search hit and an open one
bool RunSquadLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error);
bool IsSquadWord(const std::string& word);

// Lets go of the squad handler and its player.
void ReleaseSquadsObjects();

}  // namespace ui_probe
