#pragma once
#include <cstdint>
#include <vector>

class GameClock;
class UIEllipse;
class UIPage;

// One arc of the damage direction indicator.
struct DamageArc {
    int32_t mDirection = 0;  // the hit's angle, 16,384 units a turn
    uint32_t mTime = 0;      // game-clock ms of its creation or re-use
    float mAmount = 0.0f;    // accumulated, never negative
    bool mNegative = false;
    uint16_t mSource = 0;
    UIEllipse* mEllipse = nullptr;  // a child of the page, which owns it
};

// Coloured arcs on a ring around the screen's centre, turned towards where
// each hit came from relative to the player's facing; an arc widens with
// the damage and fades and grows over two seconds.  Quick hits from one
// source and side merge into one arc.  No HUD window: it adds its arcs to
// the HUD page.
class HUDDamage {
public:
    // At most this many arcs at once; a new hit beyond re-uses the oldest.
    static constexpr size_t kMaxArcs = 11;
    // An arc lives this long after its creation or re-use.
    static constexpr uint32_t kLifetime = 2000;

    // The arcs age by the clock the HUD hands on.
    HUDDamage(UIPage* page, const GameClock& clock);
    virtual ~HUDDamage();
    HUDDamage(const HUDDamage&) = delete;
    HUDDamage& operator=(const HUDDamage&) = delete;

    // One hit: `direction` is the angle from the source to the player; a
    // hint warns without real damage.
    void AddHit(uint16_t source, int32_t direction, float amount, bool hint);
    // Once a frame: fades, turns and removes the arcs; nothing while there
    // is no player object.  Allocates nothing.
    void Update();

    // Takes every arc off the page (the page is let go).
    void Clear();

    UIPage* GetPage() const { return mPage; }
    const std::vector<DamageArc>& GetArcs() const { return mArcs; }

private:
    void Configure(DamageArc& arc, uint32_t now, int32_t facing);
    // False once the arc is older than its lifetime.
    bool Refresh(DamageArc& arc, uint32_t now, int32_t facing);

    UIPage* mPage;
    const GameClock& mClock;
    std::vector<DamageArc> mArcs;
};
