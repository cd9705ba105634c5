// What a soldier's feet sound like: the footstep and landing tables, the
// footstep timer of soldiers out of view, the step and landing requests, and
// the item drop and pick-up sounds.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// Surface numbers run from 0 to 7 in the order of kSurfaceWords. Both name tables are laid out
// eight surfaces to a group, so a new surface also changes their sizes (144 and 24) and the
// literal 8 in the index sums.
constexpr int32_t kSurfaces = 8;
constexpr int32_t kWater = 7;
// The position in this list is the weight number, and the order fixes the table layout.
constexpr const char* kWeights[3] = {"light", "medium", "heavy"};
// Walk comes first because the lookup adds 0 for walking and 1 for running.
constexpr const char* kGaits[2] = {"walk", "run"};
constexpr const char* kSurfaceWords[kSurfaces] = {"dirt",     "grass", "lava", "metal",
                                                  "concrete", "sand",  "snow", "water"};
// A bit position in mActiveImplants, not a mask; PlayFootstep shifts 1 by it.
constexpr uint32_t kSilentRunImplant = 8;
constexpr uint32_t kLocalStepFlags = 10;
constexpr uint32_t kLocalLandingFlags = 12;

// Null stands for the global generator. The pointer is shared by the sounds of all soldiers and is
// not owned, so a generator set here has to outlive its use.
CRandom* gRandom = nullptr;

CRandom& Random() {
    return gRandom != nullptr ? *gRandom : CRandom::Global();
}

// A weight outside 0 to 2 counts as light, which keeps the table index in range.
int32_t WeightIndex(int32_t weight) {
    return weight >= 0 && weight <= 2 ? weight : 0;
}

// Built once, on the first call, and kept for the rest of the run. The nesting of the loops is the
// index formula: weight, then gait, then surface, then variant, 3 * 2 * 8 * 3 = 144 names. The
// file names count variants from 1, the index counts them from 0.
const std::array<StringRef, 144>& FootstepTable() {
    static const std::array<StringRef, 144> table = [] {
        std::array<StringRef, 144> names{};
        size_t i = 0;
        for (const char* weight : kWeights) {
            for (const char* gait : kGaits) {
                for (const char* surface : kSurfaceWords) {
                    for (int variant = 1; variant <= 3; ++variant) {
                        const std::string name = std::string(weight) + "_" + gait + "_" + surface +
                                                 "_0" + std::to_string(variant) + ".wav";
                        names[i++] = InternName(name.c_str());
                    }
                }
            }
        }
        return names;
    }();
    return table;
}

// Laid out by weight and then surface, 3 * 8 = 24 names, with neither gait nor variant.
const std::array<StringRef, 24>& LandingTable() {
    static const std::array<StringRef, 24> table = [] {
        std::array<StringRef, 24> names{};
        size_t i = 0;
        for (const char* weight : kWeights) {
            for (const char* surface : kSurfaceWords) {
                const std::string name = std::string(weight) + "_land_" + surface + ".wav";
                names[i++] = InternName(name.c_str());
            }
        }
        return names;
    }();
    return table;
}

// The terrain's ground class at a position, as the ground material's "terrain"
// kind reads it.
int32_t TerrainClass(const Vector3d& position) {
    return SurfaceFactory::Instance().GetGroundClass(position);
}

}  // namespace FILE_LOCAL
}  // namespace

// Replaces the generator for every soldier at once; null goes back to the global one.
void AvatarSounds::SetRandom(CRandom* random) {
    FILE_LOCAL::gRandom = random;
}

CRandom& AvatarSounds::Random() {
    return FILE_LOCAL::Random();
}

// Variants are 0 to 2 here. A bad surface or variant gives the null name, while a bad weight falls
// back to light. Example: weight 2, running, surface 3, variant 1 gives group 5 and index (40 + 3)
// * 3 + 1 = 130, "heavy_run_metal_02.wav".
StringRef AvatarSounds::FootstepSoundName(int32_t weight, bool walking, int32_t surface,
                                          int32_t variant) {
    if (surface < 0 || surface >= FILE_LOCAL::kSurfaces || variant < 0 || variant > 2) {
        return StringRef::NullName();
    }
    const int32_t group = 2 * FILE_LOCAL::WeightIndex(weight) + (walking ? 0 : 1);
    return FILE_LOCAL::FootstepTable()[static_cast<size_t>((8 * group + surface) * 3 + variant)];
}

StringRef ClientAvatar::GetFootstepSound(int32_t weight, bool walking, int32_t surface) {
    if (surface < 0 || surface >= FILE_LOCAL::kSurfaces) {
        return StringRef::NullName();
    }
    // Never the same variant twice in a row.
    const int32_t r = FILE_LOCAL::Random().Next() & 1;
    // Two random values are spread over the two variants that were not used last, by stepping over
    // the old one. After variant 1, r = 0 gives 0 and r = 1 gives 2. The last variant is kept per
    // soldier, across all surfaces and gaits.
    const int32_t variant = r + (r >= mSounds.mFootstepVariant ? 1 : 0);
    mSounds.mFootstepVariant = variant;
    return mSounds.FootstepSoundName(weight, walking, surface, variant);
}

