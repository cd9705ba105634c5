#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game_engine/EngineHandle.h"

class GameObject;
class UIWidget;
class Weapon;

namespace engine3d {
class Engine3d;
}

// What the visor reads of the player's client avatar and the game's
// targeting; the client avatar family answers it.
class GunnerVisorAvatar {
public:
    virtual ~GunnerVisorAvatar() = default;
    // The avatar's current zoom factor (1.0 unzoomed).
    virtual float GetZoom(GameObject& avatar) = 0;
    virtual Weapon* GetHeldWeapon(GameObject& avatar) = 0;
    // The active weapon of the seat the avatar sits in (null on foot).
    virtual Weapon* GetSeatWeapon(GameObject& avatar) = 0;
    // The avatar's mount point in its vehicle exists and its definition
    // flags hold 0x100 (a seat with a visor picture).
    virtual bool IsVisorSeat(GameObject& avatar) = 0;
    // Flag bit 0 of the weapon's current fire mode (a range finder).
    virtual bool HasRangeMarks(Weapon& weapon) = 0;
    // The targeting's current target, null when none or when the
    // targeting flags exclude it.
    virtual GameObject* GetCurrentTarget() = 0;
};

// The full-screen sight overlays of the first-person view, drawn through
// the engine facade after the world and before the UI: the dark scope mask
// while zoomed, the visor picture of seats that ask for it, and the range
// marks along the scope's axes, coloured by what the player aims at.  The
// geometry is computed once per screen size.
class GunnerVisor {
public:
    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };
    // One quad as drawn: four corners in loop order, their colours (ARGB)
    // and texture coordinates.
    struct Quad {
        std::array<Point, 4> corners{};
        std::array<uint32_t, 4> colours{};
        std::array<Point, 4> uv{};
    };
    // Who the player aims at: none, an enemy avatar or vehicle, a friendly one.
    enum Relation : int32_t { kNoRelation = -1, kEnemy = 0, kFriendly = 1 };

    static constexpr uint32_t kOpaqueBlack = 0xff000000u;
    static constexpr uint32_t kTransparentBlack = 0;
    static constexpr uint32_t kMarkBlack = 0xaf000000u;
    static constexpr uint32_t kMarkRed = 0xafff0000u;
    static constexpr uint32_t kMarkGreen = 0xaf00ff00u;
    static constexpr uint32_t kWhite = 0xffffffffu;
    static constexpr int32_t kAngleSteps = 12;
    static constexpr int32_t kMarkCount = 15;
    static constexpr float kDepth = 0.1f;
    // The implant whose use shows the range marks.
    static constexpr int32_t kRangeImplant = 6;

    // The page's width and height are the screen size (not owned).
    explicit GunnerVisor(const UIWidget* page);
    GunnerVisor(const GunnerVisor&) = delete;
    GunnerVisor& operator=(const GunnerVisor&) = delete;

    void SetAvatarSource(GunnerVisorAvatar* source) { mSource = source; }
    // The engine to draw on; the process's engine when none is given.
    void SetEngine(engine3d::Engine3d* engine) { mEngine = engine; }

    // Computes the geometry from the page's size; a page of zero width or
    // height builds nothing (and draws nothing).
    void BuildGeometry();
    void Rebuild() { BuildGeometry(); }
    // The frame's entry: nothing without an avatar or in third person.
    void Draw(GameObject* avatar, bool thirdPerson);

    // Who the target is to the avatar within the weapon's range.
    Relation GetTargetRelation(GameObject& avatar, const Weapon* weapon) const;
    // The quads of each overlay as they would be drawn now.
    std::vector<Quad> MakeScopeMaskQuads() const;
    std::vector<Quad> MakeVisorFrameQuads() const;
    Quad MakeVisorWindowQuad() const;
    std::vector<Quad> MakeRangeMarkQuads(float zoom, Relation relation) const;

    void DrawScopeMask();
    void DrawSponsonVisor();
    void DrawRangeMarks(float zoom, Relation relation);

    float GetScale() const { return mScale; }
    float GetScopeRadius() const { return mRadius; }
    float GetBandWidth() const { return mBand; }
    float GetLongTick() const { return mLongTick; }
    float GetShortTick() const { return mShortTick; }
    float GetTickBase() const { return mTickBase; }
    float GetVisorWidth() const { return mVisorWidth; }
    float GetVisorHeight() const { return mVisorHeight; }
    Point GetCenter() const { return mCenter; }
    bool HasGeometry() const { return mBuilt; }
    const std::vector<Point>& GetMaskPoints() const { return mMask; }
    const std::vector<Point>& GetFramePoints() const { return mFrame; }

private:
    engine3d::Engine3d* Engine() const;
    void LocateMaterials();
    void Submit(engine3d::E3DHandle material, const std::vector<Quad>& quads);
    void BeginOverlay();
    void EndOverlay();

    const UIWidget* mPage;
    GunnerVisorAvatar* mSource = nullptr;
    engine3d::Engine3d* mEngine = nullptr;
    engine3d::E3DHandle mNullMaterial{};
    engine3d::E3DHandle mVisorMaterial{};
    bool mMaterialsLocated = false;
    bool mBuilt = false;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mScale = 1.0f;
    float mRadius = 340.0f;
    float mBand = 40.0f;
    float mLongTick = 10.0f;
    float mShortTick = 4.0f;
    float mTickBase = 17.0f;
    float mCenterOffset = 1.5f;
    float mVisorWidth = 800.0f;
    float mVisorHeight = 450.0f;
    Point mCenter;
    // Per angle step and quadrant: band inner a0, band inner a1, radius a0,
    // radius a1, then the outer edge at a0 and a1 (clamped to the screen).
    std::vector<Point> mMask;
    std::vector<Point> mFrame;
};
