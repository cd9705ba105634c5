// The body's animation set: the process-wide table of animation names bound
// to fixed indices, the base-animation selector that picks locomotion and
// stance animations from the avatar's state, and the engine's callbacks.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

// Indices 12..408, in index order; null where nothing is bound (353).
constexpr const char*
    kAnimationNames[ClientAvatar::kAnimationCount - ClientAvatar::kFirstBoundAnimation] = {
        "base_charge",
        "emote_base_halt",
        "emote_base_nod",
        "base_stinky",
        "emote_base_wave",
        "emote_base_bow",
        "emote_base_cabbagepatch",
        "emote_base_cheer",
        "emote_base_chestthump",
        "emote_base_choking",
        "emote_base_dunno",
        "emote_base_fistup",
        "emote_base_followme",
        "emote_base_help",
        "emote_base_laughing1",
        "emote_base_laughing2",
        "emote_base_move",
        "emote_base_no",
        "emote_base_roundup",
        "emote_base_ncsalute",
        "emote_base_trsalute",
        "emote_base_vssalute",
        "emote_base_sorry",
        "emote_base_spreadout",
        "emote_base_thumbdown",
        "emote_base_yes",
        "pistol_charge",
        "emote_pistol_halt",
        "emote_pistol_nod",
        "pistol_stinky",
        "emote_pistol_wave",
        "emote_pistol_bow",
        "emote_pistol_cabbagepatch",
        "emote_pistol_cheer",
        "emote_pistol_chestthump",
        "emote_pistol_choking",
        "emote_pistol_dunno",
        "emote_pistol_fistup",
        "emote_pistol_followme",
        "emote_pistol_help",
        "emote_pistol_laughing1",
        "emote_pistol_laughing2",
        "emote_pistol_move",
        "emote_pistol_no",
        "emote_pistol_roundup",
        "emote_pistol_ncsalute",
        "emote_pistol_trsalute",
        "emote_pistol_vssalute",
        "emote_pistol_sorry",
        "emote_pistol_spreadout",
        "emote_pistol_thumbdown",
        "emote_pistol_yes",
        "rifle_charge",
        "emote_rifle_halt",
        "emote_rifle_nod",
        "rifle_stinky",
        "emote_rifle_wave",
        "emote_rifle_bow",
        "emote_rifle_cabbagepatch",
        "emote_rifle_cheer",
        "emote_rifle_chestthump",
        "emote_rifle_choking",
        "emote_rifle_dunno",
        "emote_rifle_fistup",
        "emote_rifle_followme",
        "emote_rifle_help",
        "emote_rifle_laughing1",
        "emote_rifle_laughing2",
        "emote_rifle_move",
        "emote_rifle_no",
        "emote_rifle_roundup",
        "emote_rifle_ncsalute",
        "emote_rifle_trsalute",
        "emote_rifle_vssalute",
        "emote_rifle_sorry",
        "emote_rifle_spreadout",
        "emote_rifle_thumbdown",
        "emote_rifle_yes",
        "low_charge",
        "emote_low_halt",
        "emote_low_nod",
        "low_stinky",
        "emote_low_wave",
        "emote_low_bow",
        "emote_low_cabbagepatch",
        "emote_low_cheer",
        "emote_low_chestthump",
        "emote_low_choking",
        "emote_low_dunno",
        "emote_low_fistup",
        "emote_low_followme",
        "emote_low_help",
        "emote_low_laughing1",
        "emote_low_laughing2",
        "emote_low_move",
        "emote_low_no",
        "emote_low_roundup",
        "emote_low_ncsalute",
        "emote_low_trsalute",
        "emote_low_vssalute",
        "emote_low_sorry",
        "emote_low_spreadout",
        "emote_low_thumbdown",
        "emote_low_yes",
        "emote_base_salute",
        "base",
        "base_crouch",
        "walkforward_base",
        "walkforwardleft_base",
        "walkforwardright_base",
        "runforward_base",
        "runforwardleft_base",
        "runforwardright_base",
        "autorunforward_base",
        "walkbackward_base",
        "walkbackwardleft_base",
        "walkbackwardright_base",
        "runbackward_base",
        "runbackwardleft_base",
        "runbackwardright_base",
        "crouchforward_base",
        "crouchforwardleft_base",
        "crouchforwardright_base",
        "crouchbackward_base",
        "crouchbackwardleft_base",
        "crouchbackwardright_base",
        "strafeleft_crouch_base",
        "straferight_crouch_base",
        "strafeleft_walk_base",
        "straferight_walk_base",
        "strafeleft_run_base",
        "straferight_run_base",
        "jumpup_base",
        "jumpidle_base",
        "jumpdown_base",
        "r_bail_idle",
        "r_bail_land",
        "base_fire",
        "rifle",
        "rifle_crouch",
        "walkforward_rifle",
        "walkforwardleft_rifle",
        "walkforwardright_rifle",
        "runforward_rifle",
        "runforwardleft_rifle",
        "runforwardright_rifle",
        "walkbackward_rifle",
        "walkbackwardleft_rifle",
        "walkbackwardright_rifle",
        "runbackward_rifle",
        "runbackwardleft_rifle",
        "runbackwardright_rifle",
        "crouchforward_rifle",
        "crouchforwardleft_rifle",
        "crouchforwardright_rifle",
        "crouchbackward_rifle",
        "crouchbackwardleft_rifle",
        "crouchbackwardright_rifle",
        "strafeleft_crouch_rifle",
        "straferight_crouch_rifle",
        "strafeleft_walk_rifle",
        "straferight_walk_rifle",
        "strafeleft_run_rifle",
        "straferight_run_rifle",
        "jumpup_rifle",
        "jumpidle_rifle",
        "jumpdown_rifle",
        "holster_rifle_right",
        "equip_rifle_right",
        "holster_rifle_left",
        "equip_rifle_left",
        "reload_rifle",
        "rifle_fire",
        "rifle_fire_crouch",
        "pistol",
        "pistol_crouch",
        "walkforward_pistol",
        "walkforwardleft_pistol",
        "walkforwardright_pistol",
        "runforward_pistol",
        "runforwardleft_pistol",
        "runforwardright_pistol",
        "walkbackward_pistol",
        "walkbackwardleft_pistol",
        "walkbackwardright_pistol",
        "runbackward_pistol",
        "runbackwardleft_pistol",
        "runbackwardright_pistol",
        "crouchforward_pistol",
        "crouchforwardleft_pistol",
        "crouchforwardright_pistol",
        "crouchbackward_pistol",
        "crouchbackwardleft_pistol",
        "crouchbackwardright_pistol",
        "strafeleft_crouch_pistol",
        "straferight_crouch_pistol",
        "strafeleft_walk_pistol",
        "straferight_walk_pistol",
        "strafeleft_run_pistol",
        "straferight_run_pistol",
        "jumpup_pistol",
        "jumpidle_pistol",
        "jumpdown_pistol",
        "holster_pistol_right",
        "equip_pistol_right",
        "holster_pistol_left",
        "equip_pistol_left",
        "reload_pistol",
        "pistol_fire",
        "pistol_fire_crouch",
        "low",
        "low_crouch",
        "walkforward_low",
        "walkforwardleft_low",
        "walkforwardright_low",
        "runforward_low",
        "runforwardleft_low",
        "runforwardright_low",
        "walkbackward_low",
        "walkbackwardleft_low",
        "walkbackwardright_low",
        "runbackward_low",
        "runbackwardleft_low",
        "runbackwardright_low",
        "crouchforward_low",
        "crouchforwardleft_low",
        "crouchforwardright_low",
        "crouchbackward_low",
        "crouchbackwardleft_low",
        "crouchbackwardright_low",
        "strafeleft_crouch_low",
        "straferight_crouch_low",
        "strafeleft_walk_low",
        "straferight_walk_low",
        "strafeleft_run_low",
        "straferight_run_low",
        "jumpup_low",
        "jumpidle_low",
        "jumpdown_low",
        "holster_low_right",
        "equip_low_right",
        "holster_low_left",
        "equip_low_left",
        "reload_low",
        "low_fire",
        "low_fire_crouch",
        "mini_chaingun",
        "mini_chaingun_fire",
        "equip_knife",
        "equip_knife_crouch",
        "holster_knife",
        "holster_knife_crouch",
        "knife_fire1",
        "knife_fire2",
        "knife_fire3",
        "knife_crouch_fire1",
        "knife_crouch_fire2",
        "knife_crouch_fire3",
        "knife_run_fire1",
        "knife_run_fire2",
        "knife_run_fire3",
        "seq_fire1",
        "equip_grenade",
        "equip_grenade_crouch",
        "holster_grenade",
        "holster_grenade_crouch",
        "grenade_run_fire1_end",
        "grenade_fire2",
        "grenade_crouch_fire1",
        "grenade_crouch_fire2",
        "grenade_run_fire1_idle",
        "locking_down",
        "lockdown",
        "lockdown_fire",
        "locking_up",
        "jumpthrust",
        "jumpthrust_forward",
        "jumpthrust_backward",
        "base_fire_comet",
        "base_fire_quasar",
        "base_fire_starfire",
        "pain01_base",
        "pain02_base",
        "pain03_base",
        "pain01_pistol",
        "pain02_pistol",
        "pain03_pistol",
        "pain01_rifle",
        "pain02_rifle",
        "pain03_rifle",
        "pain01_low",
        "pain02_low",
        "pain03_low",
        "pain01_lockdown",
        "pain02_lockdown",
        "pain03_lockdown",
        "death01_base",
        "death02_base",
        "death03_base",
        "death04_base",
        "death05_base",
        "death01_base_crouch",
        "death02_base_crouch",
        "death03_base_crouch",
        "death04_base_crouch",
        "death05_base_crouch",
        "death01_pistol",
        "death02_pistol",
        "death03_pistol",
        "death04_pistol",
        "death05_pistol",
        "death01_pistol_crouch",
        "death02_pistol_crouch",
        "death03_pistol_crouch",
        "death04_pistol_crouch",
        "death05_pistol_crouch",
        "death01_rifle",
        "death02_rifle",
        "death03_rifle",
        "death04_rifle",
        "death05_rifle",
        "death01_rifle_couch",
        "death02_rifle_crouch",
        "death03_rifle_crouch",
        "death04_rifle_crouch",
        "death05_rifle_crouch",
        "death01_low",
        "death02_low",
        "death03_low",
        "death04_low",
        "death05_low",
        "death01_low_crouch",
        "death02_low_crouch",
        "death03_low_crouch",
        "death04_low_crouch",
        "death05_low_crouch",
        "death01_lockdown",
        "death02_lockdown",
        "death03_lockdown",
        "gettinghit_front",
        "gettinghit_back",
        nullptr,
        "pain01_pistol_crouch",
        "pain02_pistol_crouch",
        "pain03_pistol_crouch",
        "pain01_base_crouch",
        "pain02_base_crouch",
        "pain03_base_crouch",
        "pain01_rifle_crouch",
        "pain02_rifle_crouch",
        "pain03_rifle_crouch",
        "pain01_low_crouch",
        "pain02_low_crouch",
        "pain03_low_crouch",
        "module_charge_soldier_start",
        "module_charge_soldier_idle",
        "module_charge_soldier_end",
        "low_adv_ace_plant_03",
        "sword",
        "sword_crouch",
        "walkforward_sword",
        "walkforwardleft_sword",
        "walkforwardright_sword",
        "runforward_sword",
        "runforwardleft_sword",
        "runforwardright_sword",
        "walkbackward_sword",
        "walkbackwardleft_sword",
        "walkbackwardright_sword",
        "runbackward_sword",
        "runbackwardleft_sword",
        "runbackwardright_sword",
        "crouchforward_sword",
        "crouchforwardleft_sword",
        "crouchforwardright_sword",
        "crouchbackward_sword",
        "crouchbackwardleft_sword",
        "crouchbackwardright_sword",
        "strafeleft_crouch_sword",
        "straferight_crouch_sword",
        "strafeleft_walk_sword",
        "straferight_walk_sword",
        "strafeleft_run_sword",
        "straferight_run_sword",
        "equip_sword",
        "equip_sword_crouch",
        "holster_sword",
        "holster_sword_crouch",
        "sword_fire1",
        "sword_fire2",
        "sword_fire3",
        "sword_crouch_fire1",
        "sword_crouch_fire2",
        "sword_crouch_fire3",
        "sword_run_fire1",
        "sword_run_fire2",
        "sword_run_fire3",
};

