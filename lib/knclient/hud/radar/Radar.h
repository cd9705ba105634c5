#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "knclient/hud/radar/RadarRules.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class ClientBuildingInfo;
class ClientGameObject;
class ClientObjectHost;
class GameObject;
class GameObjectManager;
class IniFile;
class OverheadMapUI;
class UIImageStyle;
class UIOverheadMap;
class UIOverlayImage;
class UIOverlayLayer;
class UIOverlayMap;

// The radar's user options ("game radar indoor", "courtyard", "outdoor"
// and "rotate").
struct RadarOptions {
    float indoorRange = 50.0f;
    float courtyardRange = 100.0f;
    float outdoorRange = 200.0f;
    bool rotate = false;
};

// The proximity sublayers of the zone map a blip goes into.
enum class RadarLayer : int32_t { kGroundObjects = 0, kRadar = 1, kCapture = 2, kZureModule = 3 };

// The colour a blip is drawn in: one of the flashes all radars share, or a
// fixed colour.
enum class RadarColour : int32_t {
    kEnemy,
    kFriendly,
    kRevive,
    kCapture,
    kOwnVehicle,
    kMotionSensor,
    kVirus,
    kFixed,
};

// One blip the radar placed this frame.
struct RadarBlip {
    std::string key;
    float x = 0.0f;
    float y = 0.0f;
    bool enemy = false;
    // Capture pulse (monolith units, capture flags, ball carriers) and
    // module pulse (Zure modules and their carriers).
    bool capturePulse = false;
    bool modulePulse = false;
    // The image's world extent (X) and pixel extent (Y) as fractions of the
    // style's size, its rotation in turns, colour and layer.
    float worldScale = 0.2f;
    float pixelScale = 0.2f;
    float rotation = 0.0f;
    RadarColour colour = RadarColour::kFriendly;
    uint32_t fixedColour = 0;
    RadarLayer layer = RadarLayer::kRadar;
    // The module type behind the module pulse (0..9).
    int32_t moduleType = 0;
    // A vehicle's blip (its class name is the key), and whether it is the
    // vehicle finder's target.
    bool vehicle = false;
    bool finderTarget = false;
};

// The small round window of the player's surroundings: range steps of 50,
// 100 and 200 m, blips by the stealth rules, the alert that drives the
// music's threat, the vehicle finder and the squad ring.  Its range and
// ring live in the user's layout file.  The blips are images of a fixed
// pool placed into the proximity layers of the zone map that the overhead
// map window keeps, shown through the radar page's own map widget.
//
// Split along its seams: the window, range and layout here (Radar.cpp),
// the blip pass and its images (RadarBlips.cpp), the frame and what it
// reads of the surroundings (RadarFrame.cpp), the player blip, vehicle
// finder and squad ring (RadarMarks.cpp).
class Radar : public HUDWindow {
public:
    static constexpr int32_t kStepCount = 3;
    static constexpr float kSteps[kStepCount] = {50.0f, 100.0f, 200.0f};
    static constexpr uint32_t kCodeZoomIn = 290;
    static constexpr uint32_t kCodeZoomOut = 291;
    // Blips are culled at the corner of the shown square, but never beyond
    // the 200 m the game tells the client about.
    static constexpr float kMaxCullRadius = 200.0f;
    // The shown range moves this many metres a frame towards the wanted one.
    static constexpr float kRangeStep = 2.0f;
    // Blip images are a fixed pool; objects beyond it get none that frame.
    static constexpr size_t kBlipPool = 128;
    // The finder's colour when its widget has none.
    static constexpr uint32_t kDefaultFinderColour = 0xFF00FFFFu;

    explicit Radar(const ClientContext& context);
    ~Radar() override;

    void SetFieldOfView(float radians);
    float GetFieldOfView() const { return mFieldOfView; }
    // Half the "FOV" widget's arc in turns (it runs about 0.75 turns).
    float GetFieldOfViewArc() const { return mFovArc; }

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    void OnMoveStart() override;
    void OnMoveEnd() override;
    void OnResizeStart() override;
    void OnResizeEnd() override;

