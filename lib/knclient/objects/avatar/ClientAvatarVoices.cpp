// The soldier's voice: death cries, pain grunts with the flinch that goes
// with them, jump grunts and the on-fire scream, chosen from the sample
// tables by sex and voice and heard only within their range of the
// listener.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/game/view/CameraManager.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// The local player's voice goes out with the same flags whatever he cries; another soldier's flags
// depend on the cry, so each caller of QueueVoice passes its own and QueueVoice picks between the
// two.
constexpr uint32_t kOwnVoiceFlags = 44;
constexpr uint32_t kOtherDeathCryFlags = 97;
constexpr uint32_t kOtherPainFlags = 1;
constexpr uint32_t kOtherJumpFlags = 0;
constexpr uint32_t kOtherScreamFlags = 33;
constexpr uint32_t kPainGuardMs = 1000;
constexpr int32_t kPersonalShieldImplant = 5;
constexpr uint32_t kShieldFlashColour = 0x80ffffffu;

// Male voices 1..5 then female voices 1..5, `variants` samples each.
std::vector<StringRef> BuildTable(const char* kind, int32_t variants) {
    // Nesting order is the index order VoiceSampleName computes: sex outermost, then voice, then
    // variant. With 5 variants, male voice 2, variant 3 lands at 0 + 5 + 2 = 7,
    // "male_02_pain_03.wav". Swapping the loops would hand out the wrong voices without any error.
    std::vector<StringRef> table;
    for (const char* sex : {"male", "female"}) {
        for (int32_t voice = 1; voice <= 5; ++voice) {
            for (int32_t variant = 1; variant <= variants; ++variant) {
                char name[48];
                std::snprintf(name, sizeof name, "%s_%02d_%s_%02d.wav", sex,
                              static_cast<int>(voice), kind, static_cast<int>(variant));
                table.push_back(InternName(name));
            }
        }
    }
    return table;
}

// Built on the first call and kept, so names are interned once. The kind's value indexes the array
// directly: the three tables must stand in the order of the VoiceKind values.
const std::vector<StringRef>& Table(AvatarSounds::VoiceKind kind) {
    static const std::array<std::vector<StringRef>, 3> tables{
        BuildTable("death", 5), BuildTable("pain", 5), BuildTable("jump", 3)};
    return tables[static_cast<size_t>(kind)];
}

// Must agree with the variant counts passed to BuildTable. A larger number here would index past a
// table's end, a smaller one would shift the voices.
int32_t Variants(AvatarSounds::VoiceKind kind) {
    return kind == AvatarSounds::VoiceKind::kJump ? 3 : 5;
}

}  // namespace FILE_LOCAL
}  // namespace

// Turns kind, sex, voice and a raw random number into one table entry. For pain, sex 2, voice 7
// and random -8: voice clamps to 5, the random folds to 7, and the index is 25 + 20 + 7 % 5 = 47,
// "female_05_pain_03.wav". The highest index possible is 10 * n - 1, the table's last entry.
StringRef AvatarSounds::VoiceSampleName(VoiceKind kind, int32_t sex, int32_t voice,
                                        int32_t random) {
    const int32_t n = FILE_LOCAL::Variants(kind);
    // The stream carries voices 0..7; the tables have 1..5.
    const int32_t v = std::clamp(voice, 1, 5);
    // Folds negatives onto 0 and up (-1 gives 0). Plain negation would overflow for the smallest
    // int32_t, and a negative remainder would index before the voice's first sample.
    const int32_t r = random < 0 ? -(random + 1) : random;
    // Sex 1 takes the male half; any other value takes the female half.
    const int32_t index = (sex != 1 ? 5 : 0) * n + (v - 1) * n + r % n;
    return FILE_LOCAL::Table(kind)[static_cast<size_t>(index)];
}

bool AvatarSounds::AreVoicesMuted() {
    return (ClientSettings::Get().systemFlags & ClientSettings::kSystemAudioDisabled) != 0;
}