// The table is built on the first call and shared by every soldier afterwards. Filling it with the
// null name first means that the indices below the first bound one, and 353, yield a valid null
// reference instead of an unset entry.
const std::array<StringRef, ClientAvatar::kAnimationCount>& AnimationTable() {
    static const std::array<StringRef, ClientAvatar::kAnimationCount> table = [] {
        std::array<StringRef, ClientAvatar::kAnimationCount> names;
        names.fill(StringRef::NullName());
        for (int32_t i = ClientAvatar::kFirstBoundAnimation; i < ClientAvatar::kAnimationCount;
             ++i) {
            // The name array starts at the first bound index, so the offset must be taken off:
            // index 12 reads element 0, "base_charge", and index 117 reads element 105, "base".
            // Inserting a name in the middle would shift every later index and break the numbers
            // written out in this code.
            const char* name = kAnimationNames[i - ClientAvatar::kFirstBoundAnimation];
            if (name != nullptr) {
                names[static_cast<size_t>(i)] = InternName(name);
            }
        }
        return names;
    }();
    return table;
}

// The locomotion rows by index r - 3 f + 4 (0 forward-left .. 8 back-right).
constexpr int32_t kCrouchRow[9] = {133, 132, 134, 138, 118, 139, 136, 135, 137};
// The centre entry, index 4, is the standing animation 117, since no direction means no step.
// Index 3 is a pure strafe to the left, 140, and index 7 is straight back, 126.
constexpr int32_t kWalkRow[9] = {120, 119, 121, 140, 117, 141, 127, 126, 128};
// Same layout as the walk row, with the same standing animation 117 in the centre, so choosing
// between walk and run makes no difference to a soldier without a direction.
constexpr int32_t kRunRow[9] = {123, 122, 124, 142, 117, 143, 130, 129, 131};
// The move angle of each index, counter-clockwise positive.
constexpr int32_t kMoveAngles[9] = {2048, 0, -2048, 4096, 0, -4096, 6144, 8192, -6144};

