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
//   inventorydrag free|blocked    the inventory's light armour page with a
//                                 2 x 2 crate dragged over backpack cells
//                                 (2, 1) to (3, 2): all free, or (2, 1) and
//                                 (3, 2) held by other items
bool RunActiveItemsLine(HUD& hud, const std::string& word, std::istringstream& in,
                        std::string& error);

// Lets go of the soldier and the battle frame the commands made.
void ReleaseActiveItemsObjects();

}  // namespace ui_probe
