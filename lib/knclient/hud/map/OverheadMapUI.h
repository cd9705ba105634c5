#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/hud/map/OverheadMapCavernClick.h"
#include "knclient/hud/map/OverheadMapCommandTools.h"
#include "knclient/hud/map/OverheadMapGrid.h"
#include "knclient/hud/map/OverheadMapHovers.h"
#include "knclient/hud/map/OverheadMapMarkers.h"
#include "knclient/hud/map/OverheadMapModes.h"
#include "knclient/hud/map/OverheadMapOptions.h"
#include "knclient/hud/map/OverheadMapStep.h"
#include "knclient/hud/map/OverheadMapTextEdit.h"
#include "knclient/hud/map/OverheadMapUplinkMarkers.h"
#include "knclient/hud/map/OverheadMapViews.h"
#include "knclient/hud/map/OverheadMapWarpgateMode.h"
#include "knclient/map/MapLayerSource.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class GameObject;
class GameObjectManager;
class HUDDeployableDeconstruct;
class OverheadMapContinentInfo;
class OverheadMapEmpireBenefitsList;
class OverheadMapFacilityInfo;
class OverheadMapPopulationList;
class OverheadMapRespawn;
class OverheadMapRespawnProgress;
class OverheadMapShieldGeneratorInfo;
class OverheadMapTacticalDisplay;
class OverheadMapTacticalOverlayControls;
class OverheadMapToolbar;
class OverheadMapSquadMarks;
class UIButton;
class UIGameObjectView;
class UIImageStyle;
class UIOverheadMap;
class UIOverlayBox;
class UIOverlayImage;
class UIOverlayLayer;
class UIOverlayMap;
class UIOverlayObject;
class UIPage;
class UIPolyLine;
class UIText;
class UITextbox;
class UITextStyle;

