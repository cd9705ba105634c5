/*
 * Runs a creature's animations, neck pose, sounds and noise reports. Initialize has to create the
 * animation system first, since playing, updating and dying all test its handle. While the
 * creature is drawn, Update chooses an animation and PlayAnimation queues its start and notes the
 * slot in mCurrent; the finish and failure callbacks set mCurrent to -1, which sends the next
 * Update back to the first idle. Destruction leads through Notify to Die, after which Update
 * leaves the animation alone. Contacts are summed during a physics step and resolved at its end.
 */
#include "knclient/objects/items/ClientShifter.h"
#include "knclient/game/parts/KorvaneGameFeedback.h"

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/properties/ClientShifterProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectMessage.h"

namespace {
namespace FILE_LOCAL {
constexpr const char* kCategory = "ClientShifter";
// The order must match the Slot enum, because the position here is the index bound in the engine
// and the one sent with requests: entry 20 is "pain1", and kPain1 is 20.
constexpr const char* kNames[ClientShifter::kSlotCount] = {
    "idle1",      "idle2",   "scent",        "sniffing_air", "scratching_dirt",
    "walk",       "jog",     "run",          "turning_left", "turning_right",
    "backing_up", "attack1", "attack2",      "attack3",      "attack4",
    "attack5",    "howl",    "death1",       "death2",       "death3",
    "pain1",      "pain2",   "shield_start", "shield_idle",  "shield_end"};
constexpr uint32_t kDeathSoundFlags = 97;
constexpr uint32_t kPainSoundFlags = 1;
constexpr uint32_t kLoudFootstepFlags = 10;
constexpr int32_t kPlayMode = 13;
constexpr const char* kFootstepSample = "light_walk_run_01.wav";

bool IsGiven(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}
}  // namespace FILE_LOCAL
}  // namespace

ClientShifter::ClientShifter(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mShifterProperties(dynamic_cast<ClientShifterProperties*>(properties)) {}

// The handle is null when Initialize failed or never ran, and there is then nothing to release.
ClientShifter::~ClientShifter() {
    if (!mSystem.IsNull()) {
        ReleaseRequest release;
        release.kind = ReleaseRequest::kAnimationSystem;
        release.system = mSystem;
        (void)DeferredCommandQueue::QueueOrRelease(Queue(), Engine(), release);
    }
}

const char* ClientShifter::SlotName(int32_t slot) {
    return slot >= 0 && slot < kSlotCount ? FILE_LOCAL::kNames[slot] : "";
}

bool ClientShifter::Initialize() {
    if (!ClientGameObject::Initialize()) {
        return false;
    }
    const char* type = mGameObject->GetClassName().c_str();
    engine3d::Engine3d* engine = Engine();
    const E3DHandle sequence = GetMeshSequence(0);
    if (sequence.IsNull() || engine == nullptr) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "Initialize",
                  "Failed to create mesh sequence for shifter of type \"%s\"", type);
        return false;
    }
    if (mShifterProperties != nullptr) {
        const float low = mShifterProperties->minSize;
        const float high = mShifterProperties->maxSize;
        // Scales a random draw into the type's limits: a draw of 0 gives minSize and 32767 gives
        // maxSize. The one result is used on all three axes, so the proportions stay.
        const float size =
            low + static_cast<float>(CRandom::Global().Next()) / 32767.0f * (high - low);
        mGameObject->SetScale(size, size, size);
    }
    mEyeBone = engine->GetBoneIndex(sequence, InternName("bip01_eye_vector"));
    // A type without a record or a neck bone name fails here without a log entry, before an
    // animation system exists.
    if (mShifterProperties == nullptr || !FILE_LOCAL::IsGiven(mShifterProperties->neckBone)) {
        return false;
    }
    mNeckBone = engine->GetBoneIndex(sequence, mShifterProperties->neckBone);
    mSystem = engine->CreateAnimationSystem(sequence, mGameObject->GetClassName());
    int32_t bound = 0;
    if (!mSystem.IsNull()) {
        (void)engine->RegisterAudioCallback(mSystem, this);
        (void)engine->ReserveAnimIndex(mSystem, kSlotCount, this);
        // Single names may fail to bind without stopping the creature; only a total of 0 counts as
        // failure below.
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            bound += engine->AnimId(mSystem, slot, InternName(FILE_LOCAL::kNames[slot]));
        }
    }
    // A package the engine does not know binds none of the names: the
    // creature would have nothing to play.
    if (bound == 0) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "Initialize",
                  "Failed to create animation system for shifter of type \"%s\"", type);
        if (!mSystem.IsNull()) {
            (void)engine->ReleaseAnimationSystem(mSystem);
            // Cleared so that the destructor does not release the same system a second time.
            mSystem = E3DHandle();
        }
        return false;
    }
    return true;
}

