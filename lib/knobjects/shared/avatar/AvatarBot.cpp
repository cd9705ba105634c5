/*
 * Clears the scratch values of a bot, draws its weapon and armour type names from its record, and
 * starts or stops the weapon it holds. Both draws share one helper that gathers candidates from a
 * plain key and its numbered forms.
 */
#include "knobjects/shared/avatar/AvatarBot.h"

#include <cstdio>
#include <vector>

#include "core/math/CRandom.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

void AvatarBot::ResetAi() {
    mAiCounter = 0;
    EulerToQuaternionXYZ(0, 0, 0, mAiRotation);
    mAiVector = {0.0f, 0.0f, 0.0f};
}

StringRef AvatarBot::PickFromKeys(const char* key) const {
    std::vector<StringRef> values;
    StringRef value;
    if (LookupProperty(InternName(key), value)) {
        values.push_back(value);
    }
    for (int32_t n = 0; n < kNumberedPickKeys; ++n) {
        char numbered[64];
        // For "bot_weapon" and n = 0 this builds "bot_weapon0".
        std::snprintf(numbered, sizeof(numbered), "%s%d", key, static_cast<int>(n));
        if (LookupProperty(InternName(numbered), value)) {
            values.push_back(value);
        }
    }
    if (values.empty()) {
        return InternName("null");
    }
    // The empty case has returned by now, so the modulo has no zero divisor. With three values a
    // draw of 7 gives index 1.
    const auto pick = static_cast<size_t>(CRandom::Global().Next()) % values.size();
    return values[pick];
}

StringRef AvatarBot::PickBotWeapon() const {
    return PickFromKeys("bot_weapon");
}

StringRef AvatarBot::PickBotArmor() const {
    return PickFromKeys("bot_armor");
}

void AvatarBot::SetWeaponsFiring(bool firing) {
    GameObject* held = GetHeldObject();
    if (held == nullptr || !held->IsKindOf(Weapon::kTypeId)) {
        return;
    }
    auto* weapon = static_cast<Weapon*>(held);
    if (firing) {
        weapon->StartFiring();
    } else {
        weapon->StopFiring();
    }
}
