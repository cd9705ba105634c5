/*
 * Runs the client side of a soldier: set-up and teardown, water, contacts, eye pose, visibility
 * and head model names. ClientAvatar owns the state, and its parts (physics, seat, condition,
 * arms, looks) reach back through mSoldier to read and write it, so a field set in one part often
 * steers another. A position change zeroes the water depth, may run the water test and then sets
 * the swimming flag from the result. Contact callbacks go to the base class first; contacts of the
 * feet then set the ground object and the walkable bit. Engine handles are tested for null before
 * use, as Engine() may return null.
 */
#include "knclient/objects/avatar/ClientAvatar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/objects/CloakHandler.h"
#include "knclient/objects/ObjectMath.h"
#include "knclient/objects/avatar/LocalPlayerBehavior.h"
#include "knclient/objects/avatar/NetworkPlayerBehavior.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientAvatarProperties.h"
#include "knclient/sound/SoundEmitter.h"
#include "knclient/world/WaterMap.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

// Settings flag: the view bobs while walking.
constexpr uint32_t kViewBobFlag = 1u << 30;
// Shared avatar flag bits the object part reads.
constexpr uint32_t kSwimming = 11;
// A full turn is 16384 angle units, so 2048 units come out as 45 degrees, about 0.785 radians.
constexpr float kAngleToRadians = 6.2831853f / 16384.0f;

// The physics part the feet touch the ground with.
StringRef FeetPart() {
    // Interned on the first call and kept, so the contact callbacks compare against a ready name
    // instead of interning it at each contact.
    static const StringRef kFeet = InternName("feet");
    return kFeet;
}

}  // namespace FILE_LOCAL
}  // namespace

// The cast leaves mAvatarProperties null when the properties are of another type, so users of the
// field have to test it, as the sound loops do. The gone handler captures this and reaches into
// mSeat.
ClientAvatar::ClientAvatar(GameObject* object, ClientGameObjectProperties* properties)
    : ClientGameObject(object, properties),
      mAvatarProperties(dynamic_cast<ClientAvatarProperties*>(properties)),
      mCreatedTime(NowMilliseconds()) {
    mFootEffect.name = StringRef::NullName();
    mStateBits.Set(kBitConstructed47);
    mStateBits.Set(kBitConstructed49);
    mMountRequestVehicle.SetGoneHandler([this] { mSeat.OnMountRequestVehicleGone(); });
}

ClientAvatar::~ClientAvatar() {
    // The key maps no longer search this soldier's sets.
    if (KeyMapManager* keys = KeyMapManager::FindInstance()) {
        keys->ForgetPlayer(this);
    }
    // The loops are stopped explicitly here because the defaulted AvatarSounds destructor makes no
    // Stop call of its own; it only destroys the emitters.
    mBody.ReleaseBodyAnimation();
    mLooks.ReleaseAppearance();
    mLooks.ReleaseCapacitorAbility();
    mSounds.ReleaseLoopSounds();
    mSounds.ReleaseImplantLoops();
    mKeyedEffects.clear();
    mSeat.ReleaseSeatAnimation();
    SetWatchedObject(0);
    ClearTimedEvents();
    // A world may take the dead player's soldier away before it makes his
    // new one: the fade this soldier laid on the screen goes with him.
    if (mDeathFade != nullptr && IsLocalPlayer()) {
        mCondition.ResetDeathFade();
    }
    if (engine3d::Engine3d* engine = Engine()) {
        if (!mWakeEffect.IsNull()) {
            (void)engine->TerminateEffect(mWakeEffect);
        }
        if (!mBailEffect.IsNull()) {
            (void)engine->TerminateEffect(mBailEffect);
        }
    }
    // The handler goes before the base: it unsubscribes from the shared
    // object and cancels its hold events while the object still exists.
    mCloakHandler.reset();
    if (mObservesServerSettings && mGameObject->GetManager() != nullptr) {
        mGameObject->GetManager()->RemoveCodeObserver(this, Game_ServerSettingChanged);
    }
    mPendingMount.reset();
    mWarpRecord.reset();
    // Standing on fixed models he has no body for the base to let go of.
    mPhysicsPart.DestroyFixedPhysics();
}

// The cast is unchecked: the shared object must be an Avatar. Most callers here dereference the
// result without a test.
Avatar* ClientAvatar::GetAvatar() const {
    return static_cast<Avatar*>(mGameObject);
}

