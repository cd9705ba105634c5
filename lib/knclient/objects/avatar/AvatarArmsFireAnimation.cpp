// The soldier's body following the held weapon: the watch of its shots and
// fire-mode changes, the fire animation of each shot and the knife's swing.
#include "game_engine/Engine3d.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knclient/properties/ClientArmorProperties.h"
#include "knclient/properties/ClientWeaponProperties.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/ArmorProperties.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

// The held weapon's notices the soldier follows; the third (its ammunition)
// is watched only while a thrown grenade waits for rounds.
constexpr uint32_t kWatchedCodes[] = {Weapon_Fired, Weapon_FireModeChanged};
// Kept out of kWatchedCodes because it has its own lifetime: OnGrenadeReady adds this watch, and
// it ends when rounds arrive or when the held object changes.
constexpr uint32_t kDroppedCode = Weapon_AmmunitionChanged;
constexpr int32_t kKnifeSwing = 273;  // "seq_fire1"

}  // namespace FILE_LOCAL
}  // namespace

// Must be told of each change of the held object, with the old one, or notices of a put-away
// weapon keep coming. Either pointer may be null, for a draw from empty hands or a plain put-away.
void AvatarArms::WatchHeldWeapon(GameObject* now, GameObject* old) {
    using namespace FILE_LOCAL;
    GameObjectManager* objects = mSoldier.mGameObject->GetManager();
    // An unchanged object returns early, so a running wait for ammunition keeps its watch; going
    // on would remove it below and never add it back.
    if (objects == nullptr || now == old) {
        return;
    }
    if (old != nullptr) {
        // Removed whether or not a grenade was waiting, so the ammunition watch never outlives the
        // holding of the object.
        objects->RemoveObjectObserver((&mSoldier), old, kDroppedCode);
        for (uint32_t code : kWatchedCodes) {
            objects->RemoveObjectObserver((&mSoldier), old, code);
        }
    }
    if (now != nullptr) {
        for (uint32_t code : kWatchedCodes) {
            objects->AddObjectObserver((&mSoldier), now, code);
        }
    }
}

void AvatarArms::OnHeldWeaponNotice(GameObjectMessage& message) {
    // A notice can concern an object that has since left the hand. The null test comes first
    // because with empty hands a null subject would compare equal.
    if (message.mSubject == nullptr || message.mSubject != mSoldier.GetHeldObject()) {
        return;
    }
    // The watch covers every held object, so a gun's mode change gets here too; PlayKnifeAnimation
    // turns away whatever is not a knife.
    if (message.mCode == Weapon_FireModeChanged) {
        PlayKnifeAnimation();
        return;
    }
    if (message.mCode == Weapon_AmmunitionChanged) {
        const auto* weapon = As<const Weapon>(message.mSubject);
        // Both conditions matter: a notice that comes while the count is still zero leaves the bit
        // and the watch in place for the next one.
        if (weapon != nullptr && mSoldier.mStateBits.Test(ClientAvatar::kBitAwaitingRounds) &&
            weapon->GetAmmoCount(-1) != 0) {
            mSoldier.mStateBits.Clear(ClientAvatar::kBitAwaitingRounds);
            // The wait ends once: the bit and the watch go before the draw animation is queued, so
            // later ammunition changes don't replay it.
            if (GameObjectManager* objects = mSoldier.mGameObject->GetManager()) {
                objects->RemoveObjectObserver((&mSoldier), message.mSubject,
                                              FILE_LOCAL::kDroppedCode);
            }
            PlayReadyAnimation(*message.mSubject);
        }
        return;
    }
    if (message.mCode != Weapon_Fired) {
        return;
    }
    Avatar& avatar = *mSoldier.GetAvatar();
    // Done ahead of the visibility tests below because it changes the avatar's state and must also
    // happen for a soldier nobody sees. What follows only concerns the picture.
    if (const ClientArmorProperties* armor = mSoldier.Condition().GetArmorRecord();
        armor != nullptr && armor->abilityEndsOnFire &&
        avatar.TestAvatarFlag(Avatar::kCapacitorEngaged)) {
        avatar.SetCapacitorEngaged(false);
    }
    if (!mSoldier.IsInView()) {
        return;
    }
    if (!mSoldier.mLooks.IsBodyDetailed()) {
        return;
    }
    const auto* client = As<const ClientWeapon>(mSoldier.Of(message.mSubject));
    const ClientWeaponProperties* record = client != nullptr ? client->GetWeaponRecord() : nullptr;
    const auto* weapon = As<const Weapon>(message.mSubject);
    // A delay of zero or less plays the animation at once, and melee weapons ignore the delay
    // altogether.
    if (record != nullptr && record->avatarFireAnimDelay > 0 && weapon != nullptr &&
        !weapon->IsMelee()) {
        // The body follows the shot late; a shot whose animation still
        // waits takes no second one.
        if (mSoldier.mFireAnimationEvent == nullptr) {
            mSoldier.mFireAnimationEvent = mSoldier.ScheduleTimedEvent(
                ClientAvatar::kEventFireAnimation, record->avatarFireAnimDelay, 0, 0, 0);
        }
        return;
    }
    PlayWeaponFireAnimation();
}

