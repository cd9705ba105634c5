// Small services of the soldier that other parts of the client ask for: his
// cloak's opacity, his collision box, the network's velocity for his body,
// his outfit decal, the cargo dismount bits and a few questions about his
// record, his suit and what he carries.
#include <algorithm>
#include <cmath>
#include <string>

#include "game_engine/Engine3d.h"
#include "game_engine/materials/MaterialFactory.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/buildings/ClientBall.h"
#include "knclient/physics/Physics_C.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientBallProperties.h"
#include "knclient/squads/ClientOutfit.h"
#include "knobjects/shared/avatar/Avatar.h"

uint32_t ClientAvatar::GetCloakOpacity() const {
    if (mCloakHandler == nullptr) {
        return 0;
    }
    const long opacity = std::lround(mCloakHandler->GetOpacity() * 255.0f);
    return static_cast<uint32_t>(std::clamp(opacity, 0L, 255L));
}

void ClientAvatar::GetBounds(Vector3d& boxMin, Vector3d& boxMax, float& a, float& b, float& c,
                             float& d) const {
    boxMin = Vector3d(-0.9f, -0.9f, -2.0f);
    boxMax = Vector3d(0.9f, 0.9f, 2.0f);
    a = 0.2f;
    b = 0.1f;
    c = 0.0f;
    d = 0.0f;
}

void ClientAvatar::ApplyNetworkVelocity() {
    if (mPhysics == nullptr) {
        return;
    }
    // One hold is enough: the instance counts holds, and a body held twice
    // would need two releases to move again.
    if ((GetAvatar()->IsDestroyed() || mStateBits.Test(kBitBailing37)) && !mPhysics->IsHeld()) {
        (void)mPhysics->Hold(true);
    }
    const Behavior* behavior = GetBehavior();
    if (behavior != nullptr && behavior->IsLocal()) {
        return;
    }
    // The velocity the network gave the client object (kept beside the
    // body), not the body's own.
    mPhysics->SetVelocityVector(mVelocity);
}

void ClientAvatar::RefreshDecalMaterial() {
    const Avatar& avatar = *GetAvatar();
    engine3d::Engine3d* engine = Engine();
    const int32_t decal = avatar.GetAttribute42();
    if (engine == nullptr || decal <= 0) {
        mDecalMaterial = StringRef::NullName();
        return;
    }
    engine3d::MaterialFactory& materials = engine->GetMaterialFactory();
    const std::string name = ClientOutfit::GetDecalName(
        static_cast<uint32_t>(decal), avatar.GetEmpire(), false,
        [&materials](const std::string& candidate) {
            return materials.MaterialExists(InternName(candidate.c_str()));
        });
    mDecalMaterial = name.empty() ? StringRef::NullName() : InternName(name.c_str());
}

void ClientAvatar::ForgetCargoDismount() {
    mStateBits.Clear(kBitCargoDismountWanted);
    mStateBits.Clear(kBitCargoDismountSent);
}

bool AvatarCondition::IsPrivilegedArmorFlagged() const {
    const ClientArmorProperties* armor = GetArmorRecord();
    return mSoldier.GetAvatar()->TestFlag(GameObject::kFlagPrivileged) && armor != nullptr &&
           armor->TestItemFlag(ItemProperties::kBlackopsCompatible);
}

bool AvatarCondition::FindPropertiesEntry(StringRef name, std::string& value) const {
    return mSoldier.mAvatarProperties != nullptr &&
           mSoldier.mAvatarProperties->GetPropertyText(name, value);
}

StringRef AvatarCondition::GetCarriedItemFirstPersonName() const {
    const auto* ball = As<const ClientBall>(mSoldier.Of(mSoldier.GetAvatar()->GetCarriedBall()));
    const ClientBallProperties* record = ball != nullptr ? ball->GetBallProperties() : nullptr;
    return record != nullptr ? record->firstPersonEffect : StringRef::NullName();
}
