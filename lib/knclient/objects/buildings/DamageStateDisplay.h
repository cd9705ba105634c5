#pragma once
#include <array>
#include <cstdint>

#include "knclient/game/objects/ClientGameObject.h"

// Shows a damaged map object's damage on its building mesh: up to four
// "damage<n>" keys (n a random 1..10) faded in on its map mesh state as its
// health falls and removed again on repair, and the bullet and glass decals
// on it faded while it takes no further damage.  The owner makes it on a
// health notice and drives it from its timed event; it holds no engine
// resources of its own.  (Also known by the HUD code as DamageMarkTracker.)
class DamageStateDisplay : public DamageTracker {
public:
    static constexpr int32_t kMaxKeys = 4;
    static constexpr int32_t kDraws = 100;

    explicit DamageStateDisplay(ClientGameObject* owner);

    // Whether the display still wants updates.
    bool Update(float dt);
    bool Advance(float seconds) override { return Update(seconds); }
    void FadeDecals(float rate);
    void SetDamageLevel(int32_t level);

    // The level of a health against its maximum, 0..4.
    static int32_t LevelOf(float health, float maxHealth);

    int32_t GetKeyCount() const { return mKeyCount; }
    const std::array<int32_t, kMaxKeys>& GetKeys() const { return mKeys; }

private:
    ClientGameObject* mOwner;
    float mLastHealth;
    int32_t mKeyCount = 0;
    std::array<int32_t, kMaxKeys> mKeys{};
};

using DamageMarkTracker = DamageStateDisplay;