// Queues the start of a slot and treats it as current from this moment, before the engine has
// begun it. Asking for the current slot again returns true and queues nothing, so Update can call
// this every frame without restarting the clip. To replay a slot, mCurrent must first be set to
// another value.
bool ClientShifter::PlayAnimation(int32_t index, float speed, int32_t mode) {
    if (mSystem.IsNull() || index < 0) {
        return false;
    }
    if (index == mCurrent) {
        return true;
    }
    if (DeferredCommandQueue* queue = Queue()) {
        AnimationRequest request;
        request.system = mSystem;
        request.name = InternName(SlotName(index));
        request.index = index;
        request.speed = speed;
        request.playMode = mode;
        request.listener = this;
        request.listenerArgument = index;
        (void)queue->QueueAnimationRequest(request);
    }
    mCurrent = index;
    // Both bits are dropped first, so they hold for the idles alone. The first idle allows
    // replacement and neck posing, the second only replacement; for other slots Update zeroes a
    // posed neck on its next pass.
    mState &= ~(kIdleReplaceable | kNeckPosing);
    if (index == kIdle1) {
        mState |= kIdleReplaceable | kNeckPosing;
    } else if (index == kIdle2) {
        mState |= kIdleReplaceable;
    }
    if (index == kIdle1 || index == kIdle2) {
        mIdleTimer = 0.0f;
    }
    return true;
}

// Counts time in a replaceable idle and, once more than kIdleSeconds have passed, restarts the
// count and draws. Remainders 0 to 2 give the first idle, 3 a left turn and 4 a right turn. If the
// first idle is drawn while it is playing, PlayAnimation keeps it running and the next draw is
// another three seconds away.
int32_t ClientShifter::ChooseIdle(float dt) {
    mIdleTimer += dt;
    if (mIdleTimer <= kIdleSeconds) {
        return -1;
    }
    mIdleTimer = 0.0f;
    switch (CRandom::Global().Next() % 5) {
        case 3:
            return kTurningLeft;
        case 4:
            return kTurningRight;
        default:
            return kIdle1;
    }
}

// Frees mCurrent after the one-shot clips so that Update returns to the idle. Slots under default,
// the deaths among them, stay current after they finish.
void ClientShifter::OnAnimationEvent(int32_t slot) {
    switch (slot) {
        case kScent:
        case kSniffingAir:
        case kScratchingDirt:
        case kHowl:
        case kPain1:
        case kPain2:
            mCurrent = -1;
            break;
        case kTurningLeft:
        case kTurningRight: {
            const std::array<int32_t, 3> angles = mGameObject->GetOrientation();
            // The object itself turns only when the clip is done: with a third angle of 1000, a
            // left turn stores 3048 and a right turn -1048.
            const int32_t turn = slot == kTurningLeft ? kTurnStep : -kTurnStep;
            mGameObject->SetOrientation(angles[0], angles[1], angles[2] + turn);
            mCurrent = -1;
            break;
        }
        default:
            break;
    }
}

void ClientShifter::OnAnimationFailed(int32_t argument) {
    (void)argument;
    mCurrent = -1;
}

// With zero set, the stored offset is cleared as well as the bone, so later posing starts from
// zero too.
void ClientShifter::ApplyNeck(bool zero) {
    engine3d::Engine3d* engine = Engine();
    if (zero) {
        mNeckOffset = {0, 0, 0};
    }
    if (engine != nullptr && mNeckBone >= 0) {
        (void)engine->SetRot(GetMeshSequence(0), mNeckBone, mNeckOffset.data(), 0);
    }
}