// Left and right are two-bit masks, and either bit is enough to count as that direction. Together
// the four masks fill the low six bits, 0x3F, which UpdateMoveFromVelocity replaces as a unit.
constexpr uint32_t kForward = 0x1, kBackward = 0x2, kLeft = 0x0C, kRight = 0x30;

// Returns 1, 0 or -1. The backward bit is shifted down so that both bits weigh the same, and
// holding both cancels out: 1 - 1 = 0.
int32_t ForwardOf(uint32_t flags) {
    return static_cast<int32_t>(flags & kForward) - static_cast<int32_t>((flags & kBackward) >> 1);
}

// Returns 1 for right, -1 for left and 0 for neither or both. The masks are tested against zero
// because their raw values would not be 1.
int32_t RightOf(uint32_t flags) {
    return ((flags & kRight) != 0 ? 1 : 0) - ((flags & kLeft) != 0 ? 1 : 0);
}

// The walk and run speeds of a direction: forward, backward, strafe, still.
void DirectionSpeeds(const Avatar& avatar, int32_t f, int32_t r, float& walk, float& run) {
    // Forward and backward take precedence over strafing, so a forward-left diagonal (f = 1, r =
    // -1) uses the forward speeds.
    if (f > 0) {
        walk = avatar.GetWalkSpeed();
        run = avatar.GetRunSpeed();
    } else if (f < 0) {
        walk = avatar.GetWalkBackwardSpeed();
        run = avatar.GetRunBackwardSpeed();
    } else if (r != 0) {
        walk = avatar.GetStrafeWalkSpeed();
        run = avatar.GetStrafeRunSpeed();
    } else {
        walk = run = 0.0f;
    }
}

// Follows the same precedence as DirectionSpeeds, but a crouched soldier has a single speed for
// each direction, and 0 when there is none.
float CrouchSpeed(const Avatar& avatar, int32_t f, int32_t r) {
    if (f > 0) {
        return avatar.GetCrouchSpeed();
    }
    if (f < 0) {
        return avatar.GetCrouchBackwardSpeed();
    }
    return r != 0 ? avatar.GetStrafeCrouchSpeed() : 0.0f;
}

// Height is left out, so falling or climbing does not count as ground speed.
float HorizontalLength(const Vector3d& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace FILE_LOCAL
}  // namespace

// Any index is accepted. Out of range values such as -1, which means no animation elsewhere in
// this class, give the null name instead of reading outside the table.
StringRef AvatarBody::GetAnimationName(int32_t index) {
    if (index < 0 || index >= ClientAvatar::kAnimationCount) {
        return StringRef::NullName();
    }
    return FILE_LOCAL::AnimationTable()[static_cast<size_t>(index)];
}

