// The burn effects of a soldier: the four burn keys of his body's effect
// package follow the server's burn state, and catching fire makes a soldier
// whose body shows the flames scream.
#include <array>

#include "knclient/objects/avatar/ClientAvatar.h"

void ClientAvatar::SetBurnState(int32_t value) {
    ClientGameObject::SetBurnState(value);
    static const std::array<StringRef, 4> kKeys = {
        InternName("plasma_burn"), InternName("comet_burn"), InternName("napalm_burn"),
        InternName("fire_burn")};
    constexpr uint32_t kFireBit = 3;
    const uint32_t mask = static_cast<uint32_t>(value) & 0xFu;
    const uint32_t changed = mask ^ mBurnMask;
    // A body without an effect package shows no flames, and its fire is
    // not heard either.
    const bool package = !GetEffectPackage(0).IsNull();
    for (uint32_t bit = 0; package && bit < kKeys.size(); ++bit) {
        if ((changed & (1u << bit)) == 0) {
            continue;
        }
        // The package's keys run the other way round: fading a key "out"
        // starts its effect.
        const bool on = (mask & (1u << bit)) != 0;
        (void)(on ? FadeOutEffectKey(kKeys[bit], 0.2f) : FadeInEffectKey(kKeys[bit], 1.0f));
        if (on && bit == kFireBit) {
            mSounds.PlayOnFireScream();
        }
    }
    mBurnMask = mask;
}
