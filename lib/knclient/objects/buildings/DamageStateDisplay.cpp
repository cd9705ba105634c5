/*
 * Turns an object's health into a number of damage keys and fades its decals while the health
 * holds or rises. Each Update gets a level from LevelOf, has SetDamageLevel add or remove keys to
 * match, and compares the health with that of the update before. The first mKeyCount entries of
 * mKeys are the keys in use, so the count is both the current level and the height of a stack.
 */
#include "knclient/objects/buildings/DamageStateDisplay.h"

#include <algorithm>
#include <cstdio>

#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "knobjects/shared/registry/GameObject.h"

namespace {

// The keys live on the map's part that shows the owner (the map loader's
// link); an owner without one shows no damage.
engine3d::E3DHandle MeshStateOf(const ClientGameObject& owner) {
    return owner.GetMapMeshState();
}

StringRef KeyName(int32_t number) {
    char text[16];
    std::snprintf(text, sizeof(text), "damage%d", static_cast<int>(number));
    return InternName(text);
}

}  // namespace

DamageStateDisplay::DamageStateDisplay(ClientGameObject* owner)
    : mOwner(owner), mLastHealth(owner->GetGameObject()->GetHealth()) {}

int32_t DamageStateDisplay::LevelOf(float health, float maxHealth) {
    // This also keeps zero health with a zero maximum away from the division.
    if (maxHealth <= health) {
        return 0;
    }
    // Rounds the lost share to the nearest quarter: 70 of 100 gives 0.3 * 4 + 0.5 = 1.7, level 1,
    // and 10 of 100 gives 4.1, level 4. A loss below one eighth shows nothing, and the clamp holds
    // negative health at 4.
    const auto level = static_cast<int32_t>((maxHealth - health) / maxHealth * 4.0f + 0.5f);
    return std::clamp(level, 0, kMaxKeys);
}

bool DamageStateDisplay::Update(float dt) {
    const GameObject* object = mOwner->GetGameObject();
    const float health = object->GetHealth();
    const float maxHealth = object->GetMaxHealth();
    if (maxHealth <= health) {
        FadeDecals(100.0f);
        SetDamageLevel(0);
        return false;
    }
    SetDamageLevel(LevelOf(health, maxHealth));
    // Unchanged health counts as no further damage. The comparison needs the previous value, so
    // mLastHealth is stored only afterwards.
    if (health >= mLastHealth) {
        FadeDecals(dt * 5.0f);
    }
    mLastHealth = health;
    return true;
}

void DamageStateDisplay::FadeDecals(float rate) {
    engine3d::Engine3d* engine = mOwner->Engine();
    if (engine == nullptr) {
        return;
    }
    const engine3d::E3DHandle mesh = mOwner->GetMeshSequence(0);
    if (!mesh.IsNull() && MeshStateOf(*mOwner).IsNull()) {
        (void)engine->FadeOutDecals(mesh, rate);
        return;
    }
    // Objects shown by the map's mesh carry no decals of their own: the
    // bullet and glass marks within their sphere pack fade instead.
    const engine3d::E3DHandle pack = mOwner->GetSpherePack();
    if (pack.IsNull()) {
        return;
    }
    static const StringRef kBulletDecal = InternName("decal_terminalbullet");
    static const StringRef kGlassDecal = InternName("decal_glassbreaka");
    Vector3d centre;
    const float radius = engine->GetSpherePackPosition(pack, centre);
    (void)engine3d::aliases::FadeDecalsInSphere(*engine, kBulletDecal, kGlassDecal, centre, radius,
                                                rate);
}

// The level must lie in 0..kMaxKeys, as LevelOf ensures, because mKeys is indexed without a check.
void DamageStateDisplay::SetDamageLevel(int32_t level) {
    if (level == mKeyCount) {
        return;
    }
    const engine3d::E3DHandle state = MeshStateOf(*mOwner);
    if (state.IsNull()) {
        mKeyCount = level;
        return;
    }
    engine3d::Engine3d* engine = mOwner->Engine();
    while (level > mKeyCount) {
        int32_t number = 0;
        // Draws until the number is not among those in use. At most three of ten are taken, so a
        // repeat is rare; after 100 failures the last draw is kept, which bounds the loop.
        for (int32_t draw = 0; draw < kDraws; ++draw) {
            number = CRandom::Global().Next() % 10 + 1;
            const auto shown = mKeys.begin() + mKeyCount;
            if (std::find(mKeys.begin(), shown, number) == shown) {
                break;
            }
        }
        mKeys[static_cast<size_t>(mKeyCount++)] = number;
        if (engine != nullptr) {
            (void)engine->FadeInKey(state, KeyName(number), 0.1f, 9);
        }
    }
    // Repairs take back the keys added last first.
    for (int32_t index = level; index < mKeyCount; ++index) {
        if (engine != nullptr) {
            (void)engine->FadeOutKey(state, KeyName(mKeys[static_cast<size_t>(index)]), 0.1f, 9);
        }
    }
    // Going from 3 to 1 fades out entries 1 and 2 and keeps entry 0; lowering the count is what
    // frees them.
    mKeyCount = level;
}
