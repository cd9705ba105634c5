// The soldier's looping sounds: the worn armour's hum and active loop,
// panting while exhausted, the bail-out wind, zip-line travel and the
// shield phase.  Each plays from its own slot at the soldier's centre and
// follows him; a slot whose state has ended is stopped and emptied.
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/FileLocal.h"
#include "core/math/CRandom.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kOwnLoopFlags = 8;
constexpr uint32_t kOwnPantingFlags = 9;
constexpr int32_t kPantingVariants = 3;

void ReleaseSlot(std::unique_ptr<SoundEmitter>& slot) {
    if (slot != nullptr) {
        slot->Stop();
        slot.reset();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

StringRef AvatarSounds::PantingSampleName(int32_t sex, int32_t voice, int32_t random) {
    using namespace FILE_LOCAL;
    // Male voices 1..5 then female voices 1..5, three variants each; the
    // variant leads the name.
    static const std::array<StringRef, 30> kPanting = [] {
        std::array<StringRef, 30> names{};
        size_t i = 0;
        for (const char* kind : {"male", "female"}) {
            for (int v = 1; v <= 5; ++v) {
                for (int n = 1; n <= kPantingVariants; ++n) {
                    char name[40];
                    std::snprintf(name, sizeof name, "panting_%d_%s_%02d.wav", n, kind, v);
                    names[i++] = InternName(name);
                }
            }
        }
        return names;
    }();
    // The stream carries voices 0..7; the table has 1..5.
    const int32_t v = std::clamp(voice, 1, 5);
    const int32_t r = random < 0 ? -(random + 1) : random;
    const int32_t index =
        (sex != 1 ? 5 : 0) * kPantingVariants + (v - 1) * kPantingVariants + r % kPantingVariants;
    return kPanting[static_cast<size_t>(index)];
}

SoundEmitter* AvatarSounds::GetLoopSlot(LoopSlot slot) const {
    return mLoopSounds[static_cast<size_t>(slot)].get();
}

void AvatarSounds::ReleaseLoopSlot(LoopSlot slot) {
    FILE_LOCAL::ReleaseSlot(mLoopSounds[static_cast<size_t>(slot)]);
}

void AvatarSounds::StopArmorActiveLoop() {
    mSoldier.mStateBits.Clear(ClientAvatar::kBitArmorActive);
    ReleaseLoopSlot(LoopSlot::kArmorActive);
}

void AvatarSounds::UpdateLoopingSound(LoopSlot slot, const Vector3d& position,
                                      const SoundEntry& entry) {
    std::unique_ptr<SoundEmitter>& emitter = mLoopSounds[static_cast<size_t>(slot)];
    if (emitter != nullptr) {
        emitter->Update(position);
        return;
    }
    SoundSystem* sound = mSoldier.Sounds();
    if (sound == nullptr) {
        return;
    }
    emitter = std::make_unique<SoundEmitter>(*sound);
    // A sample the banks lack leaves a silent emitter: it is not looked up
    // again every frame.
    (void)emitter->Start(entry, true, position,
                         mSoldier.IsLocalPlayer() ? FILE_LOCAL::kOwnLoopFlags : 0u);
}

void AvatarSounds::UpdatePanting(const Vector3d& position) {
    std::unique_ptr<SoundEmitter>& emitter = mLoopSounds[static_cast<size_t>(LoopSlot::kPanting)];
    if (emitter != nullptr) {
        emitter->Update(position);
        return;
    }
    SoundSystem* sound = mSoldier.Sounds();
    if (sound == nullptr || mSoldier.mAvatarProperties == nullptr) {
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const int32_t voice = (avatar.GetAppearance() >> 4) & 0xF;
    // The variant is chosen once: the loop keeps its sample.
    const StringRef sample =
        PantingSampleName(avatar.GetSex(), voice, static_cast<int32_t>(Random().Next()));
    emitter = std::make_unique<SoundEmitter>(*sound);
    (void)emitter->Restart(sample, mSoldier.mAvatarProperties->fatigueRange,
                           mSoldier.mAvatarProperties->fatigueVolume, true, position,
                           mSoldier.IsLocalPlayer() ? FILE_LOCAL::kOwnPantingFlags : 0u);
}

void AvatarSounds::UpdateVoicePositions() {
    if (AreVoicesMuted()) {
        for (size_t i = 0; i < mLoopSounds.size(); ++i) {
            ReleaseLoopSlot(static_cast<LoopSlot>(i));
        }
        return;
    }
    const Avatar& avatar = *mSoldier.GetAvatar();
    const bool alive = !avatar.IsDestroyed();
    Vector3d centre;
    mSoldier.GetCenter(centre);
    const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
    // Each loop plays while its state holds; once it ends the slot empties.
    auto follow = [&](LoopSlot slot, bool on, const SoundEntry* entry) {
        if (on && entry != nullptr) {
            UpdateLoopingSound(slot, centre, *entry);
        } else {
            ReleaseLoopSlot(slot);
        }
    };
    follow(LoopSlot::kArmorAmbient,
           mSoldier.mStateBits.Test(ClientAvatar::kBitArmorAmbient) && alive,
           armor != nullptr ? &armor->ambientSound : nullptr);
    follow(LoopSlot::kArmorActive, mSoldier.mStateBits.Test(ClientAvatar::kBitArmorActive),
           armor != nullptr ? &armor->activeLoopSound : nullptr);
    if (avatar.TestAvatarFlag(Avatar::kStaminaExhausted) && alive) {
        UpdatePanting(centre);
    } else {
        ReleaseLoopSlot(LoopSlot::kPanting);
    }
    const ClientAvatarProperties* type = mSoldier.mAvatarProperties;
    follow(LoopSlot::kBailing, mSoldier.mStateBits.Test(ClientAvatar::kBitBailFall),
           type != nullptr ? &type->GetBailingSound() : nullptr);
    follow(LoopSlot::kZipLine, mSoldier.mStateBits.Test(ClientAvatar::kBitZipTravel),
           type != nullptr ? &type->GetZiplineTravelSound() : nullptr);
    follow(LoopSlot::kShieldPhase, mSoldier.mStateBits.Test(ClientAvatar::kBitShieldPhase),
           type != nullptr ? &type->GetShieldPhaseSound() : nullptr);
    FollowImplantLoops(centre);
    // The scream ends with its sample; until then it follows the soldier.
    if (mVoiceSample != 0) {
        SoundSystem* sound = mSoldier.Sounds();
        if (sound == nullptr || sound->IsSoundDone(mVoiceSample)) {
            mVoiceSample = 0;
        } else {
            sound->SetSoundPosition(mVoiceSample, avatar.GetPosition());
        }
    }
}

void AvatarSounds::ReleaseLoopSounds() {
    for (size_t i = 0; i < mLoopSounds.size(); ++i) {
        ReleaseLoopSlot(static_cast<LoopSlot>(i));
    }
}

AvatarSounds::AvatarSounds(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarSounds::~AvatarSounds() = default;