StringRef ClientAvatar::GetLandingSound(int32_t weight, int32_t surface) {
    if (surface < 0 || surface >= FILE_LOCAL::kSurfaces) {
        return StringRef::NullName();
    }
    // Example: medium (1) on water (7) gives 8 * 1 + 7 = 15, "medium_land_water.wav".
    return FILE_LOCAL::LandingTable()[static_cast<size_t>(8 * FILE_LOCAL::WeightIndex(weight) +
                                                          surface)];
}

// Exosuit types 0 to 2 serve directly as the weight numbers; any other type sounds light.
int32_t AvatarSounds::GetArmorWeight() const {
    const int32_t exosuit = mSoldier.GetAvatar()->GetExosuitType();
    return exosuit >= 0 && exosuit <= 2 ? exosuit : 0;
}

// The sources are tried in order: water he stands in, then the material of the object under him,
// then the terrain. An object without a client side or without a material falls through to the
// terrain class. The result may lie outside 0 to 7, so callers rely on the range checks of the
// name lookups.
int32_t AvatarSounds::GetGroundSurface() const {
    const bool inWater = mSoldier.mWaterDepth > 0.0f;
    const bool lava = mSoldier.mStateBits.Test(ClientAvatar::kBitSecondLayerWater);
    if (inWater) {
        return mSoldier.GetSurfaceKind(engine3d::E3DHandle(), mSoldier.mGameObject->GetPosition(),
                                       true, lava);
    }
    if (mSoldier.mGroundObject != nullptr) {
        const ClientGameObject* ground = ClientGameObject::Of(mSoldier.mGroundObject);
        const engine3d::E3DHandle material =
            ground != nullptr ? ground->GetMeshSequence(0) : engine3d::E3DHandle();
        if (!material.IsNull()) {
            return mSoldier.GetSurfaceKind(material, mSoldier.mGameObject->GetPosition(), false,
                                           lava);
        }
    }
    return FILE_LOCAL::TerrainClass(mSoldier.mGameObject->GetPosition());
}

// Stands in for the animation triggers of soldiers who are not in view. The time also adds up
// while he stands still, since that return does not reset it, so his first step after a pause can
// come at once.
void AvatarSounds::UpdateFootstepTimer(float dt) {
    mStepAccumulator += dt;
    const Avatar& avatar = *mSoldier.GetAvatar();
    bool walking = true;
    float interval = 0.0f;
    if (avatar.TestAvatarFlag(Avatar::kAutorun)) {
        walking = false;
        interval = 0.5f;
    } else {
        // Bit 0 counts forwards and bit 1 backwards, so both together cancel to 0. Sideways
        // movement has two bits for each side, and either one is enough; left and right together
        // cancel as well.
        const int32_t f = static_cast<int32_t>(mSoldier.mMoveFlags & 0x1u) -
                          static_cast<int32_t>((mSoldier.mMoveFlags >> 1) & 0x1u);
        const bool left = (mSoldier.mMoveFlags & 0x0Cu) != 0;
        const bool right = (mSoldier.mMoveFlags & 0x30u) != 0;
        if (f == 0 && left == right) {
            return;
        }
        // Crouched steps stay walking steps whatever the speed, because walking is still true from
        // above.
        if (avatar.TestAvatarFlag(Avatar::kCrouched)) {
            interval = 0.5f;
        } else {
            Vector3d v;
            mSoldier.GetVelocityVector(v);
            // Only horizontal velocity counts, so falling does not turn a walk into a run. The
            // larger of this and the stored speed is compared with the run speed of the direction
            // he moves in.
            const float s = std::max(mSoldier.mSpeed, std::sqrt(v.x * v.x + v.y * v.y));
            if (f < 0) {
                interval = 0.4f;
                walking = s < avatar.GetRunBackwardSpeed();
            } else if (f == 0) {
                walking = s < avatar.GetStrafeRunSpeed();
                interval = walking ? 0.3f : 0.2f;
            } else {
                walking = s < avatar.GetRunSpeed();
                interval = walking ? 0.4f : 0.3f;
            }
        }
    }
    // The surplus over the interval is dropped rather than carried on, so a long frame yields one
    // step and not a burst.
    if (mStepAccumulator > interval) {
        // Only a step the player can hear is played.
        mStepAccumulator = 0.0f;
        const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
        SessionFace* game = mSoldier.Session();
        const GameObject* player = game != nullptr ? game->GetPlayerObject() : nullptr;
        if (armor == nullptr || player == nullptr) {
            return;
        }
        const float range = walking ? armor->footstepWalkRange : armor->footstepRunRange;
        const Vector3d delta = player->GetPosition() - mSoldier.mGameObject->GetPosition();
        // Squared distances are compared, which spares the square root.
        if (delta.Dot(delta) <= range * range) {
            PlayFootstep(false, walking ? 1 : 0);
        }
    }
}

