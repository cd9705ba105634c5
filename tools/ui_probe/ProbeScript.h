#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/hud/status/GunnerVisor.h"

class KorvaneUI;

namespace ui_probe {

// One script line run against the UI module: session events, page changes
// and windows on the "hud" page.  False, with the reason, for a line that is
// no command or has the wrong arguments.
//
//   show PAGE                     the page flow's ShowPage
//   push | pop                    save or restore the page state
//   login_failed | login_ok       the login session's events
//   world_lost | world_lost_to_login
//   loading | loading_done        a map load starts or ends
//   select_empire
//   window NAME X Y W H           a page of that rectangle on "hud"
//   set PATH VALUE                a property under the root page
//   weather X Y W H OFFX OFFY     a weather overlay on "hud" with a cloud layer
//   mouse X Y                     the UI's mouse position
//   type PATH TEXT                TEXT typed into the text box at PATH, one
//                                 character message at a time; the box then
//                                 loses the focus (no blinking caret)
//   dialog FLAGS TEXT             a standard dialog (flags as ShowMessageDialog
//                                 takes them), its buttons hiding it
//   hudwindow NAME X Y W H RRGGBB a movable game-screen window of that colour
//                                 on "hud", kept in the layout file
//   hud                           the HUD attached to the "hud" page
//   map ZONE LEVEL                the HUD's overhead map opened on the zone,
//                                 centred on the middle of its map at the
//                                 zoom level (0..7)
//   escape                        the HUD's escape menu shown
//   performance PING              the HUD's performance pane shown, given
//                                 that ping as the world session reports it
//   mission OBJECTIVES            the HUD's mission status window with the
//                                 sample mission and that many objectives
//   heldflag MS                   the HUD's held countdown of a capture flag
//                                 with MS milliseconds left, one tick drawn
//   warpqueue driver|passenger    the HUD's warp queue dialog as the driver
//                                 (Cancel enabled) or a passenger sees it
//   training                      the HUD's training selection shown, as
//                                 for a player seated in a training building
//   activeitems ARMOUR, vehicleicon COMPONENT SHIELD, statusbars HEALTH
//                                 the HUD's item strip (ProbeActiveItems.h)
//   damagehit, respawnbar, helptext LINES, grieflock SECONDS, adnetconsole
//                                 the HUD's indicators (ProbeIndicators.h)
//   radar RANGE DX DY             the HUD's radar over Ithran at RANGE m with
//                                 one friendly soldier DX m east and DY m
//                                 north of the player (ProbeRadar.h)
//   character PROGRESS            the HUD's character window opened by its
//                                 key, a battle rank progress on its bars
//   awardprogress EMPIRE          the HUD's award progress window over the
//                                 content's award records, EMPIRE's pool
//   huddialog ok|okcancel         a HUD dialog of that template shown
//   crosshair NAME FOV DEGREES    the HUD's crosshair of that name shown at
//                                 the screen centre with a cone of fire of
//                                 DEGREES at field of view FOV (radians)
//   scope ZOOM                    the HUD's gunner visor drawn under the UI
//                                 at that zoom: its scope mask above zoom 1
//   clear RRGGBB                  the colour the frame is cleared to (the
//                                 world's stand-in; black at start)
//   options PAGE FRONTEND         KorvaneUI::ShowOptions (FRONTEND 0 or 1); the
//                                 window needs ui_probe --options
//   message KEY                   the HUD's centre message of the key
//   chatdivider DY                the primary chat window's divider moved by
//                                 DY pixels
//   fakeclock                     the UI's clock stops; only advance moves it
//   advance MS                    the stopped clock moves on MS milliseconds
//   terminalrows weapons|vehicles a terminal screen's list of two rows
//                                 (ProbeTerminals.h)
//   containerview                 the HUD's container viewer over a 10 x 5
//                                 trunk with a 2 x 2 item (ProbeTerminals.h)
//   bfmview                       the HUD's battle-frame viewer over a 10 x 5
//                                 trunk with a 2 x 2 item (ProbeTerminals.h)
//   certterminal running|stopped  the certification terminal's screen with
//                                 the unlearn timer running, or run out
//                                 (ProbeTerminals.h)
//
// Blank lines and lines starting with '#' are skipped.
[[nodiscard]] bool RunLine(KorvaneUI& ui, const std::string& line, std::string& error);
// Every line of the text; stops at the first bad one (its number in error).
[[nodiscard]] bool RunScript(KorvaneUI& ui, const std::string& text, std::string& error);
// Lets go of the windows the script made (each writes its layout when it
// must), before the module goes.
void ReleaseWindows();
// Lets go of the objects the script made for the HUD to show and puts the
// frame's clear colour, zoom and clock back, once the module and the game
// that pointed at those objects are gone: the next run starts as the first.
void ReleaseObjects();
// The frame's clear colour (0xAARRGGBB).
uint32_t ClearColour();
// The visor's quads to draw after the clear and before the UI (none unless
// a scope line asked for them).
std::vector<GunnerVisor::Quad> VisorQuads(KorvaneUI& ui);

}  // namespace ui_probe