// Null has two causes: the soldier wears no armour, or its properties are not of the client armour
// type. UpdateVoicePositions answers either by releasing both armour loop slots.
const ClientArmorProperties* AvatarCondition::GetArmorRecord() const {
    Armor* armor = mSoldier.GetAvatar()->GetArmor();
    return armor != nullptr
               ? dynamic_cast<const ClientArmorProperties*>(armor->GetArmorProperties())
               : nullptr;
}

bool ClientAvatar::Initialize() {
    mAimPitch = -1;
    mAimYaw = -1;
    mQueuedAnimation = -1;
    SetMeshYawOffset(4096);
    // The result is held back instead of returning early, so the camera modes and the cloak
    // handler are set up even when the base fails. Bones are resolved only after a success; a
    // failure releases the body animation instead.
    const bool result = ClientGameObject::Initialize();
    RefreshCameraModes(false);
    if (result) {
        mLooks.ResolveBones();
    } else {
        mBody.ReleaseBodyAnimation();
    }
    mCloakHandler = std::make_unique<CloakHandler>(this);
    // A stealth exosuit cloaks; the model-change notice tells the handler
    // again whenever the suit changes.
    mCloakHandler->SetEnabled(GetAvatar()->GetExosuitType() == 3);
    return result;
}

void ClientAvatar::OnPositionChanged() {
    ClientGameObject::OnPositionChanged();
    // Zeroed before each test, because RunWaterTest writes a depth only when the soldier is below
    // the surface. Without this, a soldier who has left the water would keep his old depth and go
    // on swimming.
    mWaterDepth = 0.0f;
    Avatar& avatar = *GetAvatar();
    // The local player is tested at every move. Other soldiers are tested only while drawn and
    // detailed enough; the rest count as dry and lose any wake they had.
    bool testWater = IsLocalPlayer();
    if (!testWater && TestFlag(Flag::kDrawn)) {
        testWater = mLooks.IsBodyDetailed();
    }
    if (testWater) {
        mPhysicsPart.RunWaterTest(avatar);
    } else if (!mWakeEffect.IsNull()) {
        if (engine3d::Engine3d* engine = Engine()) {
            (void)engine->TerminateEffect(mWakeEffect);
        }
        mWakeEffect = E3DHandle();
    }
    // Depth 0.5 is reached 0.8 units below the surface (0.8 * 0.625), and exactly 0.5 already
    // counts as swimming. The flag is written both ways, so rising above that clears it.
    avatar.AssignAvatarFlag(FILE_LOCAL::kSwimming, mWaterDepth >= 0.5f);
}