// Reserves the index range in the engine's animation system, with the avatar as the callback, and
// then binds each name to its index. The engine is reached through the avatar, so a null avatar
// ends the call just as a null system does.
void AvatarBody::RegisterAnimations(ClientAvatar* avatar, engine3d::E3DHandle system) {
    engine3d::Engine3d* engine = avatar != nullptr ? avatar->Engine() : nullptr;
    if (system.IsNull() || engine == nullptr) {
        return;
    }
    (void)engine->ReserveAnimIndex(
        system, ClientAvatar::kAnimationCount,
        avatar != nullptr ? static_cast<engine3d::E3D_AnimationCallback*>(avatar) : nullptr);
    // The slots below the first bound index are reserved but get no name here; 353 is bound to the
    // null name.
    for (int32_t i = ClientAvatar::kFirstBoundAnimation; i < ClientAvatar::kAnimationCount; ++i) {
        (void)engine->AnimId(system, i, GetAnimationName(i));
    }
}

// Hands the animation system to the deferred queue for release. Clearing the handle afterwards
// makes a repeated call do nothing, so the same system is not released twice.
void AvatarBody::ReleaseBodyAnimation() {
    if (mSoldier.mBodyAnimation.IsNull()) {
        return;
    }
    if (DeferredCommandQueue* queue = mSoldier.Queue()) {
        ReleaseRequest request;
        request.kind = ReleaseRequest::kAnimationSystem;
        request.system = mSoldier.mBodyAnimation;
        (void)DeferredCommandQueue::QueueOrRelease(queue, mSoldier.Engine(), request);
    }
    mSoldier.mBodyAnimation = engine3d::E3DHandle();
}

// Builds the animation system for the current body mesh. The old system is released first and the
// head bone reset, so an early return for a missing mesh or engine leaves no state from the
// previous body behind.
void AvatarBody::CreateBodyAnimation() {
    ReleaseBodyAnimation();
    mSoldier.mHeadBone = 0;
    const engine3d::E3DHandle body = mSoldier.GetMeshSequence(0);
    engine3d::Engine3d* engine = mSoldier.Engine();
    if (body.IsNull() || engine == nullptr) {
        return;
    }
    static const StringRef kHeadBone = InternName("bip01_head");
    mSoldier.mHeadBone = engine->GetBoneIndex(body, kHeadBone);
    static const StringRef kHeavy[3] = {InternName("hvytr"), InternName("olhev"),
                                        InternName("zuhev")};
    static const StringRef kFemale = InternName("olflite");
    static const StringRef kMale = InternName("olmlite");
    const Avatar& avatar = *mSoldier.GetAvatar();
    // Sex and exosuit type both select the package, and exosuit type 2 wins: its package depends
    // on the empire alone.
    StringRef package = avatar.GetSex() == 2 ? kFemale : kMale;
    if (avatar.GetExosuitType() == 2) {
        // Only 0 to 2 index the three packages; any other empire value falls back to the first.
        const int32_t empire = avatar.GetEmpire();
        package = kHeavy[empire >= 0 && empire <= 2 ? empire : 0];
    }
    // The new system has played nothing yet. If the old index were kept, QueueBodyAnimation would
    // take the first request for that same index as a repeat and drop it.
    mSoldier.mQueuedAnimation = -1;
    mSoldier.mBodyAnimation = engine->CreateAnimationSystem(body, package);
    // Looked up here once per body, then attached by QueueBodyAnimation to requests that move only
    // the arms.
    static const StringRef kJustArms = InternName("just_arms");
    mArmsTemplate = engine->LocateBoneTemplate(kJustArms);
    RegisterAnimations((&mSoldier), mSoldier.mBodyAnimation);
    // RegisterAnimations checks for a null system itself, but the audio callback is registered
    // directly and needs its own test.
    if (!mSoldier.mBodyAnimation.IsNull()) {
        (void)engine->RegisterAudioCallback(mSoldier.mBodyAnimation, (&mSoldier));
    }
}

// Sends one animation to the deferred queue, and remembers its index so that callers may ask for
// the same animation on every update without restarting it.
void AvatarBody::QueueBodyAnimation(int32_t index, float rate, bool armsOnly) {
    // Only the index is compared. A new rate or arms-only setting for the index already queued has
    // no effect until that index is forgotten.
    if (index == mSoldier.mQueuedAnimation) {
        return;
    }
    // A negative index sends nothing to the engine. It only forgets the last request, so the next
    // call is accepted even for the same animation.
    if (index < 0) {
        mSoldier.mQueuedAnimation = -1;
        return;
    }
    // The index is recorded before the queue and the system are tested, so it is remembered even
    // if nothing can be sent. CreateBodyAnimation resets it when a new system is made.
    mSoldier.mQueuedAnimation = index;
    mQueuedArmsOnly = armsOnly;
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (queue == nullptr || mSoldier.mBodyAnimation.IsNull()) {
        return;
    }
    AnimationRequest request;
    request.system = mSoldier.mBodyAnimation;
    request.name = GetAnimationName(index);
    request.index = index;
    request.speed = rate;
    // Without arms-only the template keeps the request's default value.
    if (armsOnly) {
        request.boneTemplate = mArmsTemplate;
    }
    // The soldier is the listener for this request; OnAnimationFailed, OnAvatarEvent and the other
    // callbacks work on the same soldier's state.
    request.listener = (&mSoldier);
    (void)queue->QueueAnimationRequest(request);
}