    // The overhead map window whose zone maps and blip images the radar
    // uses (the HUD hands it over once both exist; null lets go).
    void SetMapWindow(OverheadMapUI* map);
    OverheadMapUI* GetMapWindow() const { return mMapWindow; }
    // Where zoom notifications are broadcast (null: nowhere).
    void SetObjectManager(GameObjectManager* objects) { mObjects = objects; }
    // One step nearer (broadcasts code 290) or farther (291); at the end of
    // the steps, with wrap, round to the other end without a broadcast.
    void ZoomIn(bool wrap);
    void ZoomOut(bool wrap);
    // The key actions' names: one step up or down in range.
    void IncreaseRange() { ZoomOut(false); }
    void DecreaseRange() { ZoomIn(false); }
    // The wanted range, and the shown one too with `both`.
    void SetRange(float range, bool both);
    void RefreshRange();
    // One frame of the range animation: the shown range moves kRangeStep
    // towards the wanted one (exactly onto it when nearer).
    void StepRange();
    void ApplyOptions(const RadarOptions& options);
    void ApplySettings(const RadarOptions& options) { ApplyOptions(options); }
    // The user's range steps (a step outside the table keeps its range) and
    // the rotate option, as the options window left them.
    void ApplyUserSettings();
    void SetSquadRing(bool on);
    bool IsSquadRingShown() const { return mShowSquadRing; }

    // The frame's work over the objects around the player: the range
    // animation, what covers the player (a facility's sphere of influence
    // and its radar benefit, a viral jam, the battle frame's sensors, a
    // shield generator's radar), the map under the player, the automatic
    // range, then the blips unless the radar is jammed or the player's
    // status blinds it, the player blip, the finder and the squad ring.
    // False without a player.
    bool Update(GameObjectManager* objects, float dt);
    // The heading the radar turns by (16384 a turn): the vehicle's own yaw
    // by the vehicle kind rules, else the player's view heading.
    int32_t GetHeading(const GameObject* vehicle, const GameObject& player,
                       int32_t playerHeading) const;
    // Forgets the building the player was inside (its floor icons go).
    void ClearCurrentBuilding();
    // The floor teleporters of the building (0: none) on its shown level.
    void ShowFloorObjects(uint32_t buildingGuid);
    // The blip pass over the facts of this frame (what Update does after it
    // read the objects).  `blinded`: the player's status 0x800; `jammed`: a
    // viral facility; neither lets a blip through.
    void PlaceBlips(const std::vector<RadarObjectFacts>& objects, const RadarCoverage& coverage,
                    const std::vector<RadarSensorShield>& shields, bool blinded, bool jammed,
                    bool playerCarriesBall);
    // The map widget shows the zone's map centred on the player at the
    // shown range (the map window moves onto the zone first).
    void ShowMapAt(uint32_t zone, float x, float y);
    // The blips of the last pass as pool images in the zone map's
    // proximity layers; the rest of the pool is hidden.
    void DrawBlips(uint32_t zone);
    // The compass and the field of view turned by the view's heading, the
    // player blip and the map by the radar's heading (16384 a turn).
    void TurnToHeading(int32_t viewHeading, int32_t heading);
    void TurnToHeading(int32_t heading) { TurnToHeading(heading, heading); }
    // The vehicle finder after a blip pass: hidden without a target, while
    // the player rides or when the target got a blip; else turned towards
    // the target (dx, dy from the player).
    void PointFinder(bool hasTarget, bool playerRides, float dx, float dy, int32_t heading);
    // The squad ring by the player's squad record (colour choice 1 or 2,
    // range state 0..2, flashing) at the UI clock's milliseconds.
    void UpdateSquadRing(int32_t colourChoice, int32_t rangeState, bool flashing, uint32_t now);