// Measures from the soldier's position to the listener and compares squares, which saves the root.
// A listener exactly at the range still hears.
bool AvatarSounds::IsListenerWithin(float range) const {
    ClientGameObjectManager* manager = mSoldier.GetClientManager();
    const SoundSystem* sound = manager != nullptr ? manager->GetServices().sound : nullptr;
    if (sound == nullptr) {
        // No sound system: nobody listens.
        return false;
    }
    const Vector3d d = mSoldier.mGameObject->GetPosition() - sound->GetListenerPosition();
    return d.Dot(d) <= range * range;
}

// Common path of the death, pain and jump cries. The caller has already checked muting and the
// properties; here a missing queue or a listener out of range drops the cry before a sample is
// drawn. The avatar is dereferenced ahead of those checks, so it must exist.
void AvatarSounds::QueueVoice(VoiceKind kind, float range, float volume, uint32_t otherFlags) {
    DeferredCommandQueue* queue = mSoldier.Queue();
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (queue == nullptr || !IsListenerWithin(range)) {
        return;
    }
    // The voice sits in bits 4 to 7 of the appearance: 0x35 gives voice 3. The mask lets through 0
    // to 15, and VoiceSampleName clamps that to the voices that have samples.
    const int32_t voice = (avatar.GetAppearance() >> 4) & 0xF;
    const StringRef sample = VoiceSampleName(kind, avatar.GetSex(), voice, Random().Next());
    Vector3d centre;
    mSoldier.GetCenter(centre);
    (void)queue->QueueSound(
        SoundRequest(sample, 1, centre, range, volume,
                     mSoldier.IsLocalPlayer() ? FILE_LOCAL::kOwnVoiceFlags : otherFlags));
}

// Without a session or camera manager the local player counts as first person, so view effects
// still play then.
bool AvatarBody::IsFirstPersonPlayer() const {
    if (!mSoldier.IsLocalPlayer()) {
        return false;
    }
    SessionFace* game = mSoldier.Session();
    const CameraManager* camera = game != nullptr ? game->GetCameraManager() : nullptr;
    return camera == nullptr || !camera->IsThirdPerson();
}

void AvatarBody::QueueViewEffect(const char* name) {
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (queue == nullptr) {
        return;
    }
    Vector3d eye;
    std::array<int32_t, 3> orientation{};
    // The eye pose call fills both values, but the effect takes only the position.
    mSoldier.GetEyePose(eye, orientation);
    (void)queue->QueueEffectCreate(InternName(name), nullptr, &eye, nullptr, 0);
}

void AvatarSounds::PlayDeathCry() {
    // A running scream silences the death cry. The properties are tested here because the range
    // and volume are read from them below.
    if (AreVoicesMuted() || mSoldier.mAvatarProperties == nullptr || IsScreaming()) {
        return;
    }
    QueueVoice(VoiceKind::kDeath, mSoldier.mAvatarProperties->deathCryRange,
               mSoldier.mAvatarProperties->deathCryVolume, FILE_LOCAL::kOtherDeathCryFlags);
}

void AvatarSounds::PlayPainGrunt() {
    if (!AreVoicesMuted() && mSoldier.mAvatarProperties != nullptr && !IsScreaming()) {
        QueueVoice(VoiceKind::kPain, mSoldier.mAvatarProperties->painGruntRange,
                   mSoldier.mAvatarProperties->painGruntVolume, FILE_LOCAL::kOtherPainFlags);
    }
    // The player's own view flinches whether or not the grunt is heard.
    if (mSoldier.Body().IsFirstPersonPlayer()) {
        // The low bit of a fresh random number picks the side, independently of the sample drawn
        // for the grunt.
        mSoldier.Body().QueueViewEffect((Random().Next() & 1) != 0 ? "pain_flinch_left"
                                                                   : "pain_flinch_right");
    }
}