// Works from its input alone, without touching the soldier. The order of the tests is the
// priority: heavy suit, knife, grenade, then grip. An index left at -1 tells the caller to play
// nothing.
AvatarArms::FireAnimationChoice AvatarArms::ChooseFireAnimation(const FireAnimationInput& in) {
    FireAnimationChoice out;
    // Alternates two knife swings from shot to shot. Standing still in the first mode, shot count
    // 4 gives 264 + 1 = 265 and count 5 gives 264.
    const bool even = in.shots % 2 == 0;
    if (in.heavy) {
        // The suit's own arms: its arm weapons have their own fire.
        constexpr int32_t kArmFire[4] = {149, 290, 291, 292};
        // Anchoring outranks the arm weapon. The range test guards the table index: 2 picks 291,
        // while 0 or an unexpected value falls back to 149.
        out.index = in.anchored                            ? 285
                    : in.heavyArm >= 1 && in.heavyArm <= 3 ? kArmFire[in.heavyArm]
                                                           : kArmFire[0];
        return out;
    }
    if (in.knife) {
        // Crouching is tested before movement, so a crouched swing always takes the whole body,
        // and the second mode has a single form with no alternation.
        if (in.crouched) {
            out.index = in.knifeSecondMode ? 269 : (even ? 268 : 267);
            return out;
        }
        if (in.knifeSecondMode) {
            out.index = in.moving ? 272 : 266;
        } else {
            out.index = (in.moving ? 270 : 264) + (even ? 1 : 0);
        }
        // While he moves, the swing is limited to the arms; standing, it takes the whole body.
        out.armsOnly = in.moving;
        return out;
    }
    if (in.grenade) {
        out.index = in.crouched ? 280 : 278;
        out.armsOnly = true;
        return out;
    }
    // Cycles the three swings of grip 5. A count of 7 leaves 1, so the index is 401 standing, 404
    // crouched and 407 moving.
    const int32_t third = static_cast<int32_t>(in.shots % 3);
    switch (in.grip) {
        case 1:
            out.index = in.crouched ? 221 : 220;
            break;
        case 2:
            out.index = in.crouched ? 185 : 184;
            break;
        case 3:
            // Only standing: the heavy grip has no crouched fire.
            out.index = in.crouched ? -1 : 256;
            break;
        case 5:
            out.usesFireRate = true;
            if (in.crouched) {
                out.index = 403 + third;
            } else if (in.moving) {
                out.index = 406 + third;
                out.armsOnly = true;
            } else {
                out.index = 400 + third;
            }
            break;
        // An unlisted grip keeps -1, so no animation is played for it.
        default:
            break;
    }
    return out;
}

// Looks the weapon up by its record's name in the worn armour's list. Missing armour, a missing
// record or no match gives the neutral 1.0.
float AvatarArms::GetFireRateFactor(const Weapon& weapon) const {
    const Armor* armor = mSoldier.GetAvatar()->GetArmor();
    const ArmorProperties* record = armor != nullptr ? armor->GetArmorProperties() : nullptr;
    const GameObjectProperties* weaponRecord = weapon.GetProperties();
    if (record == nullptr || weaponRecord == nullptr) {
        return 1.0f;
    }
    const uint32_t mode = weapon.GetFireMode();
    for (const FireRateMultiplierSet& set : record->fireRateMultipliers) {
        // The mode indexes the multipliers, so a set too short for it is passed over and the
        // search goes on. With two multipliers, modes 0 and 1 are served and mode 2 ends at 1.0
        // unless a later set matches.
        if (set.weaponName == weaponRecord->GetName() && mode < set.multipliers.size()) {
            // A factor of 0 or less would stop or reverse the swing.
            const float factor = set.multipliers[mode];
            return factor > 0.0f ? factor : 1.0f;
        }
    }
    return 1.0f;
}

