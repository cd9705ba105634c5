#pragma once
#include <sstream>
#include <string>

class KorvaneUI;

namespace ui_probe {

// "trade invite|yes": the trade window at (50, 100) as an invitation from
// another soldier of the player's empire opens it, with its prompt; "yes"
// then presses the prompt's "Yes", which starts the trade and shows the
// trading page with both offers.  The HUD must be attached ("hud").
[[nodiscard]] bool ShowTrade(KorvaneUI& ui, std::istringstream& in, std::string& error);

// Lets go of the two traders.
void ReleaseTradeObjects();

}  // namespace ui_probe