void AvatarSounds::PlayJumpGrunt() {
    // Unlike the death cry and the pain grunt, this does not ask IsScreaming, so a jump grunt can
    // sound over the scream.
    if (!AreVoicesMuted() && mSoldier.mAvatarProperties != nullptr) {
        QueueVoice(VoiceKind::kJump, mSoldier.mAvatarProperties->jumpGruntRange,
                   mSoldier.mAvatarProperties->jumpGruntVolume, FILE_LOCAL::kOtherJumpFlags);
    }
    if (mSoldier.Body().IsFirstPersonPlayer()) {
        mSoldier.Body().QueueViewEffect("jump_up");
    }
    // The splash is for any soldier in view, not just the player, and needs him to stand in water.
    // It is placed at his x and y but at the water's surface height.
    if (mSoldier.IsInView() && mSoldier.mWaterDepth > 0.0f) {
        if (DeferredCommandQueue* queue = mSoldier.Queue()) {
            const Vector3d& at = mSoldier.mGameObject->GetPosition();
            const Vector3d splash(at.x, at.y, mSoldier.mWaterLevel);
            (void)queue->QueueEffectCreate(InternName("water_jump_splash"), nullptr, &splash,
                                           nullptr, 0);
        }
    }
}

// Picks a body animation number as base plus variant. Crouched with grip class 3 and random 7:
// base 363, 7 % 3 = 1, so 364.
int32_t AvatarLooks::ChooseFlinch(int32_t random) const {
    const Avatar& avatar = *mSoldier.GetAvatar();
    const bool crouched = avatar.TestAvatarFlag(Avatar::kCrouched);
    int32_t base = crouched ? 357 : 293;
    int32_t variants = 3;
    // The heavy suit ignores the grip class. It keeps the default base of its stance with two
    // variants, unless anchored, when 305 with three variants applies even if crouched.
    if (avatar.GetExosuitType() == ClientAvatar::kHeavyExosuit) {
        variants = 2;
        if (avatar.TestAvatarFlag(Avatar::kAnchored)) {
            base = 305;
            variants = 3;
        }
    } else {
        switch (mSoldier.Body().GetHeldGripClass()) {
            case 1:
                base = crouched ? 354 : 296;
                break;
            case 2:
                base = crouched ? 360 : 299;
                break;
            case 3:
            case 4:
                base = crouched ? 363 : 302;
                break;
            default:
                break;
        }
    }
    const int32_t r = random < 0 ? -(random + 1) : random;
    return base + r % variants;
}

// Runs the reactions to a hit in order: uncloak, shield, then pain. Each early return ends the
// later ones, so a shielded hit still uncloaks but does not start the pain guard.
void AvatarSounds::OnDamaged() {
    Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.IsDestroyed() || !mSoldier.IsInView()) {
        return;
    }
    // Far away a hit shows nothing.
    if (!mSoldier.Looks().IsBodyDetailed()) {
        return;
    }
    // A hit reveals a cloaked soldier.
    if (mSoldier.mCloakHandler != nullptr) {
        mSoldier.mCloakHandler->OnHit();
    }
    if ((mSoldier.Looks().GetDamageEffectFlags() & ClientAvatar::kDamageFlagShielded) != 0) {
        // The raised shield takes the hit; else the personal shield
        // flashes.  Neither grunts nor flinches.
        if (!mSoldier.Looks().FlashShieldOnHit()) {
            const ClientGameObjectProperties* properties = mSoldier.GetProperties();
            mSoldier.StartSurfaceEffect(
                properties != nullptr ? properties->impactEffect : StringRef::NullName(),
                FILE_LOCAL::kShieldFlashColour, 0.2f, 0.2f, 0.2f, 1);
        }
        return;
    }
    const uint32_t now = mSoldier.NowMilliseconds();
    // The flag covers the time before the first hit, when no deadline has been set. After a grunt
    // at 5000 ms, hits up to 5999 are ignored and one at 6000 passes.
    if (mPainGuardActive && now < mNextPainMs) {
        return;
    }
    mPainGuardActive = true;
    mNextPainMs = now + FILE_LOCAL::kPainGuardMs;
    PlayPainGrunt();
    // A soldier who moves, charges a module or imprints still gets the grunt and the view flinch,
    // but no body flinch is queued over what he is doing.
    if ((mSoldier.mMoveFlags & ClientAvatar::kMoveAll) != 0 ||
        avatar.TestAvatarFlag(Avatar::kChargingModule) ||
        avatar.TestAvatarFlag(Avatar::kImprinting)) {
        return;
    }
    mSoldier.Body().QueueBodyAnimation(mSoldier.Looks().ChooseFlinch(Random().Next()), 1.0f);
}