// Expects mWaterDepth to be zero on entry, as OnPositionChanged leaves it. It sets the depth,
// keeps one wake effect up to date and uses the water bits to notice the moment of entry.
void AvatarPhysics::RunWaterTest(Avatar& avatar) {
    const Vector3d& position = avatar.GetPosition();
    float level = 0.0f;
    bool secondLayer = false;
    const bool inWater = WaterMap::Get().GetWaterLevel(position, level, secondLayer);
    bool wake = false;
    if (inWater) {
        mSoldier.mWaterLevel = level;
    }
    if (inWater && level > position.z) {
        // The factor makes depth 1.0 equal 1.6 units under water. With the level at 10 and the
        // soldier at 9.2, the difference of 0.8 gives a depth of 0.5.
        mSoldier.mWaterDepth = (level - position.z) * 0.625f;
        // A wake needs movement and a depth strictly between 0 and 1, so a soldier 1.6 units or
        // more below the surface leaves none.
        if (mSoldier.mWaterDepth > 0.0f && mSoldier.mWaterDepth < 1.0f &&
            avatar.TestAvatarFlag(Avatar::kMoving)) {
            wake = true;
            static const StringRef kWakeHeavy = InternName("water_wake_heavy");
            static const StringRef kWakeSoldier = InternName("water_wake_soldier");
            const StringRef name = avatar.GetExosuitType() == 2 ? kWakeHeavy : kWakeSoldier;
            // The wake lies on the water's surface above the soldier, not at his feet.
            const Vector3d at(position.x, position.y, level);
            engine3d::Engine3d* engine = mSoldier.Engine();
            // A live wake is moved and turned with the soldier; a new one is created only while
            // the handle is null, so effects do not pile up with each step.
            if (!mSoldier.mWakeEffect.IsNull() && engine != nullptr) {
                (void)engine->SetEffectPosition(mSoldier.mWakeEffect, at);
                (void)engine->SetEffectOrientation(mSoldier.mWakeEffect,
                                                   avatar.GetOrientation().data());
            } else if (engine != nullptr) {
                mSoldier.mWakeEffect = engine->CreateEffect(
                    name, &at, avatar.GetOrientation().data(), engine3d::E3DHandle(), 0, 2);
            }
            mWakeName = name;
        }
    }
    // In second-layer water kBitInWater is left as it was, and no entry splash is queued.
    if (inWater && secondLayer) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitSecondLayerWater);
    } else {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitSecondLayerWater);
        if (mSoldier.mWaterDepth <= 0.0f) {
            mSoldier.mStateBits.Clear(ClientAvatar::kBitInWater);
        } else if (!mSoldier.mStateBits.Test(ClientAvatar::kBitInWater)) {
            // The bit remembers that he is already wet, so this branch runs only on the step from
            // dry to wet. It is set whether or not the splash is queued, so a skipped splash is
            // not made up for later.
            mSoldier.mStateBits.Set(ClientAvatar::kBitInWater);
            if (avatar.TestFlag(GameObject::kFlagForcedStale)) {
                static const StringRef kSplash = InternName("water_land_splash");
                mSoldier.mBody.QueueEffectAt(kSplash, Vector3d(position.x, position.y, level), 0);
            }
        }
    }
    // Reached when he stands still, leaves the water or goes too deep. The handle is emptied even
    // without an engine, so the next wake is created afresh.
    if (!wake) {
        mWakeName = StringRef::NullName();
        if (!mSoldier.mWakeEffect.IsNull()) {
            if (engine3d::Engine3d* engine = mSoldier.Engine()) {
                (void)engine->TerminateEffect(mSoldier.mWakeEffect);
            }
            mSoldier.mWakeEffect = engine3d::E3DHandle();
        }
    }
}

std::string ClientAvatar::GetDisplayName() const {
    const char* name = GetAvatar()->GetName();
    return name != nullptr ? name : "";
}

std::string ClientAvatar::GetTypeDisplayName() const {
    return GetDisplayName();
}

// Builds on the base pose: the optional bob and the vertical offset change only the height, then
// the avatar's view angles are added to the base angles axis by axis, without wrapping the sums.
void ClientAvatar::GetEyePose(Vector3d& position, std::array<int32_t, 3>& orientation) const {
    ClientGameObject::GetEyePose(position, orientation);
    if ((ClientSettings::Get().optionFlags & FILE_LOCAL::kViewBobFlag) != 0) {
        // The doubled phase gives two bobs per full phase cycle: the offset is +0.01 at phase 0,
        // -0.01 at pi/2 and +0.01 again at pi.
        position.z += std::cos(2.0f * mBobPhase) * 0.01f;
    }
    position.z += mVerticalOffset;
    const auto& view = GetAvatar()->GetViewOrientation();
    for (size_t i = 0; i < 3; ++i) {
        orientation[i] += view[i];
    }
}

// A fixed 1.2 above the position, whatever the stance. UpdateVoicePositions places the soldier's
// sound loops at this point.
void ClientAvatar::GetCenter(Vector3d& position) const {
    position = mGameObject->GetPosition();
    position.z += 1.2f;
}

// Gives an offset, not a world position. Exosuit type 2 is tested first, so crouching does not
// lower its value.
Vector3d AvatarCondition::GetNameFloatPosition() const {
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.GetExosuitType() == 2) {
        return Vector3d(0.0f, 0.0f, 2.3f);
    }
    return Vector3d(0.0f, 0.0f, avatar.TestAvatarFlag(Avatar::kCrouched) ? 1.5f : 2.1f);
}

// The end time itself is no longer busy: with mBusyUntil at 5000, 4999 is busy and 5000 is not.
bool AvatarCondition::IsBusy() const {
    return mSoldier.NowMilliseconds() < mSoldier.mBusyUntil;
}

// Both values are the same: 0.03 normally, and 0 while he is busy or kBitNoRestDamping is set.
void ClientAvatar::GetRestConstraint(float& a, float& b) const {
    const bool damped = !mCondition.IsBusy() && !mStateBits.Test(kBitNoRestDamping);
    a = b = damped ? 0.03f : 0.0f;
}

