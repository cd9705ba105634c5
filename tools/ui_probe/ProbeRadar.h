#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// "radar RANGE DX DY": the HUD's radar over Ithran (zone 4) with the player
// at the middle of its map, shown at RANGE metres (a step of the table),
// and one friendly soldier DX metres east and DY north of him.  False, with
// the reason, for bad arguments or a HUD page without the radar's map.
[[nodiscard]] bool ShowRadar(HUD& hud, std::istringstream& in, std::string& error);

}  // namespace ui_probe
