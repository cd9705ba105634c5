#pragma once
#include <cstdint>
#include <memory>

struct ClientContext;
class GameObject;
class HUD;
class HUDView;

// The window the HUD opens for an object in a view mode: in mode 1 the
// corpse viewer for an avatar, the equipment (class 57), rearm (61), shield generator (66), vehicle
// (83), battle-frame (12), main (46), implant (41) and certification (21) screens, else the
// container viewer for an object with an inventory grid; in mode 3 the key card of an avatar's
// vehicle; in mode 4 the battle-frame viewer of a frame; null for anything else.  The window
// takes what it uses of the client from the context.
std::unique_ptr<HUDView> MakeTerminalView(const ClientContext& context, GameObject* object,
                                          int32_t mode);

// Makes the HUD open its object views through MakeTerminalView, over the HUD's context.
void InstallTerminalScreens(HUD& hud);
