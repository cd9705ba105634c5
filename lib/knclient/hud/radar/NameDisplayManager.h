#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "knclient/game/links/SessionManager.h"
#include "knclient/hud/radar/NameTagSource.h"
#include "knclient/hud/radar/WorldCanvas.h"
#include "knclient/hud/radar/ZoneMarkerList.h"
#include "ui/UIRef.h"
#include "ui/UITypes.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

class UIImageStyle;
class UITextStyle;

// What floats over the 3-D world each frame: the names of nearby players
// (outfit or squad-search lines, support icons, health bars, the link-dead
// mark), the passengers above vehicles, the aim points of ballistic vehicle
// weapons and the labels of the zone's markers.  The session owns it in its
// name-display slot: the frame ticks the blink, the draw after the world
// pass draws the tags.
class NameDisplayManager : public SessionNameDisplay {
public:
    // The icon styles, in the order of the support flag bits; the last is
    // the reticule's.
    enum Icon : size_t {
        kIconMedical,
        kIconHack,
        kIconArmorRepair,
        kIconEquipmentRepair,
        kIconAce,
        kIconUplinkDevice,
        kIconReticule,
        kIconCount,
    };
    // What one drawn tag was, kept for the frame (the probe and tests read
    // it back).
    struct DrawnTag {
        enum class Kind { kName, kPassenger, kMarker, kReticule };
        Kind kind = Kind::kName;
        std::u16string text;
        Vector3d position;
        UIColor colour;
        float opacity = 1.0f;
        bool bars = false;
        float barOpacity = 0.0f;
        float health = 0.0f;
        bool hasSecond = false;
        float second = 0.0f;
        int32_t icon = -1;
        bool nearCentre = false;
    };

    static constexpr float kBlinkSeconds = 0.15f;
    // The canvas moves this much higher for the bars, and each passenger
    // this much below the one before.
    static constexpr float kBarLift = 0.105f;
    static constexpr float kPassengerStep = 0.15f;

    // Markers are kept in the folder (the working folder in the program).
    NameDisplayManager(std::unique_ptr<NameTagSource> source, engine3d::Engine3d* engine,
                       std::string markerFolder = ".");
    ~NameDisplayManager() override;

    // Makes the text, the image and the canvas; looks up the font, the icon
    // styles and the shadowsight range.  Missing styles are looked up again
    // when drawing, as the UI may load after the session starts.
    [[nodiscard]] bool Start() override;
    // The blink and the zone check.
    void Update(float dt) override;
    void Reset() override;
    void Draw(GameObject& avatar, int32_t mode) override;
    void ResetZoneState() override;
    void ClearReticules() override;
    // The point one second along the flatter launch velocity that reaches
    // target from start; nothing when there is none.
    void AddReticule(const Vector3d& start, const Vector3d& target, float speed,
                     float gravity) override;

    // The zone markers of the current zone; changes are saved at once.
    ZoneMarkerList& GetZoneMarkers() { return mZoneMarkers; }
    bool AddZoneMarker(float x, float y, float z, uint32_t colour, const std::u16string& label);
    bool RemoveZoneMarker(const std::u16string& label);
    // Nearest to the player avatar, the origin without one.
    bool RemoveNearestZoneMarker(const GameObject* avatar);
    bool RemoveAllZoneMarkers();

    const std::vector<Vector3d>& GetReticules() const { return mReticules; }
    bool HasReticules() const { return mHasReticules; }
    bool GetBlinkPhase() const { return mBlinkPhase; }
    bool IsTrainingZone() const { return mTrainingZone; }
    const std::vector<DrawnTag>& GetDrawnTags() const { return mDrawn; }
    WorldCanvas* GetCanvas() const { return mCanvas.Get(); }
    void SetShadowsightRange(float range) { mShadowsightRangeSq = range * range; }

    // The name's colour: platoon squad, own squad, owned equipment, then
    // friend or enemy (passenger forms for occupants).
    static UIColor PickColour(bool friendly, int32_t platoonSquad, bool inPlayerSquad,
                              bool ownedByPlayer, bool passenger);

private:
    void FindStyles();
    void DrawReticules();
    void DrawObjectTags(GameObject& avatar);
    void DrawOneTag(GameObject& avatar, const NameTagFacts& facts);
    void DrawPassengers(const NameTagFacts& facts);
    void DrawZoneMarkers();
    // The zone's markers are loaded when the game's zone is not theirs.
    void CheckZone();
    void RenderText(const std::u16string& text, const UIColor& colour, float opacity);
    void RenderIcon(UIImageStyle* style, const UIColor& colour, float above);

    std::unique_ptr<NameTagSource> mSourceOwned;
    NameTagSource& mSource;
    engine3d::Engine3d* mEngine = nullptr;
    ZoneMarkerList mZoneMarkers;
    std::vector<GameObject*> mNearby;
    UIRef<UIText> mNameText;
    UITextStyle* mFont = nullptr;
    UIRef<WorldCanvas> mCanvas;
    UIRef<UIImage> mIconImage;
    UIImageStyle* mIcons[kIconCount] = {};
    float mShadowsightRangeSq = 0.0f;
    bool mTrainingZone = false;
    bool mNeedsZoneCheck = true;
    bool mBlinkPhase = true;
    float mBlinkTime = 0.0f;
    std::vector<Vector3d> mReticules;
    bool mHasReticules = false;
    std::vector<DrawnTag> mDrawn;
    int32_t mDrawMode = 0;
};
