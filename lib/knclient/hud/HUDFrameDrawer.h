#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "knclient/hud/status/GunnerVisor.h"
#include "knclient/ui/KorvaneUIFrameDrawer.h"

class CameraManager;
class GameObject;
class HUDCrosshair;
class KorvaneUI;
class UIPage;
class Weapon;

namespace engine3d {
class Engine3d;
}

// What the frame draws of the HUD: the crosshairs by name, as the HUD
// keeps them (made on first request, hidden together, and the unarmed
// crosshair of an empty hand), and the HUD's gunner visor.
class HUDCrosshairSource {
public:
    virtual ~HUDCrosshairSource() = default;
    // Null when no crosshair can be made.
    virtual HUDCrosshair* GetCrosshair(const std::string& name) = 0;
    virtual void HideCrosshairs() = 0;
    virtual void ShowUnarmedCrosshair(bool shown) = 0;
    // The view's zoomed field of view (radians) for every crosshair.
    virtual void SetCrosshairFieldOfView(float radians) = 0;
    // The visor over the HUD page; null before the page is attached.
    virtual GunnerVisor* GetGunnerVisor() = 0;
};

// A least HUD side over the HUD page, for a frame without the HUD module
// (tools and benches): each name's crosshair class and page by
// MakeHUDCrosshair, and a visor of its own over the page.
class HUDCrosshairCache final : public HUDCrosshairSource {
public:
    explicit HUDCrosshairCache(UIPage* hudPage = nullptr);
    ~HUDCrosshairCache() override;
    void SetPage(UIPage* hudPage);
    HUDCrosshair* GetCrosshair(const std::string& name) override;
    void HideCrosshairs() override;
    void ShowUnarmedCrosshair(bool shown) override;
    void SetCrosshairFieldOfView(float radians) override;
    GunnerVisor* GetGunnerVisor() override { return mVisor.get(); }
    size_t GetCount() const { return mCrosshairs.size(); }

private:
    UIPage* mPage = nullptr;
    float mFieldOfView = 1.0f;
    std::map<std::string, std::unique_ptr<HUDCrosshair>> mCrosshairs;
    std::unique_ptr<GunnerVisor> mVisor;
};

// What the frame reads of the player's client avatar and its weapons; the
// client avatar family answers it.  The defaults are what the shared
// objects and the game session tell without it.
class HUDFramePlayer : public GunnerVisorAvatar {
public:
    float GetZoom(GameObject& avatar) override;
    // The avatar's held weapon (the shared object's hand).
    Weapon* GetHeldWeapon(GameObject& avatar) override;
    Weapon* GetSeatWeapon(GameObject& avatar) override;
    bool IsVisorSeat(GameObject& avatar) override;
    bool HasRangeMarks(Weapon& weapon) override;
    // The game's inspected object.
    GameObject* GetCurrentTarget() override;

    virtual bool IsSteeringGuidedMissile(GameObject& avatar);
    // The name the weapon's record gives its crosshair.
    virtual std::string GetCrosshairName(Weapon& weapon);
    // How near a hit may be before the crosshair hides.
    virtual float GetTolerance(Weapon& weapon);
    // Where the muzzle ray starts and where it points (angles 16384 a turn).
    virtual bool GetMuzzleRay(Weapon& weapon, Vector3d& start, std::array<int32_t, 3>& angles);
    // The held item's target point while its behaviour is active and the
    // client object's two hiding bits are clear.
    virtual bool GetAimLineTarget(GameObject& avatar, Vector3d& target);
    // The weapons mounted at the avatar's seat, each with the mount's yaw
    // and pitch relative to the vehicle (16384 a turn); empty on foot.
    struct Mount {
        Weapon* weapon = nullptr;
        GameObject* vehicle = nullptr;
        int32_t yaw = 0;
        int32_t pitch = 0;
        bool active = false;
    };
    virtual void GetSeatMounts(GameObject& avatar, std::vector<Mount>& out);
};