    bool GetRadarAlert() const { return mRadarAlert; }
    // What covered the player in the last frame.
    bool IsInFacilitySoi() const { return mInFacilitySoi; }
    bool HasFacilityRadar() const { return mFacilityRadar; }
    bool HasGeneratorRadar() const { return mGeneratorRadar; }
    bool IsJammed() const { return mJammed; }
    // 1 indoor, 2 courtyard, 3 outdoor (0 until the automatic range ran).
    int32_t GetAutoMode() const { return mAutoMode; }
    ClientBuildingInfo* GetCurrentBuilding() const { return mCurrentBuilding; }
    const std::vector<RadarBlip>& GetBlips() const { return mBlips; }
    int32_t GetRangeIndex() const { return mRangeIndex; }
    float GetRange() const { return mRange; }
    float GetTargetRange() const { return mTargetRange; }
    float GetCullRadius() const { return mCullRadius; }
    float GetCullRadiusSquared() const { return mCullRadiusSq; }
    float GetPixelsPerMetre() const { return mPixelsPerMetre; }
    float GetMapScale() const { return mMapScale; }
    const RadarOptions& GetRanges() const { return mRanges; }
    const std::string& GetRangeText() const { return mRangeText; }
    UIOverheadMap* GetMapWidget() const { return mMapWidget; }
    UIOverlayImage* GetPoolImage(size_t index) const;
    // How many pool images are shown (blips and their pulses).
    size_t GetShownImageCount() const;
    uint32_t GetFinderColour() const { return mFinderColour; }
    const RadarRingLook& GetRingLook() const { return mRing; }

private:
    const ClientContext& mContext;
    // The flashes every blip of a kind shares, started once.
    struct Flashes;
    static Flashes& SharedFlashes();

    void SetStep(int32_t index, uint32_t code);
    void ApplyMapZoom();
    UIWidget* MapPageChild(const char* name) const;
    void ReleasePool();
    // The blip of an object; false for classes without one.
    static bool MakeBlip(const RadarObjectFacts& object, bool enemy, const RadarCoverage& coverage,
                         RadarBlip& blip);
    static std::string AvatarKey(const RadarObjectFacts& object, bool enemy,
                                 const RadarCoverage& coverage);
    static RadarObjectFacts Describe(const GameObject& object, const ClientGameObject* client);
    // Steps 2 to 4 of the frame: what covers the player this frame.
    RadarCoverage ReadCoverage(GameObjectManager& objects, GameObject& player,
                               const ClientGameObject* client);
    // Step 8: the range chosen by where the player stands.
    void UpdateAutoRange(GameObject& player, const GameObject* ride, ClientObjectHost* clients);
    const UIImageStyle* StyleOf(const RadarBlip& blip) const;
    void PlaceImage(UIOverlayImage& image, const RadarBlip& blip, const UIImageStyle& style,
                    UIOverlayLayer* layer) const;

    GameObjectManager* mObjects = nullptr;
    OverheadMapUI* mMapWindow = nullptr;
    float mFieldOfView = 0.0f;
    float mFovArc = 0.0f;
    int32_t mRangeIndex = 2;
    float mRange = 200.0f;
    float mTargetRange = 200.0f;
    float mCullRadius = kMaxCullRadius;
    float mCullRadiusSq = kMaxCullRadius * kMaxCullRadius;
    float mPixelsPerMetre = 1.0f;
    float mMapScale = 1.0f;
    RadarOptions mRanges;
    bool mShowSquadRing = true;
    bool mRadarAlert = false;
    bool mInFacilitySoi = false;
    bool mFacilityRadar = false;
    bool mGeneratorRadar = false;
    bool mJammed = false;
    int32_t mAutoMode = 0;
    ClientBuildingInfo* mCurrentBuilding = nullptr;
    std::string mRangeText = "200m";
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<RadarBlip> mBlips;

    // The page's widgets (not owned).
    UIWidget* mMapPage = nullptr;
    UIOverheadMap* mMapWidget = nullptr;
    UIPoint mFovSize;
    uint32_t mFinderColour = kDefaultFinderColour;
    std::array<std::unique_ptr<UIOverlayImage>, kBlipPool> mPool;
    // The squad ring's clock: its two start times and the pulse's wrap.
    uint32_t mRingFlashStart = 0;
    uint32_t mRingPulseStart = 0;
    bool mRingWrapped = false;
    RadarRingLook mRing;
};
