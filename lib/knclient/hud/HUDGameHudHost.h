#pragma once
#include "knclient/game/links/GameHud.h"
#include "knclient/hud/HUDChatHud.h"
#include "knclient/hud/HUDCombatHud.h"
#include "knclient/hud/HUDMapHud.h"
#include "knclient/hud/HUDNoticeHud.h"
#include "knclient/hud/HUDOutfitHud.h"
#include "knclient/hud/HUDPlayerHud.h"
#include "knclient/hud/HUDRadarHud.h"
#include "knclient/hud/HUDSquadHud.h"
#include "knclient/hud/HUDVehicleHud.h"
#include "knclient/hud/HUDWindowHud.h"

class HUD;

// The HUD's parts as the game session sees them (KorvaneGame::SetHud): each
// family of the session's operations is answered by the part that shows it;
// an operation a part leaves alone keeps its interface's default.
class HUDGameHudHost final {
public:
    explicit HUDGameHudHost(HUD& hud)
        : mMap(hud),
          mRadar(hud),
          mChat(hud),
          mVehicle(hud),
          mNotices(hud),
          mSquads(hud),
          mOutfits(hud),
          mCombat(hud),
          mPlayer(hud),
          mWindows(hud) {}

    // The parts the game session speaks to.
    GameHud Parts() {
        GameHud parts;
        parts.present = true;
        parts.map = &mMap;
        parts.radar = &mRadar;
        parts.chat = &mChat;
        parts.vehicle = &mVehicle;
        parts.notices = &mNotices;
        parts.squads = &mSquads;
        parts.outfits = &mOutfits;
        parts.combat = &mCombat;
        parts.player = &mPlayer;
        parts.windows = &mWindows;
        return parts;
    }

    HUDMapHud& Map() { return mMap; }
    HUDRadarHud& Radar() { return mRadar; }
    HUDChatHud& Chat() { return mChat; }
    HUDVehicleHud& Vehicle() { return mVehicle; }
    HUDNoticeHud& Notices() { return mNotices; }
    HUDSquadHud& Squads() { return mSquads; }
    HUDOutfitHud& Outfits() { return mOutfits; }
    HUDCombatHud& Combat() { return mCombat; }
    HUDPlayerHud& Player() { return mPlayer; }
    HUDWindowHud& Windows() { return mWindows; }

private:
    HUDMapHud mMap;
    HUDRadarHud mRadar;
    HUDChatHud mChat;
    HUDVehicleHud mVehicle;
    HUDNoticeHud mNotices;
    HUDSquadHud mSquads;
    HUDOutfitHud mOutfits;
    HUDCombatHud mCombat;
    HUDPlayerHud mPlayer;
    HUDWindowHud mWindows;
};
