#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// The item strip's and the vehicle icon's probe commands:
//   activeitems ARMOUR            a soldier in that armour type (0..4) on foot
//   statusbars HEALTH             a soldier of 100 health with HEALTH left, the
//                                 HUD's player, its status bars refreshed
//   vehicleicon COMPONENT SHIELD  the sample battle frame with that component
//                                 damaged, its icon shown at the shield level
bool RunActiveItemsLine(HUD& hud, const std::string& word, std::istringstream& in,
                        std::string& error);

// Lets go of the soldier and the battle frame the commands made.
void ReleaseActiveItemsObjects();

}  // namespace ui_probe