// Rebuilds the flags from the current state on each call. Either a raised shield or an active
// personal shield implant sets the shielded flag, which OnDamaged tests.
uint32_t AvatarLooks::GetDamageEffectFlags() const {
    uint32_t flags = ClientAvatar::kDamageFlagBody;
    if (mSoldier.GetAvatar()->GetExosuitType() == ClientAvatar::kHeavyExosuit) {
        flags |= ClientAvatar::kDamageFlagHeavy;
    }
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitShieldUp) ||
        mSoldier.Condition().IsImplantActive(FILE_LOCAL::kPersonalShieldImplant)) {
        flags |= ClientAvatar::kDamageFlagShielded;
    }
    return flags;
}

// Four screams per sex, with no voice number. The unsigned cast makes negatives usable without
// folding: sex 2 and random -1 give 4294967295 % 4 = 3, index 7, "female_on_fire_scream4.wav".
StringRef AvatarSounds::ScreamSampleName(int32_t sex, int32_t random) {
    static const std::array<StringRef, 8> kScreams = [] {
        std::array<StringRef, 8> names{};
        for (size_t i = 0; i < names.size(); ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "%s_on_fire_scream%d.wav", i < 4 ? "male" : "female",
                          static_cast<int>(i % 4 + 1));
            names[i] = InternName(name);
        }
        return names;
    }();
    const uint32_t variant = static_cast<uint32_t>(random) % 4u;
    return kScreams[(sex == 1 ? 0u : 4u) + variant];
}

SoundSystem* ClientAvatar::Sounds() const {
    ClientGameObjectManager* manager = GetClientManager();
    return manager != nullptr ? manager->GetServices().sound : nullptr;
}

// A handle of 0 means no scream was started. The handle is not cleared when the scream ends; the
// sound system's answer decides, and without a sound system nobody screams.
bool AvatarSounds::IsScreaming() const {
    SoundSystem* sound = mSoldier.Sounds();
    return mVoiceSample != 0 && sound != nullptr && !sound->IsSoundDone(mVoiceSample);
}

void AvatarSounds::PlayOnFireScream() {
    SoundSystem* sound = mSoldier.Sounds();
    // The IsScreaming test also protects the handle: starting a second scream would overwrite it,
    // and the first could no longer be tracked.
    if (AreVoicesMuted() || IsScreaming() || mSoldier.mGameObject->IsDestroyed() ||
        mSoldier.mAvatarProperties == nullptr || sound == nullptr) {
        return;
    }
    // The scream borrows the death cry's range and volume.
    const float range = mSoldier.mAvatarProperties->deathCryRange;
    if (!IsListenerWithin(range)) {
        return;
    }
    Vector3d centre;
    mSoldier.GetCenter(centre);
    // Played at once, not through the frame's queue: the handle keeps the
    // other cries quiet while the scream lasts.
    mVoiceSample = sound->PlaySound3DAttenuated(
        ScreamSampleName(mSoldier.GetAvatar()->GetSex(), static_cast<int32_t>(Random().Next())), 1,
        centre, range, mSoldier.mAvatarProperties->deathCryVolume,
        mSoldier.IsLocalPlayer() ? FILE_LOCAL::kOwnVoiceFlags : FILE_LOCAL::kOtherScreamFlags);
}
