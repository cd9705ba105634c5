#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/ClockObserver.h"
#include "ui/UITypes.h"

class UIBaseObject;
class UIPage;
class UIWidget;
class Weapon;

// What a crosshair asks of the client weapon beyond the shared one: whether
// the current fire mode lobs its shots, and then the elevation it lobs at
// (16384 units a turn).  Without it every weapon aims by its cone of fire.
class HUDCrosshairWeapons {
public:
    virtual ~HUDCrosshairWeapons() = default;
    virtual bool GetLobAngle(Weapon& weapon, int32_t& units) const = 0;
};

// The aim point of the held weapon and its cone of fire: a reticle and up
// to twenty pieces of one HUD page, set around the aim point at a distance
// that grows with the cone, the screen height and the zoom.  Not a window:
// it moves, shows, hides and colours the page it is bound to.  The five
// special crosshairs below lay the same pieces out differently.
class HUDCrosshair : public ClockObserver {
public:
    // The pieces, in their lookup order.
    enum Piece : int32_t {
        kCOF,
        kTopLeft,
        kTop,
        kTopRight,
        kLeft,
        kFadeTopLeft,
        kFadeTop,
        kFadeTopRight,
        kFadeLeft,
        kReticle,
        kReticleLeft,
        kReticleRight,
        kRight,
        kBottomLeft,
        kBottom,
        kBottomRight,
        kFadeRight,
        kFadeBottomLeft,
        kFadeBottom,
        kFadeBottomRight,
        kPieceCount
    };
    static const char* const kPieceNames[kPieceCount];

    static constexpr float kMinimumRadius = 3.33f;
    static constexpr int32_t kMinimumCornerDistance = 30;
    static constexpr float kDiscThickness = 3.0f;
    static constexpr float kHitOpacity = 0.35f;
    // The clock observers' category of the crosshairs.
    static constexpr int32_t kClockCategory = 7;

    HUDCrosshair();
    ~HUDCrosshair() override;

    // ClockObserver: keeps the frame time.
    void OnClock(GameClock* clock) override;

    // Binds to the page (null only forgets it): finds the pieces, centres
    // the reticle, moves the page to its centred place, reads the page's
    // four colours and ticks with the client objects' clock.
    virtual void AttachPage(UIPage* page);
    virtual bool IsAttached() const { return mPage != nullptr; }
    virtual void DetachPage();
    // The out-of-ammunition flag: rounds == 0.
    virtual void SetAmmoCount(int32_t rounds);
    // The cone of the weapon's current fire mode (the aim angles do not
    // change the crosshair) and the page moved by the aim point's offset
    // from the screen centre.
    virtual void UpdateConeOfFire(Weapon* weapon, float aimYawDegrees, float aimPitchDegrees,
                                  float offsetX, float offsetY);
    // The same for a cone given in degrees.
    void SetConeOfFire(float degrees, float offsetX, float offsetY);
    // Every piece that exists takes the colour.
    virtual void SetColor(const UIColor& color);
    virtual void Layout();

    void Show();
    void Hide();
    // The page's centred place again (the screen changed size).
    void Recenter();
    void Centre() { Recenter(); }
    // Radians; zero or less keeps the previous one (it is divided by).
    void SetFieldOfView(float radians);
    void SetDeployAllowed(bool allowed) { mDeployAllowed = allowed; }
    void SetHitColor(const UIColor& color);
    void ClearHitColor();
    void SetActive(bool active) { mActive = active; }
    void SetWeapons(const HUDCrosshairWeapons* weapons) { mWeapons = weapons; }

    UIPage* GetPage() const { return mPage; }
    const std::string& GetName() const { return mName; }
    UIWidget* GetPiece(Piece piece) const { return mPieces[piece]; }
    UIPoint GetCenter() const { return mCenter; }
    UIPoint GetBasePosition() const { return mBase; }
    float GetFieldOfView() const { return mFieldOfView; }
    float GetConeRadius() const { return mConeRadius; }
    int32_t GetCornerDistance() const { return mCornerDistance; }
    bool IsOutOfAmmo() const { return mOutOfAmmo; }
    bool IsDeployAllowed() const { return mDeployAllowed; }
    bool IsHitColorActive() const { return mHitColorActive; }
    bool IsActive() const { return mActive; }
    const UIColor& GetHitColor() const { return mHitColor; }
    const UIColor& GetDefaultColor() const { return mDefaultColor; }
    const UIColor& GetEnemyColor() const { return mEnemyColor; }
    const UIColor& GetFriendlyColor() const { return mFriendlyColor; }
    const UIColor& GetRangeColor() const { return mRangeColor; }
    float GetFrameTime() const { return mFrameTime; }

    // The screen size: the topmost widget above the page.
    int32_t GetScreenHeight() const;

protected:
    // Resizes the widget to a square of that side and centres it on the point.
    static void CenterSquare(UIWidget* widget, float side, UIPoint point);
    void HideAllPieces();
    // The reticle as a square of side 3d on the centre copy.
    void LayoutBombSight();
    void ShowPieceAt(Piece piece, int32_t x, int32_t y);
    UIPoint GetCenterCopy() const { return mCenterCopy; }

private:
    UIPoint ComputeBasePosition() const;

    std::string mName;
    UIPage* mPage = nullptr;
    UIBaseObject* mRoot = nullptr;
    std::array<UIWidget*, kPieceCount> mPieces{};
    UIColor mDefaultColor = UIColor::White;
    UIColor mEnemyColor = UIColor::Red;
    UIColor mFriendlyColor = UIColor::Green;
    UIColor mRangeColor = UIColor::Yellow;
    UIColor mHitColor = UIColor::White;
    bool mHitColorActive = false;
    UIPoint mCenter;
    UIPoint mBase;
    float mFieldOfView = 1.0f;
    float mInverseFieldOfView = 1.0f;
    bool mOutOfAmmo = true;
    bool mDeployAllowed = false;
    bool mActive = false;
    float mConeRadius = 0.0f;
    float mAimOffsetX = 0.0f;
    float mAimOffsetY = 0.0f;
    int32_t mCornerDistance = 0;
    UIPoint mCenterCopy;
    float mFrameTime = 0.0f;
    const HUDCrosshairWeapons* mWeapons = nullptr;
};

// The rifle's crosshair: the base layout.
class HUDRifleCrosshair : public HUDCrosshair {};

// The engineering tool's: a 19 x 19 disc, green while placing is allowed.
class HUDAceCrosshair : public HUDCrosshair {
public:
    void Layout() override;
};

// A small dot.
class HUDREKCrosshair : public HUDRifleCrosshair {
public:
    void Layout() override;
};

// Three pieces: top and the two lower corners, at any distance.
class HUDPistolZureCrosshair : public HUDRifleCrosshair {
public:
    void Layout() override;
};

// The bomb sights: the reticle grows with the cone.
class HUDSingleBombCrosshair : public HUDRifleCrosshair {
public:
    void Layout() override { LayoutBombSight(); }
};

class HUDClusterBombCrosshair : public HUDRifleCrosshair {
public:
    void Layout() override { LayoutBombSight(); }
};

// The crosshair class a crosshair name asks for and the page it binds to
// under the HUD page; any name not special gives the plain crosshair on
// "DefaultCrosshair".
struct HUDCrosshairKind {
    std::unique_ptr<HUDCrosshair> crosshair;
    const char* page = nullptr;
};
HUDCrosshairKind MakeHUDCrosshair(const std::string& name);