// Turns a base locomotion index into the matching one for the held item by adding a fixed offset.
// This works because the grip blocks of the name table repeat the order of the base block.
int32_t AvatarBody::MapToGrip(int32_t index, int32_t grip) {
    // Only 117 to 146 have counterparts. Autorun, 125, exists in the base block alone, and values
    // such as -1, 0, 284 or 287 pass through unchanged.
    if (index < 117 || index > 146 || index == 125) {
        return index;
    }
    // The other blocks have no autorun row, so from 126 on the offset is one smaller. With grip 2,
    // 122 "runforward_base" becomes 155 "runforward_rifle" (+33), while 126 "walkbackward_base"
    // becomes 158 "walkbackward_rifle" (+32).
    const bool early = index <= 124;  // before the autorun row, one more to skip
    switch (grip) {
        // The pistol block: 117 becomes 186 and 146 becomes 214.
        case 1:
            return index + (early ? 69 : 68);
        case 2:
            return index + (early ? 33 : 32);
        // The low block: 117 becomes 222 and 146 becomes 250.
        case 3:
            return index + (early ? 105 : 104);
        // Shares the low block except when standing, where 258 "mini_chaingun" replaces 222.
        case 4:
            return index == 117 ? 258 : index + (early ? 105 : 104);
        // The sword block ends with its strafes and has no jumps. The three jump indices therefore
        // stay on the base animations; adding 252 to 144 would give 396, which is "equip_sword".
        case 5:
            return index >= 144 ? index : index + (early ? 253 : 252);
        default:
            return index;
    }
}

// Supplies the grip for MapToGrip. With nothing held, or no inventory item behind the held object,
// the result is 0, which leaves the base animations in place.
int32_t AvatarBody::GetHeldGripClass() const {
    GameObject* held = mSoldier.GetHeldObject();
    const auto* item =
        held != nullptr ? As<const ClientInventoryObject>(ClientGameObject::Of(held)) : nullptr;
    return item != nullptr ? static_cast<int32_t>(item->GetAnimationTypeCode()) : 0;
}

// Reduces a velocity to forward (1), back (-1) and right (1), left (-1) steps relative to the
// facing. These pairs have the same form as the results of ForwardOf and RightOf.
std::array<int32_t, 2> AvatarBody::GetMoveDirection(const Vector3d& velocity, int32_t facing,
                                                    float minimum) {
    const float speed = FILE_LOCAL::HorizontalLength(velocity);
    // A speed equal to the minimum still counts as standing, so zero velocity gives no direction
    // even with a minimum of 0.
    if (speed <= minimum) {
        return {0, 0};
    }
    const size_t angle = static_cast<size_t>(MaskHeading(facing));
    const float fx = gCosTable[angle];
    const float fy = gSinTable[angle];
    // An axis counts once its share exceeds half the speed, that is, within 60 degrees of it. At
    // speed 10 and 20 degrees off straight ahead the shares are about 9.4 and 3.4 against 5, so it
    // is plain forward; at 45 degrees both are about 7.1, so it is a diagonal.
    const float t = speed * 0.5f;
    const float along = velocity.x * fx + velocity.y * fy;
    // Positive to the right of the facing: at heading 0 the facing is +x, and a velocity towards
    // -y gives a positive value.
    const float cross = velocity.x * fy - velocity.y * fx;
    const int32_t f = along > t ? 1 : (along < -t ? -1 : 0);
    const int32_t r = cross > t ? 1 : (cross < -t ? -1 : 0);
    return {f, r};
}

// Picks the base-grip locomotion index from speed, direction and stance. The caller applies the
// grip afterwards, so the result must stay within the base block.
int32_t AvatarBody::ChooseLocomotion(const Avatar& avatar) const {
    Vector3d v;
    mSoldier.GetVelocityVector(v);
    v.z = 0.0f;
    // The larger of the stored and the actual speed is used, so the legs keep moving if either of
    // them shows movement.
    const float s = std::max(mSoldier.mSpeed, FILE_LOCAL::HorizontalLength(v));
    int32_t f = FILE_LOCAL::ForwardOf(mSoldier.mMoveFlags);
    int32_t r = FILE_LOCAL::RightOf(mSoldier.mMoveFlags);
    // With no direction in the move flags, or opposite ones that cancel, a soldier may still be
    // carried along. The direction is then taken from his velocity.
    if (f == 0 && r == 0) {
        const bool local = mSoldier.GetBehavior() != nullptr && mSoldier.GetBehavior()->IsLocal();
        const float maximum = avatar.GetRunSpeed();
        // The local soldier is measured against his run speed and must exceed a quarter of it.
        // Others are measured against 10, so the threshold of 0.05 means a speed above 0.5. A run
        // speed of 0 gives ratio 0 instead of a division by zero.
        const float ratio = local ? (maximum > 0.0f ? s / maximum : 0.0f) : s / 10.0f;
        if (ratio > (local ? 0.25f : 0.05f)) {
            const auto direction = GetMoveDirection(v, avatar.GetOrientation()[2], 0.25f);
            f = direction[0];
            r = direction[1];
        }
    }
    const bool crouched = avatar.TestAvatarFlag(Avatar::kCrouched);
    // On a zip line path the legs do not step, whatever the speed; -1 means no path.
    if (avatar.GetZipLinePath() != -1) {
        return crouched ? 118 : 117;
    }
    // Both steps lie in -1 to 1, so the index stays within 0 to 8. Forward (f = 1, r = 0) gives 1,
    // and back-right (f = -1, r = 1) gives 8.
    const size_t index = static_cast<size_t>(r - 3 * f + 4);
    if (crouched) {
        return FILE_LOCAL::kCrouchRow[index];
    }
    float walk = 0.0f;
    float run = 0.0f;
    FILE_LOCAL::DirectionSpeeds(avatar, f, r, walk, run);
    // Running starts a fifth of the way from walk to run speed: with a walk of 3 and a run of 8,
    // above 4. Exosuit type 2 is excluded and stays on the walk row at any speed.
    const bool running = s > 0.0f && avatar.GetExosuitType() != 2 && s > walk + (run - walk) * 0.2f;
    return running ? FILE_LOCAL::kRunRow[index] : FILE_LOCAL::kWalkRow[index];
}