// Counts up to five are returned as they are; six or more slots still give 5.
uint32_t AvatarSeat::GetSeatCount() const {
    const uint32_t slots = mSoldier.mGameObject->GetSlotCount();
    return slots >= 6 ? 5 : slots;
}

// Slots 4 and 5 are refused even when they exist, so an object with seven slots offers 0 to 3 and
// 6. Slots 0 and 1 also refuse an object of type 37; a null object skips that test.
bool AvatarSeat::IsUsableSeatIndex(uint32_t slot, const GameObject* object) const {
    if (slot >= mSoldier.mGameObject->GetSlotCount() || slot == 4 || slot == 5) {
        return false;
    }
    return !(slot <= 1 && object != nullptr && object->GetTypeId() == 37);
}

// Ranks 0 to 6 give band 1, 7 to 13 band 2, 14 to 24 band 3, and 25 upwards band 4.
int32_t AvatarCondition::GetBattleRankBand(uint32_t battleRank) {
    if (battleRank > 24) {
        return 4;
    }
    if (battleRank >= 14) {
        return 3;
    }
    return battleRank < 7 ? 1 : 2;
}

GameObject* ClientAvatar::GetHeldObject() const {
    return GetAvatar()->GetHeldObject();
}

// Null both for empty hands and for a held object that is not a weapon.
GameObject* ClientAvatar::GetHeldWeaponObject() const {
    GameObject* held = GetHeldObject();
    return held != nullptr && held->IsKindOf(ObjectClassId::Weapon) ? held : nullptr;
}

// While an object is being guided the factor reads 1.0, but mZoom itself is untouched, so the
// former zoom shows again afterwards.
float AvatarArms::GetZoomFactor() const {
    if (mSoldier.GetAvatar()->GetGuidedObject() != nullptr) {
        return 1.0f;
    }
    return mZoom;
}

// Moves by a fixed 0.25 per call, not by elapsed time, and the min and max stop it from
// overshooting. From 1.0 to a target of 1.6 it goes 1.25, 1.5, 1.6. Without the smooth bit, or
// within 0.01 of the target, it jumps straight there.
void AvatarArms::UpdateZoom() {
    if (!mSoldier.mStateBits.Test(ClientAvatar::kBitSmoothZoom) ||
        std::fabs(mZoom - mSoldier.mTargetZoom) <= 0.01f) {
        mZoom = mSoldier.mTargetZoom;
        return;
    }
    mZoom = mZoom < mSoldier.mTargetZoom ? std::min(mSoldier.mTargetZoom, mZoom + 0.25f)
                                         : std::max(mSoldier.mTargetZoom, mZoom - 0.25f);
}

ClientInventoryObject* ClientAvatar::GetHeldWeapon() const {
    return As<ClientInventoryObject>(ClientGameObject::Of(GetHeldWeaponObject()));
}

bool AvatarCondition::IsCloakedOrHidden() const {
    return mSoldier.mGameObject->IsCloaked() ||
           !mSoldier.mGameObject->TestFlag(GameObject::kFlagVisible);
}

void AvatarPhysics::ClearLandingBits() {
    mSoldier.mStateBits.Clear(ClientAvatar::kBitWalkableContact);
    mSoldier.mStateBits.Clear(ClientAvatar::kBitDeployedContact);
}

// One bit per implant, 0 to 9; any other number is ignored, which also keeps the shift within the
// 16-bit mask. Implant 3 switches bit value 8, and repeating a call changes nothing.
void ClientAvatar::SetActiveImplant(int32_t implant, bool on) {
    if (implant < 0 || implant > 9) {
        return;
    }
    const uint16_t bit = static_cast<uint16_t>(1u << implant);
    mActiveImplants = on ? static_cast<uint16_t>(mActiveImplants | bit)
                         : static_cast<uint16_t>(mActiveImplants & ~bit);
}

// Only records the request and marks it with its bit; the soldier is not moved here. A second call
// replaces the first position.
void AvatarSeat::SetPendingPosition(const Vector3d& position) {
    mSoldier.mPendingPosition = position;
    mSoldier.mStateBits.Set(ClientAvatar::kBitPendingPosition);
}

void AvatarSeat::SetPendingOrientation(const std::array<int32_t, 3>& angles) {
    mSoldier.mPendingOrientation = angles;
    mSoldier.mStateBits.Set(ClientAvatar::kBitPendingOrientation);
}

