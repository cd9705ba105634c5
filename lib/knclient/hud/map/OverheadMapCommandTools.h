#pragma once
#include <cstdint>
#include <span>
#include <string>

class OverheadMapUI;
class UIMessage;
class UIWidget;

// The commander's and the battle plan's tools: a face of the map window,
// which inherits it, so each is still named on the window.
class OverheadMapCommandTools {
public:
    OverheadMapCommandTools(const OverheadMapCommandTools&) = delete;
    OverheadMapCommandTools& operator=(const OverheadMapCommandTools&) = delete;

    static constexpr int32_t kOptionBattleplans = 0;
    // The avatar's command rank (0 without an avatar).
    int32_t GetPlayerCommandRank() const;
    // Mode bit 4 follows the command rank.
    void RefreshCommanderMode();
    // The two command abilities the map asks about: 0 from command rank 2
    // on, 1 from rank 1 on (the ranks grant no finer table); others none.
    bool HasPlayerCommandAbility(int32_t ability) const;
    // Enemy markers need ability 1, friendly markers ability 0.
    bool CanPlaceEnemyMarkers() const;
    bool CanPlaceFriendlyMarkers() const;
    // Also needs the player in an active squad (the squads' link says).
    bool CanEditSquadWaypoints() const;
    bool CanToggleBattleplans() const;
    // The continent view of a continent that is no cavern.
    bool CanToggleBuildingResources() const;
    // The continent view of the player's zone, zoomed in beyond level 5.
    bool CanToggleEquipment() const;
    // The viewed continent is a cavern.
    bool IsViewingCavern() const;
    // No interstellar page, the tactical controls there and the shown zone
    // the player's.
    bool IsTacticsAvailable() const;
    static constexpr int32_t kOptionSquadHomeBase = 24;
    bool IsSquadHomeBaseOn() const;
    void SetSquadHomeBase(bool on);
    // The key actions' side-window toggles: only with the window.
    void ToggleContinentInfo();
    void TogglePopulationList();
    void ToggleTactics();
    // On: option 0 set.  Off: the drawing tool none, option 0 cleared, the
    // edit-mode text none.
    void SetBattleplans(bool on);
    // 1 draw, 2 erase, 3 text (each leaves waypoint editing); else none.
    void SetBattleplanEditMode(int32_t kind);
    // The battle-plan text box in a palette colour (0xRRGGBB), on white
    // or black, whichever sets it off.
    void SetEditTextColor(uint32_t colour);
    // The player may draw on the shown continent now.
    bool CanDrawBattleplans() const;
    // A left press on the continent view starts a line (draw tool) or an
    // erase (erase tool); in text mode a press on the edit box takes the
    // keyboard and a release on the map opens the box; Enter and Escape
    // close it.  True when consumed.
    bool HandleBattleplanInput(UIWidget* widget, const UIMessage& message);

    // The frame's drawing: while the button is held the mouse adds to the
    // line or erases; a release ends the line.
    void StepBattleplanDrawing();
    // The strike and drop-pod buttons follow the map, and their flash blinks.
    void UpdateTargetingToolbars(uint32_t now);
    bool MouseWorldPoint(float world[2]) const;

protected:
    explicit OverheadMapCommandTools(OverheadMapUI& owner) : mMapUi(owner) {}
    ~OverheadMapCommandTools() = default;

private:
    friend class OverheadMapUI;
    OverheadMapUI& mMapUi;
};
