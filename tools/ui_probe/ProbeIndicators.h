#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// The HUD's indicators and popups:
//   damagehit           one hit of 10 from angle 0 on a player facing 0,
//                       with the game clock held at the hit (the probe
//                       runs no game frame)
//   respawnbar          the respawn menu counted down to half its time
//   helptext LINES      the help popup showing a text of that many lines
//   grieflock SECONDS   the grief indicator during a weapons lock
//   adnetconsole        the advertising console with a line of each level
bool RunIndicatorLine(HUD& hud, const std::string& word, std::istringstream& in,
                      std::string& error);
bool IsIndicatorWord(const std::string& word);

// Lets go of the damage check's player object.
void ReleaseIndicatorsObjects();

}  // namespace ui_probe