// There is room for one foot event, so a later call overwrites one that has not been taken up yet.
void AvatarPhysics::SetFootEffect(StringRef name, const Vector3d& position,
                                  const std::array<int32_t, 3>& orientation) {
    mSoldier.mFootEffect.name = name;
    mSoldier.mFootEffect.position = position;
    mSoldier.mFootEffect.orientation = orientation;
    mSoldier.mStateBits.Set(ClientAvatar::kBitFootEvent);
}

bool AvatarLooks::IsBodyDetailed() const {
    // The level counted in percent: "at most level 1" of the old level
    // numbers would skip every body drawn at all.
    constexpr int32_t kDrawnPercent = 1;
    // With no engine or no body the answer is true, so OnPositionChanged still runs the water test
    // for a drawn soldier.
    engine3d::Engine3d* engine = mSoldier.Engine();
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    return engine == nullptr || body.IsNull() || engine->GetCurrentLOD(body) > kDrawnPercent;
}

// Does nothing at all while he is in a container, not even for the held weapon or the base class.
void ClientAvatar::RefreshVisibility(bool on) {
    if (HasContainer()) {
        return;
    }
    if (on) {
        // Forgets the aim and restarts the base animation, so a soldier coming into view starts
        // from his present state. mBaseAnimation is read only after the update, and -1 there means
        // there is nothing to queue.
        mAimPitch = -1;
        mAimYaw = -1;
        mHeadTimer = 1.0f;
        mBody.UpdateBaseAnimation(0.0f);
        if (mBaseAnimation != -1) {
            // The qualified call runs the base version only, bypassing any override in this class.
            ClientGameObject::OnOrientationChanged();
            mQueuedAnimation = -1;
            mBody.QueueBodyAnimation(mBaseAnimation, 1.0f);
        }
    }
    mLooks.ShowKeyedEffects(on);
    // The weapon in his hands is seen or unseen with him.
    if (ClientGameObject* held = Of(GetAvatar()->GetHeldObject())) {
        held->RefreshVisibility(on);
    }
    ClientGameObject::RefreshVisibility(on);
}

void ClientAvatar::OnObjectContact(PhysicsOwner* other, bool firstOfGroup, const Vector3d& velocity,
                                   const Vector3d& normal, const Vector3d& position,
                                   int32_t ownMaterial, int32_t otherMaterial, StringRef ownCookie,
                                   StringRef otherCookie, int32_t ownAggregate,
                                   int32_t otherAggregate) {
    ClientGameObject::OnObjectContact(other, firstOfGroup, velocity, normal, position, ownMaterial,
                                      otherMaterial, ownCookie, otherCookie, ownAggregate,
                                      otherAggregate);
    if (auto* local = As<LocalPlayerBehavior>(GetBehavior())) {
        local->AddContactImpulse(velocity);
    }
    // Either step may yield null. The contact is then handled like one with something at rest: no
    // vehicle report, and no velocity to subtract below.
    auto* client = ClientObjectOf(other);
    GameObject* touched = client != nullptr ? client->GetGameObject() : nullptr;
    if (touched != nullptr) {
        mPhysicsPart.ReportVehicleContact(*touched);
    }
    if (ownCookie == FILE_LOCAL::FeetPart()) {
        // The impulse depends on the speed relative to what was touched. Falling at -10 onto
        // something sinking at -4 closes at only -6, and moving along with it gives zero.
        const Vector3d closing =
            mPreStepVelocity - (touched != nullptr ? touched->GetVelocity() : Vector3d());
        AddCollisionImpulse(EstimateContactImpulse(closing, normal, mPhysicsPart.ContactMass()),
                            normal, position, false);
        mPhysicsPart.OnFeetContact(touched, normal);
    }
    // Landing on a vehicle or a crate hurts as landing on the ground does.
    mPhysicsPart.AddGroundContact(normal, velocity);
}

void ClientAvatar::OnWorldContact(StringRef cookie, int32_t partCode, bool firstOfGroup,
                                  const Vector3d& velocity1, const Vector3d& velocity2,
                                  const Vector3d& normal, const Vector3d& position, int32_t user) {
    ClientGameObject::OnWorldContact(cookie, partCode, firstOfGroup, velocity1, velocity2, normal,
                                     position, user);
    if (cookie == FILE_LOCAL::FeetPart()) {
        // The feet's push on the world feeds the ground test.
        AddCollisionImpulse(
            EstimateContactImpulse(mPreStepVelocity, normal, mPhysicsPart.ContactMass()), normal,
            position, true);
        // Null marks the ground as world, not an object. OnFeetContact then plays no landing sound
        // and leaves its due bit set.
        mPhysicsPart.OnFeetContact(nullptr, normal);
    }
    mPhysicsPart.AddGroundContact(normal);
}

