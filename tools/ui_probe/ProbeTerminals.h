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

// "certterminal running|stopped": the certification terminal's screen for a
// player whose unlearn timer has 3,725 seconds left; "stopped" lets the
// timer run out and gives the screen its next look at it, more than 800 ms
// of game clock later.  The HUD must be attached ("hud").
[[nodiscard]] bool ShowCertificationTerminal(KorvaneUI& ui, std::istringstream& in,
                                             std::string& error);

// Lets go of the trunk, the battle frame, their crates and the certification
// terminal's soldier and terminal.
void ReleaseTerminalsObjects();

}  // namespace ui_probe