// A step kind of 1 is a walk and any other value a run. The timer restarts here too, so a step
// played by another caller is not followed at once by a timed one.
void AvatarSounds::PlayFootstep(bool local, int32_t stepKind) {
    mStepAccumulator = 0.0f;
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    if (armor == nullptr) {
        return;
    }
    const Vector3d& position = mSoldier.mGameObject->GetPosition();
    const int32_t surface = GetGroundSurface();
    // The splash belongs to shallow water, under 0.4 deep, and is placed at the water's surface
    // instead of at his feet. It is queued before the sound checks, so it appears even if no sound
    // follows.
    if (surface == FILE_LOCAL::kWater && mSoldier.mWaterDepth < 0.4f) {
        static const StringRef kHeavySplash = InternName("foot_splash_heavy");
        static const StringRef kSplash = InternName("foot_splash_soldier");
        mSoldier.Body().QueueEffectAt(
            mSoldier.GetAvatar()->GetExosuitType() == 2 ? kHeavySplash : kSplash,
            Vector3d(position.x, position.y, mSoldier.mWaterLevel), 0);
    }
    // The implant mutes steps on every surface but water.
    if ((mSoldier.mActiveImplants & (1u << FILE_LOCAL::kSilentRunImplant)) != 0 &&
        surface != FILE_LOCAL::kWater) {
        return;
    }
    const bool walking = stepKind == 1;
    const StringRef name = mSoldier.GetFootstepSound(GetArmorWeight(), walking, surface);
    if (name.IsNull()) {
        return;
    }
    const float volume = walking ? armor->footstepWalkVolume : armor->footstepRunVolume;
    const float range = walking ? armor->footstepWalkRange : armor->footstepRunRange;
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (queue == nullptr) {
        return;
    }
    SoundRequest request;
    request.kind = SoundRequest::kAttenuatedWithPitch;
    request.name = name;
    request.loopCount = 1;
    request.position = position;
    // A local step reaches twice as far and has a fixed volume in place of the armor's.
    if (local) {
        request.range = range * 2.0f;
        request.volume = walking ? 0.8f : 1.0f;
        request.playFlags = FILE_LOCAL::kLocalStepFlags;
    } else {
        request.range = range;
        // Varies the armor's volume around its set value. With a volume of 0.5 and a remainder of
        // 80 it is 0.45 + 0.08 = 0.53.
        request.volume =
            (volume - 0.05f) + static_cast<float>(FILE_LOCAL::Random().Next() % 100) * 0.001f;
        request.playFlags = 0;
    }
    // The pitch varies around 1 for local and other steps alike: a remainder of 25 gives exactly
    // 1.0, and 49 gives 1.048.
    request.pitch = 0.95f + static_cast<float>(FILE_LOCAL::Random().Next() % 50) * 0.002f;
    (void)queue->QueueSound(request);
}

// Landings take range and volume straight from the armor, with no random variation, and the silent
// run implant does not mute them.
void AvatarSounds::PlayLandingSound() {
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    if (armor == nullptr) {
        return;
    }
    const StringRef name = mSoldier.GetLandingSound(GetArmorWeight(), GetGroundSurface());
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (!name.IsNull() && queue != nullptr) {
        (void)queue->QueueSound(SoundRequest(
            name, 1, mSoldier.mGameObject->GetPosition(), armor->landRange, armor->landVolume,
            mSoldier.IsLocalPlayer() ? FILE_LOCAL::kLocalLandingFlags : 0));
    }
}

// Items tell apart only three grounds. Surfaces 3 and 4 are metal and concrete in kSurfaceWords;
// all the rest, water included, sound like grass.
int32_t AvatarSounds::DropSurfaceOf(int32_t surface) {
    switch (surface) {
        case 3:
            return ClientInventoryObject::kMetal;
        case 4:
            return ClientInventoryObject::kConcrete;
        default:
            return ClientInventoryObject::kGrass;
    }
}

// The surface is the one under the soldier, but the sound is placed at the item.
void ClientAvatar::PlayItemDropSound(GameObject& item) {
    const int32_t surface = mSounds.GetGroundSurface();
    if (surface < 0) {
        return;
    }
    const int32_t drop = mSounds.DropSurfaceOf(surface);
    const auto* client = As<const ClientInventoryObject>(ClientGameObject::Of(&item));
    DeferredCommandQueue* queue = Queue();
    if (client == nullptr || queue == nullptr) {
        return;
    }
    const StringRef name = client->GetDropSound(drop);
    if (name.IsNull()) {
        return;
    }
    SoundRequest request(name, 1, item.GetPosition(), 20.0f, 1.0f, 0);
    request.minDistance = 0.6f;
    (void)queue->QueueSound(request);
}

// Placed at the soldier's center and not at the item's position.
void AvatarSounds::PlayItemPickupSound(GameObject& item) {
    const auto* client = As<const ClientInventoryObject>(ClientGameObject::Of(&item));
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (client == nullptr || queue == nullptr) {
        return;
    }
    Vector3d center;
    mSoldier.GetCenter(center);
    SoundRequest request(client->GetPickupSoundName(), 1, center, 20.0f, 1.0f, 0);
    request.minDistance = 0.6f;
    (void)queue->QueueSound(request);
}