bool ClientShifter::Update(float dt) {
    const bool result = ClientGameObject::Update(dt);
    engine3d::Engine3d* engine = Engine();
    // Leaving here once the object is destroyed keeps an idle from replacing the death animation.
    // It also skips the neck reset below, so Die does that itself.
    if (mSystem.IsNull() || engine == nullptr || mGameObject->IsDestroyed()) {
        return result;
    }
    if ((mState & kNeckPosing) != 0 && mEyeBone > 0 && mNeckBone > 0) {
        ApplyNeck(false);
        // Remembers that the bone was posed, so the branch below zeroes it once when posing ends
        // and not on every frame.
        mState |= kNeckApplied;
    } else if ((mState & kNeckApplied) != 0) {
        ApplyNeck(true);
        mState &= ~kNeckApplied;
    }
    if (IsSeen()) {
        mState |= kAnimating;
        int32_t choice = mCurrent;
        // With nothing current the first idle starts; otherwise the choice stays at mCurrent
        // unless the idle chooser replaces it.
        if (mCurrent == -1) {
            choice = kIdle1;
        } else if ((mState & kIdleReplaceable) != 0) {
            const int32_t idle = ChooseIdle(dt);
            if (idle != -1) {
                choice = idle;
            }
        }
        (void)PlayAnimation(choice, 1.0f, FILE_LOCAL::kPlayMode);
    } else if ((mState & kAnimating) != 0) {
        // Clearing the bit makes the release happen once per loss of sight. With mCurrent at -1,
        // the creature starts from the first idle when it is drawn again.
        mState &= ~kAnimating;
        (void)engine->ReleaseAllInfluence(mSystem, false);
        mCurrent = -1;
    }
    return result;
}

void ClientShifter::Notify(GameObjectMessage* message) {
    ClientGameObject::Notify(message);
    if (message != nullptr && message->mSubject == mGameObject &&
        message->mCode == GameObject_Destroyed && mGameObject->TestFlag(GameObject::kFlagActive)) {
        Die();
    }
}

void ClientShifter::QueueSound(StringRef name, float range, float volume, uint32_t flags) {
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || !FILE_LOCAL::IsGiven(name)) {
        return;
    }
    Vector3d centre;
    GetCenter(centre);
    (void)queue->QueueSoundRequest(name, 1, centre, range, volume, flags);
}

// Plays the death sound even without an animation system, then clears the running animations and
// picks one of three falls. A draw of 7 gives 7 % 3 = 1, which is kDeath2.
void ClientShifter::Die() {
    const bool seen = IsSeen();
    if (mShifterProperties != nullptr) {
        QueueSound(mShifterProperties->GetRandomDeathSound(), mShifterProperties->deathSoundRange,
                   mShifterProperties->deathSoundVolume, FILE_LOCAL::kDeathSoundFlags);
    }
    engine3d::Engine3d* engine = Engine();
    if (mSystem.IsNull() || engine == nullptr) {
        return;
    }
    if ((mState & kNeckApplied) != 0) {
        ApplyNeck(true);
        mState &= ~kNeckApplied;
    }
    (void)engine->ReleaseAllInfluence(mSystem, true);
    const int32_t death = kDeath1 + CRandom::Global().Next() % 3;
    mCurrent = -1;
    if (seen) {
        (void)PlayAnimation(death, 1.0f, FILE_LOCAL::kPlayMode);
        return;
    }
    // Nobody watches it fall: it lies dead at once.  A queued start would
    // come after the catch-up, so the fall starts here and is run to its end.
    (void)engine->TriggerAnimation(mSystem, death, 1.0f, E3DHandle());
    // TriggerAnimation bypasses PlayAnimation, so the slot and the idle bits have to be brought up
    // to date by hand.
    mCurrent = death;
    mState &= ~(kIdleReplaceable | kNeckPosing);
    (void)engine->ProcessAnims(GetMeshSequence(0), kUnseenDeathSeconds);
}

void ClientShifter::OnActionHook() {
    PlayPainReaction();
}

// Sound and flinch are limited separately: the sound by its interval, the flinch by what is
// playing. A hit can therefore cause either one alone, both or neither.
void ClientShifter::PlayPainReaction() {
    if (mGameObject->IsDestroyed() || mShifterProperties == nullptr) {
        return;
    }
    const StringRef sample = mShifterProperties->GetRandomPainSound();
    const float now = NowSeconds();
    // With an interval of 2 seconds, a sound at 10.0 blocks further ones up to and including 12.0.
    if (FILE_LOCAL::IsGiven(sample) && now > mNextPainTime) {
        mNextPainTime = now + mShifterProperties->painSoundInterval;
        QueueSound(sample, mShifterProperties->painSoundRange, mShifterProperties->painSoundVolume,
                   FILE_LOCAL::kPainSoundFlags);
    }
    // The range runs from kWalk to kBackingUp and so includes the two turns: a creature turning on
    // its own does not flinch either.
    const bool moving = mCurrent >= kWalk && mCurrent <= kBackingUp;
    engine3d::Engine3d* engine = Engine();
    if (IsSeen() && !moving && mCurrent != kPain1 && mCurrent != kPain2 && !mSystem.IsNull() &&
        engine != nullptr) {
        (void)engine->ReleaseAllInfluence(mSystem, true);
        (void)PlayAnimation(kPain1 + CRandom::Global().Next() % 2, 1.0f, FILE_LOCAL::kPlayMode);
    }
}