// The in-game map window: one overlay map per zone, each with the same 27
// layers that the zone data, the squads, the radar and the session draw
// into; the continent view in its map widget with grid, eight zoom levels
// and drag panning; the option sets that decide which layers show; the
// map's modes (drop-pod, respawn, warp-gate and strike targeting) and the
// fixed 16 ms animation clock.
//
// Split along its seams, one file each: the window's life and input here
// (OverheadMapUI.cpp), the layer stacks and their refresh
// (OverheadMapLayers.cpp), the markup style tables (OverheadMapStyles.cpp)
// and the continent status and global views (OverheadMapGlobalViews.cpp).
// The other seams are faces the window inherits, each with its header and
// source, made with the window and reaching it through the reference they
// take (the window names them its friends): the option sets
// (OverheadMapOptions), grid, zoom and panning (OverheadMapGrid), views
// (OverheadMapViews), the modes (OverheadMapModes), cavern clicks
// (OverheadMapCavernClick), warp-gate selection (OverheadMapWarpgateMode),
// the map's own markers (OverheadMapMarkers), the commander's tools
// (OverheadMapCommandTools) and the battle plan's text box
// (OverheadMapTextEdit).  The uplink's markers (OverheadMapUplinkMarkers),
// which keep their own state, and the hovers (OverheadMapHovers) use only what
// the window shows everyone; the 16 ms animations (OverheadMapStep) need
// nothing of it.
class OverheadMapUI : public HUDWindow,
                      public GameObjectObserver,
                      public MapLayerSource,
                      public OverheadMapOptions,
                      public OverheadMapGrid,
                      public OverheadMapViews,
                      public OverheadMapModes,
                      public OverheadMapCavernClick,
                      public OverheadMapUplinkMarkers,
                      public OverheadMapWarpgateMode,
                      public OverheadMapMarkers,
                      public OverheadMapCommandTools,
                      public OverheadMapTextEdit,
                      public OverheadMapHovers,
                      public OverheadMapStep {
public:
    static constexpr int32_t kLayerCount = 27;
    static constexpr int32_t kOptionCount = 27;
    static constexpr int32_t kMaxZoomLevel = 7;
    static constexpr uint32_t kStepMilliseconds = 16;
    static constexpr int32_t kMapImageCount = 51;
    static constexpr int32_t kWaypointIdCount = 18;
    // The equipment sublayers the session's icon records fill.
    static constexpr int32_t kIconLayerCount = 14;

    enum ModeBit : uint32_t {
        kModeDroppod = 0x1,
        kModeDroppodQueue = 0x2,
        kModeRespawnSelect = 0x4,
        kModeRespawnWait = 0x8,
        kModeCommander = 0x10,
        kModeWaypoints = 0x20,
        kModeWarpgate = 0x80,
        kModeOrbitalStrike = 0x100,
        kModeSquadSelect = 0x200,
        kModeExpWaypoints = 0x400,
    };
    enum InputBit : uint32_t {
        kInputLeft = 0x1,
        kInputRight = 0x2,
        kInputDragging = 0x4,
        kInputTextBox = 0x8,
        kInputTextCaptured = 0x10,
        kInputDropTarget = 0x20,
        kInputStroke = 0x40,
        kInputErase = 0x80,
        kInputStrikeTarget = 0x100,
    };
    // Codes the window broadcasts to the object manager's code observers.
    static constexpr uint32_t kCodeDropPointAccepted = 285;
    static constexpr uint32_t kCodeWarpgateChosen = 286;
    static constexpr uint32_t kCodeWarpRequested = 287;
    static constexpr uint32_t kCodeZoomedIn = 288;
    static constexpr uint32_t kCodeZoomedOut = 289;
    // The client UI module's option flag that turns the wheel round.
    static constexpr uint32_t kOptionWheelReversed = 0x40000;

    // The tactical overlay's process-wide values, shared with its windows.
    static bool gTacticalShowEmpire[3];
    static bool gTacticalShowDetection;
    static int32_t gTacticalInfluenceGain;
    static int32_t gTacticalDetectionOpacity;

    explicit OverheadMapUI(const ClientContext& context);
    ~OverheadMapUI() override;

    // --- the window (OverheadMapUI.cpp) ---------------------------------------------
    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    // False when the message was consumed.
    bool OnMessage(UIWidget* widget, const UIMessage& message) override;
    void OnActiveChanged(bool active) override;
    void NotifyObjectChanged(GameObjectMessage* message) override;
    // The HUD's per-frame call with the UI clock's milliseconds.
    void Update(uint32_t now);
    // One 16 ms animation step.
    void Step();
    uint32_t GetLastStepTime() const { return mLastStepTime; }
    uint64_t GetStepCount() const { return mStepCount; }
    uint32_t GetLastUpdate() const { return mLastUpdate; }

    // --- layers (OverheadMapLayers.cpp) ---------------------------------------------
    void CreateZoneMaps();
    void CreateMapLayers(UIOverlayMap* map);
    UIOverlayMap* GetZoneMap(uint32_t zone) const;
    size_t GetZoneMapCount() const { return mMapRootList.size(); }
    // Layer 0..26 of the zone's map; null when either is missing.
    UIOverlayLayer* GetLayer(uint32_t zone, int32_t layer) const;
    UIOverlayLayer* GetBuildingSublayer(uint32_t zone, int32_t index, bool tower) const;
    UIOverlayLayer* GetBuildingTextSublayer(uint32_t zone, int32_t index, bool tower) const;
    UIOverlayLayer* GetCommandSublayer(uint32_t zone, int32_t index) const;
    UIOverlayLayer* GetEquipmentSublayer(uint32_t zone, int32_t index) const;
    UIOverlayLayer* GetProximitySublayer(uint32_t zone, int32_t index) const;
    UIOverlayLayer* GetRespawnSublayer(uint32_t zone, int32_t index) const;
    UIOverlayLayer* GetWarpgateSublayer(uint32_t zone, int32_t index) const;
    UIOverlayLayer* GetCavernBuildingSublayer(uint32_t zone, int32_t index) const;
    UIOverlayLayer* GetZiplineSublayer(uint32_t zone, int32_t index) const;
    // What a teleporter mark of "proximity_teleporter" keeps (its key names
    // the record): the portal leaf of its point and the point's height.
    struct TeleporterRecord {
        uint32_t leaf = 0;
        float height = 0.0f;
    };
    // A new record's key (never 0); null for a key without one.
    uint32_t AddTeleporterRecord(const TeleporterRecord& record);
    const TeleporterRecord* FindTeleporterRecord(uint32_t key) const;
    // Every line and teleporter record goes (the page is detached).
    void FreeLineData();
    // 0 while a global view shows, else the selected continent.
    uint32_t GetViewedContinent() const;
    void ResetMapOverlays();
    // The radar's range decides these on every zone map.
    void SetProximitySublayerOnAllMaps(bool visible);
    void SetZiplineSublayerOnAllMaps(bool visible);
    void RefreshLayers();
    // The session's icon records of an equipment sublayer (0..13) of a zone;
    // null for a zone without map or another layer.
    std::vector<MapIconItem>* GetIconLayer(int32_t zone, int32_t layer);
    // The drawn images of the shown zone's equipment follow the records.
    void RefreshIconLayers();

    // MapLayerSource.
    UIOverlayLayer* GetLayer(uint32_t zone, MapLayer layer) override;
    const UIImageStyle* GetImage(MapImagePage page, std::string_view name) override;
    std::vector<const UIImageStyle*> GetFloorplans(uint32_t buildingType) override;
    const UITextStyle* GetTextStyle(MapTextSize size) override;

    // --- style tables (OverheadMapStyles.cpp) ---------------------------------------
    void LoadMapStyles(UIPage* page);
    void LoadBlipStyles(UIPage* page);
    void LoadFloorplans(UIPage* page);
    void LoadBuildingImages(UIPage* page, bool forceDomes);
    void ClearMapStyles();
    const UIImageStyle* GetMapImage(int32_t index) const;
    const UIImageStyle* GetEmpireMapImage(int32_t empire) const;
    // The member icon of a member slot (0-9); null outside.
    const UIImageStyle* GetSquadBlip(int32_t slot) const {
        return slot >= 0 && slot < static_cast<int32_t>(mSquadBlips.size())
                   ? mSquadBlips[static_cast<size_t>(slot)]
                   : nullptr;
    }
    const UIImageStyle* FindBlipImage(std::string_view typeName) const;
    const UIImageStyle* GetVehicleBlipImage(int32_t kind) const;
    const UIImageStyle* GetSoldierBlip() const { return mSoldierBlip; }

    // --- options (OverheadMapOptions.h, OverheadMapOptions.cpp)
    // -------------------------------------------

    // --- grid, zoom and panning (OverheadMapGrid.h, OverheadMapGrid.cpp)
    // -------------------------------

    // --- views and markers (OverheadMapViews.h, OverheadMapViews.cpp)
    // -----------------------------------

    // --- modes (OverheadMapModes.h, OverheadMapModes.cpp)
    // ------------------------------------------------

    // --- cavern clicks (OverheadMapCavernClick.h, OverheadMapCavernClick.cpp)
    // ----------------------------------

    // --- the command uplink's markers (OverheadMapUplinkMarkers.h, OverheadMapUplinkMarkers.cpp)
    // ---------------

    // --- warp-gate destination selection (OverheadMapWarpgateMode.h, OverheadMapWarpgateMode.cpp)
    // ------------

    // --- markers (OverheadMapMarkers.h, OverheadMapMarkers.cpp)
    // -------------------------------------------

    // --- input (OverheadMapInput.cpp) -----------------------------------------------
    // A left release on a respawn marker asks for that spawn, unless its
    // zone is locked or full (a chat line says which); true when consumed.
    bool HandleRespawnClick(UIWidget* widget, const UIMessage& message);
    // Commander edits (mode bits 5 and 10): a left release on the map
    // places the squad's next waypoint (the oldest gives way when all four
    // are set) or its next experience waypoint.
    bool HandleWaypointClick(UIWidget* widget, const UIMessage& message);
    bool HandleXPWaypointClick(UIWidget* widget, const UIMessage& message);
    // A right release on the map: on the player's own laze waypoint mark it
    // deletes that waypoint, on his personal waypoint mark it clears it,
    // elsewhere it sets his personal waypoint there.
    bool HandlePersonalWaypointClick(UIWidget* widget, const UIMessage& message);
    // Drop-pod selection (mode bit 0): a continent picked on a global page
    // is shown when a pod may go there (of the sanctuaries only the
    // player's own); a left release on the map chooses the landing point
    // the game finds nearest to it (broadcast 285).
    bool HandleDropPodClick(UIWidget* widget, const UIMessage& message);
    // Orbital strike (mode bit 8): a left release inside the strike's reach,
    // neither on a warp gate nor on a protected facility, chooses the target.
    bool HandleStrikeClick(UIWidget* widget, const UIMessage& message);
    // A double-click on a warp gate of the continent view shows the
    // continent at its far end when that may be shown; 286 is broadcast
    // either way.
    bool HandleWarpgateDoubleClick(UIWidget* widget, const UIMessage& message);
    // The continent a global page's widget stands for; 0 for none (and for a
    // planet of several continents).
    uint32_t PickGlobalZone(UIWidget* widget) const;
    // The warp-gate structure of the zone's map under the mouse; null for
    // none.
    UIOverlayObject* PickWarpgateStructure(uint32_t zone) const;
    // The "PlanetId" of the widget or of one of its two nearest ancestors.
    static int32_t PlanetIdOfWidget(UIWidget* widget, bool& isStar);
    // The strike's reach around the player on the orbital layer.
    void CreateStrikeReticle();
    void DeleteStrikeReticle();
    UIOverlayImage* GetStrikeReticle() const { return mStrikeReticle; }
    OverheadMapSquadMarks* GetSquadMarks() const { return mSquadMarks.get(); }
    // False, with a chat line saying why, when a respawn in another zone
    // is refused: the zone is locked (for a player without empire also its
    // second lock), or full (or, when asked, full for the player's empire).
    // The player's own zone always passes.
    bool CheckRespawnZone(uint32_t zone, bool countEmpireFull);
    OverheadMapRespawn* GetRespawnWindow(size_t index) const {
        return index < mRespawnWindows.size() ? mRespawnWindows[index].get() : nullptr;
    }
    void SetCommandEditModeText(const char* key);
    void SetEditWaypoints(bool on);
    void SetEditSquadXPWaypoints(bool on);
    // Squad selection (mode bit 9), the commander's third edit mode beside
    // the two waypoint modes (setting one clears the others): the left
    // button drags a rubber band over the squad's member icons instead of
    // panning the map.  The commander toolbar's "SquadSelectToggle" sets it.
    void SetSquadSelect(bool on);
    // A commander of rank 2 and up in the continent view whose avatar is a
    // member of the local squad.
    bool CanSelectSquad() const;
    // Mode bits 4 and 9: a left press opens the rubber band at the mouse; the
    // release highlights the member icons inside it, or toggles the one
    // under the mouse (without control or shift the old selection goes
    // first).
    bool HandleSquadSelect(UIWidget* widget, const UIMessage& message);
    bool CanSelectSquadHere(UIWidget* widget) const;
    // The rubber band, made hidden and without parent when the page is
    // attached; the frame drags its second corner.
    void CreateSelectionBox();
    void UpdateSelectionBox();
    UIOverlayBox* GetSelectionBox() const { return mSelectionBox.get(); }

    // --- commander and battle-plan tools (OverheadMapCommandTools.h, OverheadMapCommandTools.cpp)
    // --------------

    // --- the battle-plan text box (OverheadMapTextEdit.h, OverheadMapTextEdit.cpp)
    // ------------------------
    void OnTextboxChanged(UIWidget* textbox) override;
    void OnTextboxGotFocus(UIWidget* textbox) override;
    void OnTextboxLostFocus(UIWidget* textbox) override;

    // The zone and map widget a waypoint click lands on: the map window's
    // (the selected continent) or a continent's map of the cluster page.
    bool FindWaypointTarget(UIWidget* widget, uint32_t& zone, UIOverheadMap*& view) const;
    static bool MouseWorldPointOn(const UIOverheadMap* view, float world[2]);

    // --- continent status and global views (OverheadMapGlobalViews.cpp) -------------
    // A zone's status as the global views show it: whether its text shows,
    // the text (a table key the text widget resolves, or the room left) and
    // whether the zone is closed.
    struct ZoneStatusText {
        bool show = false;
        std::u16string text;
        bool closed = false;
    };
    // What the zone data reports of one zone for the status text.
    struct ZoneStatusFacts {
        bool known = false;
        bool locked = false;    // the first lock byte
        bool lockFlag = false;  // the second lock byte (counts for no empire)
        bool active = false;
        bool full = false;
        bool empireFull = false;
        int32_t room = 0;
        bool enemySanctuary = false;
    };
    static ZoneStatusText ComposeZoneStatusText(const ZoneStatusFacts& facts, int32_t playerEmpire);
    ZoneStatusFacts ReadZoneStatusFacts(uint32_t zone, int32_t empire) const;
    ZoneStatusText GetZoneStatusText(uint32_t zone, int32_t empire) const;
    // The avatar's empire, else the fallback empire (3: none).
    int32_t GetPlayerEmpire() const;
    // MapLayerSource: the zone data changed a zone's population or locks.
    void RefreshZoneStatus(uint32_t zone) override;
    void RefreshAllZoneStatus();
    // Zone-state bits: 0 drop-pod target allowed, 1 open, 3 a usable warp gate.
    static constexpr int32_t kZoneStateDroppod = 0;
    static constexpr int32_t kZoneStateOpen = 1;
    static constexpr int32_t kZoneStateWarpgate = 3;
    // A bit of 4 or more is refused; clearing a missing entry creates none.
    void SetZoneState(uint32_t zone, int32_t bit, bool on);
    bool TestZoneState(uint32_t zone, int32_t bit) const;
    bool HasZoneStateEntry(uint32_t zone) const { return mZoneStates.count(zone) != 0; }
    bool IsPickable(uint32_t zone) const;
    bool IsSelectable(uint32_t zone) const;
    void SetShownCluster(uint32_t mapId);
    // Interstellar and cluster colours (0xAARRGGBB).
    static uint32_t GetEmpireColor(int32_t empire);
    static uint32_t GetEmpireLockColor(int32_t empire);
    static constexpr uint32_t kPlanetTextColor = 0xFF4A5C66u;
    static constexpr uint32_t kPlanetHoverColor = 0xFF75BF5Du;
    // One planet of the interstellar page.
    struct PlanetRecord {
        UIWidget* star = nullptr;
        UIWidget* border = nullptr;
        UIWidget* image = nullptr;
        UIWidget* glow = nullptr;
        UIText* name = nullptr;
        // The planet's mesh sequence ("planet_z_a" ...), empty for none.
        std::string model;
        // The star's model view ("3DStar"), drawing that mesh.
        UIGameObjectView* view = nullptr;
        // Its pane of "MapPanes": the planet's own map page beside the star.
        UIWidget* pane = nullptr;
        UIWidget* background = nullptr;
        UIWidget* mapPage = nullptr;
        // The page's maps by zone, and its continent images (kept hidden).
        std::map<uint32_t, UIOverheadMap*> maps;
        std::map<uint32_t, UIWidget*> continentImages;
        UIText* timeUntilOnline = nullptr;
        UIWidget* dominionIcon = nullptr;
        UIWidget* paneLock = nullptr;
        // The pane's side of the star and whether it is a home planet.
        bool leftSide = false;
        bool sanctuary = false;
        bool cavern = false;
        // The two lines from the star to the pane (side 1, side 0).
        UIPolyLine* connectors[2] = {nullptr, nullptr};
        bool selected = false;
        bool hovered = false;
    };
    static constexpr uint32_t kPlanetMapLinkColor = 0xFF5DBAC1u;
    // A line from the star to the pane's facing edge, in "Connections":
    // side 1 the upper one, side 0 the lower; null without a star, a pane
    // or a page of any area.
    UIPolyLine* CreatePlanetConnector(int32_t side, bool selected, PlanetRecord& record);
    void DestroyPlanetConnectors(PlanetRecord& record);
    // A cavern's pane: placed on a free "CavernMarker" slot and shown while
    // the cavern is open or closing with time left, else hidden and its
    // slot freed.
    void RefreshCavernEntry(uint32_t zone);
    // The owning empire's small emblem on the zone's cluster-page and pane
    // icons; hidden for a zone nobody holds.
    void RefreshZoneEmpireImage(uint32_t zone);
    // Every cavern's pane (its open-time text counts down), and every
    // zone's emblem: the frame's work while the interstellar page shows.
    void RefreshCaverns();
    void RefreshAllZoneEmpireImages();
    uint32_t GetCavernMarkerZone(size_t slot) const {
        return slot < 4 ? mCavernMarkers[slot].second : 0;
    }
    // The mesh sequence of a planet id; null outside 1-13 and 23-28.
    static const char* GetPlanetModelName(int32_t planetId);
    void BindInterstellarPage();
    // The planets' panes of "MapPanes", their maps and connector lines.
    void BindMapPanes();
    void ClearInterstellarPage();
    const PlanetRecord* FindPlanet(uint32_t planetId) const;
    size_t GetPlanetCount() const { return mPlanets.size(); }
    void HoverPlanet(uint32_t planetId);
    uint32_t GetHoveredPlanet() const { return mHoveredPlanet; }
    void SetPlanetState(uint32_t planetId, bool selected, bool hovered);
    // The info text of a zone or a cluster's map-data id.
    std::u16string BuildPlanetaryInfo(uint32_t zoneOrMapId) const;
    // Clicks and hovers of the interstellar page; true when consumed.
    bool HandleInterstellarMessage(UIWidget* widget, const UIMessage& message);

    // --- hovers (OverheadMapHovers.h, OverheadMapHovers.cpp)
    // ---------------------------------------------

    // --- the cluster page (OverheadMapClusterPage.cpp) -------------------------------
    // The continents that share one map-data id, side by side: each map
    // widget of "Maps" (with "ContinentId") shows its zone's map; "Text"
    // holds each continent's name (ContinentId = zone) and status texts
    // (100 + zone left, 200 + zone right, 300 + zone further); the images
    // of "Overlays" and "DominionIcon" (800 + zone) belong to the zones.
    struct ClusterRecord {
        uint32_t planetId = 0;
        UIWidget* pane = nullptr;
        std::map<UIWidget*, uint32_t> zoneOfMap;
        std::map<uint32_t, UIOverheadMap*> maps;
        // Per zone: name, left status, right status, further text.
        std::map<uint32_t, std::array<UIText*, 4>> texts;
        std::map<uint32_t, UIWidget*> overlays;
        std::map<uint32_t, UIWidget*> dominionIcons;
    };
    void BindClusterPage(UIPage* page);
    void ClearClusterPage();
    const ClusterRecord& GetCluster() const { return mCluster; }
    // Makes the zone of the cluster the chosen continent: its map and texts
    // bright, the others dimmed.  Nothing for a zone outside the id's
    // shared continents (so nothing for zone 0).
    void SelectClusterContinent(uint32_t mapId, uint32_t zone);
    // Clicks on the cluster page's maps; true when consumed.
    bool HandleClusterMessage(UIWidget* widget, const UIMessage& message);

    // --- warp-gate links of the global views (OverheadMapGlobalLinks.cpp) ---------
    // Between planets: continent and cavern links, hidden until a planet of
    // theirs is chosen.  On the cluster page: a line joining two ends on the
    // page, a dot on each warp-gate end, and for an end outside the cluster a
    // label with a pointer beside the inside end.  Rebuilt whole on a change.
    enum class GlobalLinkKind : uint8_t {
        kContinent,
        kCavern,
        kClusterLine,
        kClusterDot,
        kClusterLabel,
        kClusterPointer,
        kPlanetMap
    };
    struct GlobalLinkWidget {
        GlobalLinkKind kind;
        uint32_t zones[2];
        UIWidget* widget;
        UIBaseObject* parent;
    };
    void BuildContinentLinks();
    // Inside a cluster planet's pane: lines between the gates of its
    // continents, drawn through the pane's maps.
    void BuildPlanetMapLinks();
    void BuildClusterLinks();
    void ShowPlanetLinks(uint32_t zoneOrMapId, bool on);
    void RefreshClusterLinks() override;
    void RefreshAllLinks() override;
    const std::vector<GlobalLinkWidget>& GetGlobalLinks() const { return mGlobalLinks; }

    // --- side windows (OverheadMapGlobalViews.cpp) ---------------------------------
    // Each sets its view option, redraws and shows or hides its window.
    void ShowContinentInfo(bool on);
    void ShowPopulationList(bool on);
    void ShowEmpireBenefits(bool on);
    OverheadMapContinentInfo* GetContinentInfo() const { return mContinentInfo; }
    OverheadMapPopulationList* GetPopulationList() const { return mPopulationList; }
    OverheadMapEmpireBenefitsList* GetEmpireBenefits() const { return mEmpireBenefits; }
    OverheadMapFacilityInfo* GetFacilityInfo() const { return mFacilityInfo; }
    HUDDeployableDeconstruct* GetDeconstructDialog() const { return mDeconstruct; }
    OverheadMapShieldGeneratorInfo* GetShieldGeneratorInfo() const { return mShieldGeneratorInfo; }
    // An attribute of an object the client does not know (the game hands
    // on health and the shield generator's attributes 108 to 111): the
    // shield generator window reads its generator's.
    void OnUnknownObjectAttribute(uint16_t objectId, uint32_t attribute, uint32_t value);
    // A double click on a shield generator opens its window (with the
    // Deconstruct button for the player's own); on any other of the
    // player's own deployables (an equipment item whose key is above
    // 0xFFFF) the deconstruct dialog.  An item with an object identifier is
    // consumed.  True when consumed.
    bool HandleEquipmentDoubleClick(UIWidget* widget, const UIMessage& message);
    // A double click on a facility of kind 1 to 5 in the continent view
    // opens its window; true when consumed.
    bool HandleFacilityDoubleClick(UIWidget* widget, const UIMessage& message);
    static constexpr int32_t kOptionContinentInfo = 10;
    static constexpr int32_t kOptionPopulationList = 17;
    static constexpr int32_t kOptionEmpireBenefits = 23;

    // --- the 16 ms step (OverheadMapStep.h, OverheadMapStep.cpp)
    // ---------------------------------------

    // --- state ------------------------------------------------------------------------
    uint32_t GetModeFlags() const { return mModeFlags; }
    void SetModeFlags(uint32_t flags) { mModeFlags = flags; }
    uint32_t GetInputState() const { return mInputState; }
    uint32_t GetSelectedZone() const { return mSelectedZone; }
    uint32_t GetShownMapId() const { return mShownMapId; }
    uint32_t GetShownZone() const { return mShownZone; }
    int32_t GetOverlayZone() const { return mOverlayZone; }
    void SetShownContinent(uint32_t zone);
    UIPage* GetPage() const { return mPage; }
    UIPage* GetMapWindow() const { return mMapWindow; }
    UIOverheadMap* GetMapView() const { return mMapView; }
    HUDWindow* GetOpenSubWindow() const { return mOpenSubWindow; }
    OverheadMapToolbar* GetToggleToolbar() const;
    OverheadMapToolbar* GetMainToolbar() const;
    OverheadMapToolbar* GetCommanderToolbar() const;
    OverheadMapToolbar* GetBattleplanToolbar() const;
    HUDWindow* GetLegend() const;
    HUDWindow* GetClaimedFacilityToolbar() const { return mClaimedFacilityToolbar; }
    size_t GetRespawnWindowCount() const { return mRespawnWindows.size(); }
    bool HasRespawnProgress() const { return mRespawnProgress != nullptr; }
    uint32_t GetRespawnDelay() const { return mRespawnDelay; }
    const Vector3d& GetFallbackPosition() const { return mFallbackPosition; }
    GameObject* GetPlayerAvatar() const { return mPlayerAvatar; }

    // The session's player zone (0 without a session).
    static uint32_t PlayerZone();
    static GameObjectManager* Objects();
    static void Broadcast(uint32_t code);
    // The localized text of a string-table key.
    static std::u16string Localize(const char* key);
    // 0xAABBGGRR to 0xAARRGGBB and back.
    static uint32_t SwapRedBlue(uint32_t colour);

private:
    friend class OverheadMapOptions;
    friend class OverheadMapGrid;
    friend class OverheadMapViews;
    friend class OverheadMapModes;
    friend class OverheadMapCavernClick;
    friend class OverheadMapWarpgateMode;
    friend class OverheadMapMarkers;
    friend class OverheadMapCommandTools;
    friend class OverheadMapTextEdit;
    const ClientContext& mContext;
    struct TitleButton {
        UIButton* button = nullptr;
        HUDWindow* window = nullptr;
    };
    void ReleaseChildren();
    void ObserveAvatar(GameObject* avatar);
    void StopObservingAvatar();
    void PrintChatLine(const char* key);
    void ResetZoom();
    void CloseMapWhenAsked(bool close);
    void LeaveAllModes();
    void PutMapOnPlayerZone();
    // The player's top-most object drawn translucent or opaque.
    static void SetPlayerTranslucent(bool on);
    uint32_t& OptionSetInForce();
    const uint32_t& OptionSetInForce() const;
    void SetSublayer(UIOverlayMap* map, int32_t layer, const char* sublayer, bool visible);
    void SetLayer(UIOverlayMap* map, int32_t layer, bool visible);
    void ApplyZoom();
    void RefreshDrawnIcons(uint32_t zone);
    // The settings window follows the overlay; it shows the controls only
    // while the session has tactics cells.
    void ShowTacticalControls(bool on);

    void StepPanning();
    void LeaveZoneIfUnfit(uint32_t zone);

    // Input and page.
    uint32_t mInputState = 0;
    UIPage* mPage = nullptr;
    UIButton* mCloseButton = nullptr;
    UIButton* mHelpButton = nullptr;
    UIText* mTitleText = nullptr;
    UITextbox* mEditTextbox = nullptr;
    // The text the box edits: its slot in the plan, map point, zone and
    // pen colour (0xAARRGGBB).
    int32_t mEditTextId = -1;
    float mEditTextPosition[2] = {0.0f, 0.0f};
    uint32_t mEditTextZone = 0;
    uint32_t mEditTextColour = 0;
    // The structures pulsing after a cavern click (never read: compared
    // with the layers' children, which may have been rebuilt since).
    std::vector<UIOverlayObject*> mHighlightedObjects;
    UIText* mCommanderEditModeText = nullptr;

    // Title-bar windows: battle plan, commander, toggles, actions, legend.
    std::array<TitleButton, 5> mTitleButtons{};
    std::vector<std::unique_ptr<HUDWindow>> mChildWindows;
    OverheadMapToolbar* mDroppodToolbar = nullptr;
    OverheadMapToolbar* mOrbitalStrikeToolbar = nullptr;
    HUDWindow* mClaimedFacilityToolbar = nullptr;
    OverheadMapTacticalOverlayControls* mTacticalControls = nullptr;
    OverheadMapContinentInfo* mContinentInfo = nullptr;
    OverheadMapPopulationList* mPopulationList = nullptr;
    OverheadMapEmpireBenefitsList* mEmpireBenefits = nullptr;
    OverheadMapFacilityInfo* mFacilityInfo = nullptr;
    HUDDeployableDeconstruct* mDeconstruct = nullptr;
    OverheadMapShieldGeneratorInfo* mShieldGeneratorInfo = nullptr;
    HUDWindow* mOpenSubWindow = nullptr;
    UIButton* mOpenSubWindowButton = nullptr;

    // Views and the continent map.
    UIPage* mInterstellarMap = nullptr;
    UIPage* mClusterMap = nullptr;
    UIPage* mMapWindow = nullptr;
    UIWidget* mEmpireLock = nullptr;
    UIPage* mScrollPage = nullptr;
    std::array<UIWidget*, 8> mScrollArrows{};
    UIOverheadMap* mMapView = nullptr;
    int32_t mOverlayZone = -1;
    std::vector<std::unique_ptr<OverheadMapRespawn>> mRespawnWindows;
    std::unique_ptr<OverheadMapRespawnProgress> mRespawnProgress;
    // Exists only while the tactics option is on; its boxes live in the
    // zone maps' layers, so it goes before them.
    std::unique_ptr<OverheadMapTacticalDisplay> mTacticalDisplay;
    // The squad handler's waypoint marks; made on attach, when the handler's
    // map pass starts placing them.
    std::unique_ptr<OverheadMapSquadMarks> mSquadMarks;

    // Style tables, borrowed from the markup.
    std::array<const UITextStyle*, 3> mTextStyles{};
    std::array<const UIImageStyle*, kMapImageCount> mMapImages{};
    std::array<const UIImageStyle*, 10> mZureModuleImages{};
    const UIImageStyle* mAvatarBlip = nullptr;
    const UIImageStyle* mDeadAvatarBlip = nullptr;
    const UIImageStyle* mSoldierBlip = nullptr;
    const UIImageStyle* mSquadHomeBaseBlip = nullptr;
    const UIImageStyle* mSquadXPCenterBlip = nullptr;
    const UIImageStyle* mSquadXPCenterBlip1 = nullptr;
    const UIImageStyle* mSquadXPCenterBlip2 = nullptr;
    std::array<const UIImageStyle*, 10> mSquadBlips{};
    std::map<std::string, const UIImageStyle*, std::less<>> mBlipsByType;
    std::map<int32_t, const UIImageStyle*> mBuildingImages;
    std::map<int32_t, const UIImageStyle*> mForceDomeImages;
    std::map<int32_t, std::vector<const UIImageStyle*>> mFloorplans;

    // Player and view state.
    uint32_t mLastStepTime = 0;
    uint32_t mLastUpdate = 0;
    uint64_t mStepCount = 0;
    GameObject* mPlayerAvatar = nullptr;
    uint32_t mShownMapId = 0;
    uint32_t mShownZone = 0;
    uint32_t mSelectedZone = 0;
    Vector3d mFallbackPosition;
    int32_t mFallbackEmpire = 3;
    uint32_t mRespawnDelay = 0;
    uint32_t mRespawnValue = 0;
    std::map<uint32_t, std::unique_ptr<UIOverlayMap>> mMapRoots;
    std::vector<UIOverlayMap*> mMapRootList;
    UIPoint mDragAnchor;
    float mDropTarget[2] = {0.0f, 0.0f};
    uint32_t mDropTargetZone = 0;
    float mStrikeTarget[2] = {0.0f, 0.0f};
    // The own arrow lives in a layer that does not own its children (the
    // squads fill it too), so the window owns it; the strike marker's layer
    // owns it.
    std::unique_ptr<UIOverlayImage> mAvatarMarker;
    UIOverlayImage* mStrikeMarker = nullptr;
    UIOverlayImage* mDropMarker = nullptr;
    UIOverlayImage* mStrikeReticle = nullptr;
    // Owned here, not by the map it is moved into while dragged: it leaves
    // the map on release and is deleted before the maps on detach.
    std::unique_ptr<UIOverlayBox> mSelectionBox;
    std::vector<std::unique_ptr<RespawnMarkerData>> mRespawnMarkers;
    std::vector<uint32_t> mRespawnZones;
    uint32_t mWaypointCycle = 0;
    int32_t mZoomLevel = 0;
    uint32_t mPanKeys = 0;
    uint32_t mModeFlags = 0;
    uint32_t mRespawnOptions = 0;
    uint32_t mOptions = 0;
    bool mCodesObserved = false;

    ClusterRecord mCluster;
    UIWidget* mClusterEmpireLock = nullptr;
    std::vector<GlobalLinkWidget> mGlobalLinks;
    void DestroyGlobalLinks(bool continent, bool cluster);
    void ShowClusterLinks(uint32_t zone);

    // Zone states (4 bits a zone) and the interstellar page.
    std::map<uint32_t, uint8_t> mZoneStates;
    std::map<uint32_t, TeleporterRecord> mTeleporterRecords;
    uint32_t mNextTeleporterKey = 1;
    std::map<uint32_t, PlanetRecord> mPlanets;
    std::pair<UIWidget*, uint32_t> mCavernMarkers[4] = {};
    UIPage* mPlanetNames = nullptr;
    uint32_t mHoveredPlanet = 0;

    // The session's icon records, one vector per zone and equipment
    // sublayer, and what was last drawn from them.
    std::map<uint32_t, std::array<std::vector<MapIconItem>, kIconLayerCount>> mIconLayers;
    uint32_t mDrawnIconZone = 0;
    std::vector<MapIconItem> mDrawnIcons[kIconLayerCount];
};
