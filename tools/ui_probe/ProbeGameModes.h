#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// The game modes' windows:
//   outagebar           the power outage window with empire 0 at step
//                       progress 3 of 8 and the others done
//   statslogos EMPIRE   the statistics window for a player of the empire
//   engineering         the combat engineering pane, its first counter at
//                       4 of 4 and the other three of its compact view at
//                       0 of 4
bool RunGameModeLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error);
bool IsGameModeWord(const std::string& word);

}  // namespace ui_probe