void AvatarPhysics::OnFeetContact(GameObject* ground, const Vector3d& normal) {
    // Each feet contact overwrites this, so with several in a row the last one decides the ground
    // object.
    mSoldier.mGroundObject = ground;
    // Clearing the bit after the sound keeps further feet contacts of the same landing silent.
    if (ground != nullptr && mSoldier.mStateBits.Test(ClientAvatar::kBitLandingSoundDue)) {
        mSoldier.mSounds.PlayLandingSound();
        mSoldier.mStateBits.Clear(ClientAvatar::kBitLandingSoundDue);
    }
    const float slope =
        static_cast<float>(mSoldier.GetAvatar()->GetMaxSlope()) * FILE_LOCAL::kAngleToRadians;
    // Cleared with the other landing bits each frame; any walkable contact counts.
    if (normal.z > std::sin(slope)) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitWalkableContact);
    }
}

// The base may leave no behavior or a local one; both are replaced, so the soldier ends up with a
// network behavior. One that is already non-local is kept with its state. DropNetworkBehavior
// mirrors this.
void ClientAvatar::DropLocalBehavior() {
    ClientGameObject::DropLocalBehavior();
    if (GetBehavior() == nullptr || GetBehavior()->IsLocal()) {
        SetBehavior(std::make_unique<NetworkPlayerBehavior>());
    }
}

void ClientAvatar::DropNetworkBehavior() {
    ClientGameObject::DropNetworkBehavior();
    if (GetBehavior() == nullptr || !GetBehavior()->IsLocal()) {
        SetBehavior(std::make_unique<LocalPlayerBehavior>(mAvatarProperties));
    }
}

// Builds one of three name forms. Exosuit 4, or a standard head on suits 0 and 1, ignores the
// empire: "female_headhat_c". Other heads start with the empire and suit: "AUmed_m_head_a". Some
// suits of empires 1 and 2 end in h and carry no head letter: "ZUmmedh" or "OLfsthh".
StringRef AvatarLooks::AvatarHeadModelName(int32_t empire, int32_t exosuit, int32_t sex,
                                           int32_t head, bool standard, bool hat) {
    // Negative heads become a and large ones wrap round the alphabet, so 27 gives b.
    const char letter = static_cast<char>('a' + (head < 0 ? 0 : head % 26));
    std::string name;
    if (exosuit == 4 || (standard && (exosuit == 0 || exosuit == 1))) {
        name = sex == 1 ? "male" : "female";
        // The hat needs sex to be exactly 2, while any sex but 1 is named female; another value
        // therefore gets the plain female head.
        name += (sex == 2 && hat) ? "_headhat_" : "_head_";
        name += letter;
        return InternName(name.c_str());
    }
    static const char* const kEmpires[] = {"AU", "OL", "ZU"};
    name = empire >= 0 && empire <= 2 ? kEmpires[empire] : "NE";
    const char sexLetter = sex == 1 ? 'm' : 'f';
    bool endsInH = false;
    switch (exosuit) {
        case 0:
            name += "lite";
            break;
        case 1:
            if (empire == 2) {
                name += sexLetter;
                endsInH = true;
            }
            name += "med";
            break;
        case 2:
            name += "hev";
            endsInH = empire == 2;
            break;
        case 3:
            if (empire == 1 || empire == 2) {
                name += sexLetter;
                endsInH = true;
            }
            name += "sth";
            break;
        default:
            break;
    }
    // These names are complete here, so the head number has no effect on them; for "ZUhevh" the
    // sex has none either.
    if (endsInH) {
        name += 'h';
        return InternName(name.c_str());
    }
    name += sex == 1 ? "_m" : "_f";
    name += "_head_";
    name += letter;
    return InternName(name.c_str());
}

void ClientAvatar::SetCloakFiringFlag(bool firing) {
    // The handler is made in Initialize, so a call before that is ignored.
    if (mCloakHandler != nullptr) {
        mCloakHandler->SetFiring(firing);
    }
}

// Cancels whatever timed event mWeaponActionEvent refers to; nothing here checks that it is a
// reload.
void ClientAvatar::CancelReloadEvent() {
    (void)CancelTimedEvent(mWeaponActionEvent);
}