// Updates the aim pose, then chooses the base animation by priority: the first matching state
// wins. The early branches store their index as it is, while those that reach the end pass through
// the grip mapping. The result is only stored in mBaseAnimation; nothing is queued here.
void AvatarBody::UpdateBaseAnimation(float dt) {
    // Other soldiers are updated at most about ten times a second: their elapsed time is gathered
    // until it reaches 0.1. The local player is updated on every call.
    if (!mSoldier.IsLocalPlayer()) {
        mSoldier.mHeadTimer += dt;
        if (mSoldier.mHeadTimer < 0.1f) {
            return;
        }
        mSoldier.mHeadTimer = 0.0f;
    }
    Avatar& avatar = *mSoldier.GetAvatar();
    const auto& view = avatar.GetViewOrientation();
    // Pitch is negated before clamping. The limit of 4096 is a quarter turn, as angles here wrap
    // at 0x4000. A view pitch of 5000 becomes -5000 and is held at -4096.
    const int32_t pitch = std::clamp(-view[2], -4096, 4096);
    const int32_t yaw = std::clamp(view[1], -4096, 4096);
    // A pose request is sent only when an angle has changed, so a steady aim adds nothing to the
    // queue.
    if (pitch != mSoldier.mAimPitch || yaw != mSoldier.mAimYaw) {
        mSoldier.mAimPitch = pitch;
        mSoldier.mAimYaw = yaw;
        if (DeferredCommandQueue* queue = mSoldier.Queue();
            queue != nullptr && !mSoldier.mBodyAnimation.IsNull()) {
            PoseRequest request;
            request.system = mSoldier.mBodyAnimation;
            request.angles[0] = pitch;
            request.angles[1] = yaw;
            (void)queue->QueuePoseRequest(request);
        }
    }
    // A dead or bailing soldier has no base animation. The test comes after the pose update, so
    // his aim angles are still kept current.
    if (avatar.IsDestroyed() || mSoldier.mStateBits.Test(ClientAvatar::kBitBailFall)) {
        mSoldier.mBaseAnimation = -1;
        return;
    }
    int32_t b = -1;
    // Walks forward with the base grip: returning here skips MapToGrip, so a held item does not
    // change the animation.
    if (mSoldier.mStateBits.Test(21)) {
        mSoldier.mBaseAnimation = 119;
        return;
    }
    if (mSoldier.mStateBits.Test(22)) {
        mSoldier.mBaseAnimation = mSoldier.GetZipLineAnimation(1, 1);
        return;
    }
    // Index 9 lies below the first bound index, so the name table has no animation for it.
    if (mSoldier.mStateBits.Test(6) && !mSoldier.mStateBits.Test(8)) {
        mSoldier.mBaseAnimation = 9;
        return;
    }
    // The charge runs in stages. With empty hands the start flag is used up once to give 366, the
    // start animation. Later updates give 367, the idle one, once both other charge flags are
    // clear; until then the result is -1. OnAnimationTrigger clears those two flags on 366 and
    // 368.
    if (avatar.TestAvatarFlag(Avatar::kChargingModule) ||
        avatar.TestAvatarFlag(Avatar::kImprinting)) {
        if (mSoldier.mStateBits.Test(ClientAvatar::kBitModuleChargeStart) &&
            mSoldier.GetHeldObject() == nullptr) {
            b = 366;
            mSoldier.mStateBits.Clear(ClientAvatar::kBitModuleChargeStart);
        } else if (!mSoldier.mStateBits.Test(ClientAvatar::kBitModuleChargeStart) &&
                   !mSoldier.mStateBits.Test(ClientAvatar::kBitModuleCharge60) &&
                   !mSoldier.mStateBits.Test(ClientAvatar::kBitModuleCharge61)) {
            b = 367;
        }
        mSoldier.mBaseAnimation = b;
        return;
    }
    // Only the forward and backward flags matter here; a purely sideways thrust uses the neutral
    // 287. None of the three is changed by the grip mapping.
    if (avatar.TestAvatarFlag(Avatar::kJumpThrust)) {
        const int32_t d = FILE_LOCAL::ForwardOf(mSoldier.mMoveFlags);
        b = d > 0 ? 288 : (d < 0 ? 289 : 287);
    } else if (avatar.TestFlag(GameObject::kFlagForcedStale) && mSoldier.mPhysics != nullptr) {
        // The airborne idle is the default, but a landing animation already under way must not be
        // replaced by it.
        b = 145;
        const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
        const bool noLift = armor == nullptr || !(armor->capacitorJumpLift > 0.0f);
        // 146 is the base landing, 178 the rifle's and 214 the pistol's. The last two are kept
        // only if the armor gives no capacitor jump lift, which includes having no armor record.
        if (mSoldier.mBaseAnimation == 146 ||
            (noLift && (mSoldier.mBaseAnimation == 178 || mSoldier.mBaseAnimation == 214))) {
            // 178 and 214 are already grip indices and lie outside the mapped range, so MapToGrip
            // below does not shift them a second time.
            b = mSoldier.mBaseAnimation;
        }
    } else if (mSoldier.IsLocalPlayer() || !mSoldier.mStateBits.Test(27)) {
        if (avatar.TestAvatarFlag(Avatar::kAnchored) || avatar.TestAvatarFlag(Avatar::kAnchoring)) {
            // While leaving the anchored state he returns to the standing animation, which is then
            // fitted to his grip; 284 "lockdown" is not.
            b = avatar.TestAvatarFlag(Avatar::kLeavingAnchored) ? 117 : 284;
        } else if (avatar.TestAvatarFlag(Avatar::kAutorun)) {
            Vector3d v;
            mSoldier.GetVelocityVector(v);
            const float s = FILE_LOCAL::HorizontalLength(v);
            // Autorun needs more than 0.6 of the two speeds added together: with a walk of 3 and a
            // run of 8, above 6.6. Slower movement shows the ordinary run, and 0.1 or less shows
            // standing.
            if (s > 0.6f * (avatar.GetWalkSpeed() + avatar.GetRunSpeed())) {
                b = 125;
            } else {
                b = s > 0.1f ? 122 : 117;
            }
        } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitInteraction)) {
            // Using something: the body holds still on the idle slot.
            b = 0;
        } else {
            b = ChooseLocomotion(avatar);
        }
    } else {
        // A soldier who is not the local player and has state bit 27 set shows the airborne idle.
        b = 145;
    }
    // The one place where the grip is applied, so the branches above work with base indices.
    mSoldier.mBaseAnimation = MapToGrip(b, GetHeldGripClass());
}

