#pragma once
#include <sstream>
#include <string>

class KorvaneUI;

namespace ui_probe {

// "terminalrows weapons|vehicles": a terminal screen's page shown on the
// "hud" page with two rows made by the screens' own row fills.  weapons:
// the battle-frame screen's weapon list, an available frame gun and a
// locked frame; vehicles: the vehicle screen's list, a jeep whose driver's
// seat refuses the armour and a buggy that takes it.
[[nodiscard]] bool ShowTerminalRows(KorvaneUI& ui, std::istringstream& in, std::string& error);

// "containerview": the HUD's container viewer over a 10 x 5 trunk holding
// one 2 x 2 item in cell (3, 1), its row made by the viewer's own row fill.
// The HUD must be attached ("hud").
[[nodiscard]] bool ShowContainerView(KorvaneUI& ui, std::string& error);

// "bfmview": the HUD's battle-frame viewer at (50, 100) over a frame with a
// 10 x 5 trunk holding one 2 x 2 item in cell (3, 1).  The HUD must be
// attached ("hud").
[[nodiscard]] bool ShowBFMView(KorvaneUI& ui, std::string& error);

}  // namespace ui_probe
