// The soldier's air under water: the reserve the server's reports set and
// the frame steps between them, shown in the HUD's oxygen window.
#include "knclient/game/links/GameHud.h"
#include "knclient/game/links/OxygenMeter.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"

namespace {
namespace FILE_LOCAL {

// Without worn armour the records' own defaults hold.
constexpr float kDefaultLifespan = 60.0f;
constexpr float kDefaultRecovery = 10.0f;

OxygenDisplay* AvatarDisplay(SessionFace* game) {
    const GameHud* hud = game != nullptr ? game->GetHud() : nullptr;
    return hud != nullptr ? hud->player->GetOxygenDisplay(OxygenOwner::kAvatar) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

void AvatarCondition::StartOxygenMeter(float fraction, bool draining) {
    const Armor* armor = mSoldier.GetAvatar()->GetArmor();
    const float lifespan =
        armor != nullptr ? armor->GetWaterUnderwaterlifespan() : FILE_LOCAL::kDefaultLifespan;
    const float recovery = armor != nullptr ? armor->GetWaterUnderwaterlifespanrecovery()
                                            : FILE_LOCAL::kDefaultRecovery;
    mSoldier.mOxygen = lifespan * fraction;
    mSoldier.mOxygenKnown = true;
    if (draining) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitOxygenDraining);
    } else {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitOxygenDraining);
    }
    UpdateOxygen(0.0f, lifespan, recovery, true);
}

void AvatarCondition::UpdateOxygen(float step, float lifespan, float recovery, bool show) {
    // Until the server reports otherwise, a soldier breathes a full breath.
    if (!mSoldier.mOxygenKnown) {
        mSoldier.mOxygen = lifespan;
        mSoldier.mOxygenKnown = true;
    }
    // The soldier hands a hidden window no fraction (the vehicle does).
    OxygenMeter::Update(FILE_LOCAL::AvatarDisplay(mSoldier.Session()), mSoldier.mOxygen, lifespan,
                        recovery, show, mSoldier.mStateBits.Test(ClientAvatar::kBitOxygenDraining),
                        step, false);
}

void AvatarCondition::UpdateOxygenFrame(float dt) {
    if (!mSoldier.IsLocalPlayer()) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const Armor* armor = avatar.GetArmor();
    const float lifespan =
        armor != nullptr ? armor->GetWaterUnderwaterlifespan() : FILE_LOCAL::kDefaultLifespan;
    const float recovery = armor != nullptr ? armor->GetWaterUnderwaterlifespanrecovery()
                                            : FILE_LOCAL::kDefaultRecovery;
    // In a seat the vehicle's own air is the one shown.
    UpdateOxygen(dt, lifespan, recovery, avatar.GetParent() == nullptr && !avatar.IsDestroyed());
}