void ClientShifter::OnAnimationAudio(int kind) {
    if (kind == 0 || kind == 1) {
        PlayFootstep(false, kind == 0);
    }
}

void ClientShifter::PlayFootstep(bool loud, bool walking) {
    // Reset before the early return below, so a step counts against the silence even when no sound
    // can be queued.
    mFootstepSilence = 0.0f;
    if (loud) {
        StartFlash();
    }
    DeferredCommandQueue* queue = Queue();
    if (queue == nullptr || mShifterProperties == nullptr) {
        return;
    }
    static const StringRef sample = InternName(FILE_LOCAL::kFootstepSample);
    const ClientShifterProperties& p = *mShifterProperties;
    float range = walking ? p.footstepWalkRange : p.footstepRunRange;
    float volume = walking ? p.footstepWalkVolume : p.footstepRunVolume;
    // A loud step doubles the record's range but replaces its volume with a fixed one.
    if (loud) {
        range *= 2.0f;
        volume = walking ? 0.8f : 1.0f;
    }
    SoundRequest request;
    request.kind = SoundRequest::kAttenuatedWithPitch;
    request.name = sample;
    request.loopCount = 1;
    request.position = mGameObject->GetPosition();
    request.range = range;
    request.volume = volume;
    // The remainder runs from 0 to 49, so the pitch varies from 0.95 to 1.048.
    request.pitch = 0.95f + static_cast<float>(CRandom::Global().Next() % 50) * 0.002f;
    request.playFlags = loud ? FILE_LOCAL::kLoudFootstepFlags : 0;
    (void)queue->QueueSound(request);
}

void ClientShifter::ReportNoise(int32_t value) {
    // The count and last value change even when there is no session to receive the report.
    ++mNoiseReports;
    mLastNoise = value;
    if (SessionFace* game = Session()) {
        (void)game->Feedback().ReportNoise(this, value);
    }
}

void ClientShifter::UpdateStatusSounds(float elapsed, const Vector3d& listener) {
    ClientGameObject::UpdateStatusSounds(elapsed, listener);
    if (IsSeen()) {
        return;
    }
    // The silence grows only while the creature is unseen. With calls 0.25 seconds apart, the
    // first gives 0.25 and no report, the second 0.5 and a report; further calls keep reporting
    // until a footstep resets the sum.
    mFootstepSilence += elapsed;
    if (mFootstepSilence > kSilenceSeconds) {
        ReportNoise(1);
    }
}

void ClientShifter::NoiseHook(int32_t value) {
    if (value == 0 || value == 1) {
        // The value is flipped on the way: 0 is reported as 1, and 1 as 0.
        ReportNoise(value == 0 ? 1 : 0);
    }
}

void ClientShifter::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                   const Vector3d& velocity1, const Vector3d& velocity2,
                                   const Vector3d& normal, const Vector3d& position, int32_t user) {
    ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                     position, user);
    AddCollisionImpulse(velocity1, normal, position, true);
}

void ClientShifter::OnObjectContact(PhysicsOwner* other, bool firstOfGroup,
                                    const Vector3d& velocity, const Vector3d& normal,
                                    const Vector3d& position, int32_t ownMaterial,
                                    int32_t otherMaterial, StringRef ownCookie,
                                    StringRef otherCookie, int32_t ownAggregate,
                                    int32_t otherAggregate) {
    ClientGameObject::OnObjectContact(other, firstOfGroup, velocity, normal, position, ownMaterial,
                                      otherMaterial, ownCookie, otherCookie, ownAggregate,
                                      otherAggregate);
    AddCollisionImpulse(velocity, normal, position, false);
}

void ClientShifter::OnPhysicsStepEnd() {
    // Steps in which neither sum gained an impulse skip the resolving.
    if (mWorldContact.largestImpulse > 0.0f || mObjectContact.largestImpulse > 0.0f) {
        (void)ResolveCollisionImpulses();
    }
}

void ClientShifter::RefreshProperties() {
    ClientGameObject::RefreshProperties();
    // Without a manager the present record pointer is kept.
    if (ClientGameObjectManager* manager = GetClientManager()) {
        mShifterProperties = manager->GetClientShifterProperties(mGameObject->GetClassName());
    }
}
