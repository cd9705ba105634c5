#pragma once
#include <sstream>
#include <string>

class KorvaneUI;

namespace ui_probe {

// "squadwindow voicehost|squad|platoon|request|search": the voice host
// window as the squad page's host button opens it, or the squad invitation
// (with a role), the platoon invitation or the join request as the squad
// handler and the squad-definition manager show them, each naming "Bob";
// or the squad finder's search page with the manager's criteria.  The HUD
// must be attached ("hud").
[[nodiscard]] bool ShowSquadWindow(KorvaneUI& ui, std::istringstream& in, std::string& error);
// Lets the search page's controller go.
void ReleaseSquadWindows();

}  // namespace ui_probe