// Derives the move flags and speed from a velocity, so that ChooseLocomotion can read them just as
// it reads flags set by input. A destroyed object keeps its last values.
void AvatarBody::UpdateMoveFromVelocity(const Vector3d& velocity) {
    if (mSoldier.mGameObject->IsDestroyed()) {
        return;
    }
    const auto direction =
        GetMoveDirection(velocity, mSoldier.mGameObject->GetOrientation()[2], 0.1f);
    // Clears only the six direction bits; any higher bits in the word survive.
    uint32_t flags = mSoldier.mMoveFlags & ~0x3Fu;
    if (direction[0] > 0) {
        flags |= FILE_LOCAL::kForward;
    } else if (direction[0] < 0) {
        flags |= FILE_LOCAL::kBackward;
    }
    if (direction[1] > 0) {
        // Sets both bits of the pair, which RightOf reads as a single step of 1.
        flags |= FILE_LOCAL::kRight;
    } else if (direction[1] < 0) {
        flags |= FILE_LOCAL::kLeft;
    }
    mSoldier.mMoveFlags = flags;
    mSoldier.mSpeed = FILE_LOCAL::HorizontalLength(velocity);
}

// Works the other way round from UpdateMoveFromVelocity: the move flags give the angle and the
// speed. It does not alter the flags themselves.
void AvatarBody::UpdateMoveFromInput(float dt) {
    Avatar& avatar = *mSoldier.GetAvatar();
    if (avatar.IsDestroyed()) {
        return;
    }
    int32_t f = FILE_LOCAL::ForwardOf(mSoldier.mMoveFlags);
    int32_t r = FILE_LOCAL::RightOf(mSoldier.mMoveFlags);
    // In these states the direction is treated as zero for this update only. The held flags
    // remain, so movement resumes once the state ends.
    if (mSoldier.mStateBits.Test(ClientAvatar::kBitUseOutstanding) || mSoldier.mStateBits.Test(6)) {
        f = r = 0;
    }
    const size_t index = static_cast<size_t>(r - 3 * f + 4);
    // The mask wraps negative angles into 0 to 16383: forward-right is -2048 and becomes 14336.
    // Standing still also gives 0, the same as straight ahead, so the speed must tell them apart.
    mMoveAngle = FILE_LOCAL::kMoveAngles[index] & 0x3FFF;
    float speed = 0.0f;
    // The order sets the priority: state bit 18 stops him outright, then a changing autorun speed
    // applies, then crouching, and last the ordinary walk or run.
    if (mSoldier.mStateBits.Test(18)) {
        speed = 0.0f;
    } else if (mSoldier.mStateBits.Test(ClientAvatar::kBitAutorunAccelerating) ||
               mSoldier.mStateBits.Test(ClientAvatar::kBitAutorunDecelerating)) {
        speed = mSoldier.UpdateAutorunSpeed(dt);
    } else if (avatar.TestAvatarFlag(Avatar::kCrouched)) {
        speed = FILE_LOCAL::CrouchSpeed(avatar, f, r);
    } else {
        float walk = 0.0f;
        float run = 0.0f;
        FILE_LOCAL::DirectionSpeeds(avatar, f, r, walk, run);
        // Autorun overrides the walking flag, so an autorunning soldier moves at run speed.
        const bool walking =
            avatar.TestAvatarFlag(Avatar::kWalking) && !avatar.TestAvatarFlag(Avatar::kAutorun);
        speed = walking ? walk : run;
    }
    mSoldier.mSpeed = speed;
}

void ClientAvatar::OnAnimationFailed(int32_t argument) {
    (void)argument;
    // Forgetting the index lets the same animation be requested again; otherwise
    // QueueBodyAnimation would drop the retry as a repeat.
    mQueuedAnimation = -1;
}

// Mode 0 tells OnAvatarEvent that the number is an animation index and not a step code.
void AvatarBody::OnAnimationEvent(int32_t index) {
    mSoldier.OnAvatarEvent(index, 0);
}

// Translates a trigger inside an animation into a step code that does not depend on the grip, and
// passes it on in mode 1. A holster code is the matching equip code plus 12: equipping a rifle on
// the right gives 3, holstering it gives 15.
void AvatarBody::OnAnimationTrigger(int32_t index) {
    int32_t code = -1;
    switch (index) {
        // Rifle and low grip share codes 15, 3, 16 and 4, since both use the same animation roles:
        // holster right, equip right, holster left, equip left.
        case 179:
        case 251:
            code = 15;
            break;
        case 180:
        case 252:
            code = 3;
            break;
        case 181:
        case 253:
            code = 16;
            break;
        case 182:
        case 254:
            code = 4;
            break;
        // The pistol has its own four codes, with the same roles in the same order.
        case 215:
            code = 13;
            break;
        case 216:
            code = 1;
            break;
        case 217:
            code = 14;
            break;
        case 218:
            code = 2;
            break;
        // Knife and sword share one equip code, for both standing and crouching; their holster
        // animations share 17.
        case 260:
        case 261:
        case 396:
        case 397:
            code = 5;
            break;
        case 262:
        case 263:
        case 398:
        case 399:
            code = 17;
            break;
        case 274:
        case 275:
            code = 6;
            break;
        case 276:
        case 277:
            code = 18;
            break;
        // The end of the running throw and the crouched throw both lead to OnGrenadeReady.
        case 278:
        case 280:
            code = ClientAvatar::kStepGrenadeReady;
            break;
        // This trigger and the two charge triggers act at once and return, because they have no
        // step code to pass on.
        case 283:
            PlaceAnchorFootprints();
            return;
        case 366:
            mSoldier.mStateBits.Clear(ClientAvatar::kBitModuleCharge60);
            return;
        case 368:
            mSoldier.mStateBits.Clear(ClientAvatar::kBitModuleCharge61);
            return;
        // Returning here keeps the initial -1 from being sent as a step code.
        default:
            return;
    }
    mSoldier.OnAvatarEvent(code, 1);
}

