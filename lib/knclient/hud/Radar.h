#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/hud/RadarRules.h"
#include "knclient/ui/HUDWindow.h"

class GameObject;
class GameObjectManager;
class IniFile;

// The radar's user options ("game radar indoor", "courtyard", "outdoor"
// and "rotate").
struct RadarOptions {
    float indoorRange = 50.0f;
    float courtyardRange = 100.0f;
    float outdoorRange = 200.0f;
    bool rotate = false;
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
};

// The small round window of the player's surroundings: range steps of 50,
// 100 and 200 m, blips by the stealth rules, the alert that drives the
// music's threat, and the squad ring.  Its range and ring live in the
// user's layout file.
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

    Radar() = default;

    void SetFieldOfView(float radians) { mFieldOfView = radians; }
    float GetFieldOfView() const { return mFieldOfView; }

    bool AttachWidget(UIWidget* widget) override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;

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
    void SetSquadRing(bool on);
    bool IsSquadRingShown() const { return mShowSquadRing; }

    // The frame's work over the objects around the player: the range
    // animation, then the blips unless the radar is jammed or the player's
    // status blinds it.  False without a player.
    bool Update(GameObjectManager* objects, float dt);
    // The blip pass over the facts of this frame (what Update does after it
    // read the objects).  `blinded`: the player's status 0x800; `jammed`: a
    // viral facility; neither lets a blip through.
    void PlaceBlips(const std::vector<RadarObjectFacts>& objects, const RadarCoverage& coverage,
                    const std::vector<RadarSensorShield>& shields, bool blinded, bool jammed,
                    bool playerCarriesBall);

    bool GetRadarAlert() const { return mRadarAlert; }
    const std::vector<RadarBlip>& GetBlips() const { return mBlips; }
    int32_t GetRangeIndex() const { return mRangeIndex; }
    float GetRange() const { return mRange; }
    float GetTargetRange() const { return mTargetRange; }
    float GetCullRadius() const { return mCullRadius; }
    float GetCullRadiusSquared() const { return mCullRadiusSq; }
    const RadarOptions& GetRanges() const { return mRanges; }
    const std::string& GetRangeText() const { return mRangeText; }

private:
    void SetStep(int32_t index, uint32_t code);
    // The blip's key; empty for classes without one.
    static std::string BlipKey(const RadarObjectFacts& object);
    static RadarObjectFacts Describe(const GameObject& object);

    GameObjectManager* mObjects = nullptr;
    float mFieldOfView = 0.0f;
    int32_t mRangeIndex = 2;
    float mRange = 200.0f;
    float mTargetRange = 200.0f;
    float mCullRadius = kMaxCullRadius;
    float mCullRadiusSq = kMaxCullRadius * kMaxCullRadius;
    RadarOptions mRanges;
    bool mShowSquadRing = true;
    bool mRadarAlert = false;
    std::string mRangeText = "200m";
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<RadarBlip> mBlips;
};
