#pragma once
#include <sstream>
#include <string>

class HUD;

namespace ui_probe {

// The HUD's small panes and dialogs:
//   flair RANK   the flair dialog opened for a player soldier of that
//                battle rank who wears no flair (the helmet checked)
//   mail         the mail pane shown with two mails: the newer one in
//                the first row, unread; the older one below it, read
//   helptopic T  the help window made as the program makes it, on topic T
//   okmessage TEXT  the HUD's message dialog with the text
bool RunHudPaneLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error);
bool IsHudPaneWord(const std::string& word);

// Lets go of the flair dialog's soldier.
void ReleaseHudPanesObjects();

}  // namespace ui_probe