void AvatarArms::PlayWeaponFireAnimation() {
    Avatar& avatar = *mSoldier.GetAvatar();
    GameObject* held = mSoldier.GetHeldObject();
    auto* client = As<ClientWeapon>(mSoldier.Of(held));
    // The kind test is what makes the static_cast to Weapon below valid.
    if (client == nullptr || !held->IsKindOf(ObjectClassId::Weapon)) {
        return;
    }
    const auto& weapon = static_cast<const Weapon&>(*held);
    const ClientWeaponProperties* record = client->GetWeaponRecord();
    if ((record != nullptr &&
         record->TestWeaponClientFlag(ClientWeaponProperties::kSuppressAvatarFireAnim)) ||
        avatar.TestAvatarFlag(Avatar::kChargingModule) ||
        avatar.TestAvatarFlag(Avatar::kAnchoring) || avatar.TestAvatarFlag(Avatar::kAnchored) ||
        avatar.TestAvatarFlag(Avatar::kLeavingAnchored) || avatar.IsDestroyed()) {
        return;
    }
    const StringRef loaded = weapon.GetProjectileType();
    // The null test has to stand first, since the next one reads the first character.
    if (loaded.IsNull() || loaded.c_str()[0] == '\0' || loaded == StringRef("none")) {
        return;
    }
    const bool grenade = held->IsKindOf(ObjectClassId::HandGrenade);
    const bool airborne = avatar.TestFlag(GameObject::kFlagForcedStale);
    const bool keys = (mSoldier.mMoveFlags & ClientAvatar::kMoveAll) != 0;
    // Guns have no moving form in ChooseFireAnimation, so they stop here; melee weapons and
    // grenades go on, using arms-only animations where the choice asks for them.
    if (!weapon.IsMelee() && !grenade &&
        (keys || airborne || avatar.TestAvatarFlag(Avatar::kJumpThrust))) {
        return;
    }
    FireAnimationInput in;
    in.heavy = avatar.GetExosuitType() == ClientAvatar::kHeavyExosuit;
    in.anchored = avatar.TestAvatarFlag(Avatar::kAnchored);
    in.crouched = avatar.TestAvatarFlag(Avatar::kCrouched);
    in.moving = keys || airborne;
    in.grip = static_cast<int32_t>(client->GetAnimationTypeCode());
    in.knife = client->IsKnife();
    in.grenade = grenade;
    in.knifeSecondMode = weapon.GetFireMode() != 0;
    in.shots = client->GetShotCounter(-1);
    // The flags are tested in order and the first one set wins; the numbers must match the order
    // of kArmFire in ChooseFireAnimation.
    in.heavyArm = client->TestWeaponFlag(ClientWeapon::kModelComet)      ? 1
                  : client->TestWeaponFlag(ClientWeapon::kModelQuasar)   ? 2
                  : client->TestWeaponFlag(ClientWeapon::kModelStarfire) ? 3
                                                                         : 0;
    const FireAnimationChoice choice = ChooseFireAnimation(in);
    // Leaves before the grenade is hidden and before a negative index can reach the queue, for
    // example with grip 3 while crouched.
    if (choice.index < 0) {
        return;
    }
    if (grenade) {
        // The grenade leaves the hand with the throw.
        if (engine3d::Engine3d* engine = mSoldier.Engine();
            engine != nullptr && !mSoldier.mBodyAnimation.IsNull()) {
            (void)engine->ReleaseAllInfluence(mSoldier.mBodyAnimation, false);
        }
        // Hidden even when there is no engine or body animation to release.
        client->SetShown(false);
    }
    mSoldier.Body().QueueBodyAnimation(
        choice.index, choice.usesFireRate ? GetFireRateFactor(weapon) : 1.0f, choice.armsOnly);
}

void AvatarArms::PlayKnifeAnimation() {
    Avatar& avatar = *mSoldier.GetAvatar();
    GameObject* held = mSoldier.GetHeldWeaponObject();
    const auto* client = As<const ClientWeapon>(mSoldier.Of(held));
    if (avatar.IsDestroyed() || client == nullptr || !client->IsKnife()) {
        return;
    }
    const auto& knife = static_cast<const Weapon&>(*held);
    // Set before the airborne test, so the flag follows the knife's mode even when no swing is
    // shown.
    mSoldier.GetFlags().Set(ClientAvatar::kFlagWeaponCharged, knife.GetFireMode() != 0);
    if (!avatar.TestFlag(GameObject::kFlagForcedStale)) {
        mSoldier.Body().QueueBodyAnimation(FILE_LOCAL::kKnifeSwing, 1.0f,
                                           (mSoldier.mMoveFlags & ClientAvatar::kMoveAll) != 0);
    }
}

// Only the local player waits for rounds; any other soldier gets the draw animation whatever the
// count says. OnHeldWeaponNotice finishes the wait.
void AvatarArms::OnGrenadeReady() {
    GameObject* held = mSoldier.GetHeldWeaponObject();
    const auto* weapon = As<const Weapon>(held);
    if (weapon == nullptr) {
        return;
    }
    if (mSoldier.IsLocalPlayer() && weapon->GetAmmoCount(-1) == 0) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitAwaitingRounds);
        if (GameObjectManager* objects = mSoldier.mGameObject->GetManager()) {
            objects->AddObjectObserver((&mSoldier), held, FILE_LOCAL::kDroppedCode);
        }
        return;
    }
    PlayReadyAnimation(*held);
}

void AvatarArms::PlayReadyAnimation(const GameObject& weapon) {
    // On the move only the arms take the draw; standing, the whole body.
    const bool moving = mSoldier.GetAvatar()->TestAvatarFlag(Avatar::kMoving);
    // Slot 0 is passed whichever holster the item belongs to. Movement is read from the avatar's
    // flag here, not from the movement keys as for the fire animations.
    mSoldier.Body().QueueBodyAnimation(GetWeaponAnimationIndex(0, &weapon), 1.0f, moving);
}