// The world part of the frame's draw, above the UI module: the camera, the
// world and what the game draws into it, then the guided-missile overlay or
// the crosshairs at their aim points, the aim line and the HUD's gunner
// visor (both reached through the crosshair source).
class HUDFrameDrawer final : public KorvaneUIFrameDrawer {
public:
    static constexpr uint32_t kOverlayColour = 0xC8000A0Au;
    static constexpr float kOverlayDepth = 0.1f;
    static constexpr float kOverlayCornerSeconds = 0.01f;
    static constexpr float kGuidedFieldOfView = 1.8f;
    static constexpr float kMaxWeaponRay = 300.0f;
    static constexpr float kAimLineLength = 2048.0f;
    static constexpr float kDegreesPerUnit = 0.02197265625f;
    // Timers of the UI's drawing.
    static constexpr int32_t kTimerWorldFlush = 48;
    static constexpr int32_t kTimerUIRender = 29;
    static constexpr int32_t kTimerFinalFlush = 49;
    // The render states around the UI and around the overlay.
    static constexpr uint32_t kUIEnable = 0x84;
    static constexpr uint32_t kUIDisable = 0x414B;
    static constexpr uint32_t kOverlayEnable = 0x80;
    static constexpr uint32_t kOverlayDisable = 0x300;

    explicit HUDFrameDrawer(KorvaneUI& ui);
    ~HUDFrameDrawer() override;

    // The HUD page, for a frame without the HUD module: the drawer's own
    // crosshairs and visor cover it (its size is the screen).
    void AttachPage(UIPage* hudPage);
    // Rebuilds the own visor after the screen changed size (the HUD module
    // rebuilds its own in its layout).
    void UpdateLayout();
    void SetPlayer(HUDFramePlayer* player);
    // The HUD module's crosshairs and visor; null: the drawer's own.
    void SetCrosshairSource(HUDCrosshairSource* source) { mSource = source; }
    // The engine to draw on; the process's when none is given.
    void SetEngine(engine3d::Engine3d* engine);
    // The visor the frame draws; null before a HUD page is known.
    GunnerVisor* GetVisor();

    // KorvaneUIFrameDrawer.
    void SetFrameTime(float dt) override;
    void PrepareView(WorldPass& pass) override;
    void StopRenderTime() override;
    void DrawWorld(float dt, WorldPass& pass) override;
    bool IsScreenshotWithoutUI() const override;
    bool MustPlayerAct() const override;
    void BeginUI(bool worldDrawn) override;
    void EndUI() override;
    void StartUITimer() override;
    void StopUITimer() override;

    // The world and what the game draws into it; true when the loading page
    // is needed.
    bool RenderWorld(float dt, bool overheadMap);
    void DrawGuidedMissileOverlay(float dt);
    void UpdateCrosshairs(GameObject& player);
    void DrawAimLine(const Vector3d& target);

    // A mount angle in degrees, wrapped into -180..180.
    static float MountAngleDegrees(int32_t units);
    // The length of a weapon's ray: its range, 300 when unset, at most 300.
    static float WeaponRayLength(float range);
    // Where the aim line ends on a screen of that centre; false when the
    // target gives no direction (it projects onto the centre from behind).
    static bool AimLineEnd(float centreX, float centreY, float x, float y, bool inFront,
                           float& endX, float& endY);
    int32_t GetOverlayCorner() const { return mOverlayCorner; }

private:
    engine3d::Engine3d* Engine() const;
    CameraManager* Camera() const;
    // The engine's projection angle (1 radian without an engine).
    float BaseFieldOfView() const;
    HUDFramePlayer& Player() const;
    HUDCrosshairSource* Source();
    // Places one weapon's crosshair at its aim point (hidden without one).
    void UpdateCrosshair(Weapon& weapon, const HUDFramePlayer::Mount* mount, bool thirdPerson);
    bool ProjectToScreen(const Vector3d& point, float& x, float& y, bool& inFront) const;
    void FlushQueues();

    KorvaneUI& mUI;
    engine3d::Engine3d* mEngine = nullptr;
    HUDFramePlayer* mPlayer = nullptr;
    std::unique_ptr<HUDFramePlayer> mDefaultPlayer;
    HUDCrosshairSource* mSource = nullptr;
    std::unique_ptr<HUDCrosshairCache> mOwnCrosshairs;
    UIPage* mPage = nullptr;
    float mOverlayTime = 0.0f;
    int32_t mOverlayCorner = 0;
    bool mStatePushed = false;
    // The render core's state flag while the interface draws.
    uint32_t mSavedStateFlag = 0;
    bool mStateFlagSaved = false;
};