// Serves two kinds of number, told apart by the mode: step codes when it is not 0, animation
// indices when it is 0. The ranges overlap, as step code 15 is also an animation index, so the
// step codes must be dealt with first.
void ClientAvatar::OnAvatarEvent(int32_t code, int32_t mode) {
    if (mode != 0) {
        // The holster and draw moments belong to the held items; a throw's
        // end readies the next grenade.
        if (code == kStepGrenadeReady) {
            mArms.OnGrenadeReady();
        }
        return;
    }
    // This range holds the charge and emote animations ahead of the locomotion block. An event
    // from one of them frees the action code.
    if (code >= 12 && code <= 116) {
        mActionCode = -1;
        return;
    }
    switch (code) {
        // The four jump-up animations: base, rifle, pistol and low. The airborne idle follows each
        // directly in the table, so code + 1 moves on to it: 212 "jumpup_pistol" leads to 213
        // "jumpidle_pistol".
        case 144:
        case 176:
        case 212:
        case 248:
            mBaseAnimation = code + 1;
            // Queued at once, so the airborne idle does not have to wait for the next
            // UpdateBaseAnimation.
            mBody.QueueBodyAnimation(mBaseAnimation, 1.0f);
            break;
        case kPlantingAnimation:
            (void)CancelTimedEvent(mPlantingWatch);
            // The watch on the planting is cancelled first, since the animation has delivered its
            // event and the item can now be put down.
            mArms.PutDownDeployable();
            break;
        default:
            break;
    }
}

void ClientAvatar::OnAnimationAudio(int kind) {
    switch (kind) {
        case 0:
        case 1:
            // Kind 0 is a walking step (step kind 1), kind 1 a running one.
            mSounds.PlayFootstep(IsLocalPlayer(), kind == 0 ? 1 : 0);
            break;
        case 2:
            // Kind 2 plays no sound here; it only raises a state bit.
            mStateBits.Set(7);
            break;
        default:
            break;
    }
}

// The body keeps a reference to its soldier, and most of its state lives in the soldier's fields.
// The soldier must therefore outlive it, and the accessors below read or write those fields
// directly.
AvatarBody::AvatarBody(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarBody::~AvatarBody() = default;

bool AvatarBody::IsViewTurning() const {
    return mSoldier.mStateBits.Test(ClientAvatar::kBitViewTurn);
}

int32_t AvatarBody::GetViewTurnRate() const {
    return mSoldier.mViewTurnRate;
}

const std::array<int32_t, 3>& AvatarBody::GetViewTurnTarget() const {
    return mSoldier.mViewTurnTarget;
}

uint32_t AvatarBody::GetMoveFlags() const {
    return mSoldier.mMoveFlags;
}

// Replaces the whole word, including the bits above 0x3F that UpdateMoveFromVelocity preserves.
void AvatarBody::SetMoveFlags(uint32_t flags) {
    mSoldier.mMoveFlags = flags;
}

float AvatarBody::GetMoveSpeed() const {
    return mSoldier.mSpeed;
}

// Holds only until the next update from velocity or input, as both overwrite the speed.
void AvatarBody::SetMoveSpeed(float speed) {
    mSoldier.mSpeed = speed;
}

// Gives -1 when no base animation applies, for instance after an update of a destroyed soldier.
int32_t AvatarBody::GetBaseAnimation() const {
    return mSoldier.mBaseAnimation;
}

// The last index requested, or -1 if it was reset, cleared or reported as failed. It does not
// prove that the animation is playing.
int32_t AvatarBody::GetQueuedAnimation() const {
    return mSoldier.mQueuedAnimation;
}

int32_t AvatarBody::GetFullBodyAnimation() const {
    return mSoldier.mFullBodyAnimation;
}

int32_t AvatarBody::GetActionCode() const {
    return mSoldier.mActionCode;
}

// The code stays until it is set again or OnAvatarEvent resets it to -1 after a charge or emote
// animation.
void AvatarBody::SetActionCode(int32_t code) {
    mSoldier.mActionCode = code;
}

// UpdateBaseAnimation keeps both aim angles between -4096 and 4096, with the pitch negated
// relative to the view.
int32_t AvatarBody::GetAimPitch() const {
    return mSoldier.mAimPitch;
}

int32_t AvatarBody::GetAimYaw() const {
    return mSoldier.mAimYaw;
}

int32_t AvatarBody::GetFallState() const {
    return mSoldier.mFallState;
}

void AvatarBody::SetFallState(int32_t state) {
    mSoldier.mFallState = state;
}

// Null after a release and until CreateBodyAnimation succeeds, so callers must test it.
engine3d::E3DHandle AvatarBody::GetBodyAnimation() const {
    return mSoldier.mBodyAnimation;
}

// Time gathered towards the next update of a soldier who is not the local player;
// UpdateBaseAnimation does not advance it for the local one.
float AvatarBody::GetHeadTimer() const {
    return mSoldier.mHeadTimer;
}
