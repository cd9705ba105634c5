// Holsters and the held item: the holster keys' requests, the draw and
// put-away presentation timed to the item's own times, the hand-over when
// those times end, and where a holstered item hangs.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/parts/KorvaneGameImplants.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/items/ClientArmor.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/sound/SoundRequest.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/Armor.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleAvatarMountPoint.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "knobjects/shared/weapons/WeaponProperties.h"

namespace {
namespace FILE_LOCAL {

// The tag under which this code writes its error lines to the log.
constexpr const char* kCategory = "ClientAvatar";
// The shared avatar's events the holster keys post: put away, draw.
constexpr int32_t kEventPutAway = 8;
// A draw carries the GUID of the item to take in hand, while a put-away carries only zeros. That
// GUID is what lets UseHolster ask whether a draw of one given item is still queued.
constexpr int32_t kEventDraw = 9;
// Slots run from 0 to 5. The same six is written out by hand in the 0x3F mask of
// RefreshHolsterVisibility and in the step ranges and the step back by 6 in OnHolsterStep, so a
// change here must be carried there too.
constexpr uint32_t kHolsterSlots = 6;
// A hand grenade ignores the armour's table.
constexpr int32_t kGrenadeDraw = 274;
// The crouched form of either grenade animation is the next index: 274 becomes 275 for the draw,
// 276 becomes 277 for the put-away.
constexpr int32_t kGrenadePutAway = 276;

// A null item counts as no grenade, so callers need no check of their own.
bool IsGrenade(const GameObject* item) {
    return item != nullptr && item->IsKindOf(ObjectClassId::HandGrenade);
}

// Goes from the shared armour to its client side, or null when he wears none. The cast is not
// checked at run time, so the armour's client object must really be a ClientArmor.
const ClientArmor* ArmorOf(const Avatar& avatar) {
    const Armor* armor = avatar.GetArmor();
    return armor != nullptr ? static_cast<const ClientArmor*>(armor->GetClientArmor()) : nullptr;
}

// The grip code picks the column of the armour's animation and holster tables. An item without a
// client inventory object has grip 0.
uint32_t GripOf(const GameObject* item) {
    const auto* client =
        As<const ClientInventoryObject>(ClientGameObject::Of(const_cast<GameObject*>(item)));
    // The const_cast above only serves the lookup; the result is held as const again and nothing
    // is written through it.
    return client != nullptr ? client->GetAnimationTypeCode() : 0u;
}

// The crouched forms of the knife's and the sword's animations.
int32_t Crouched(int32_t index) {
    // Only these four indices have a crouched twin, which directly follows them: 260 gives 261,
    // 398 gives 399. Every other index, -1 for "no animation" included, passes through unchanged.
    switch (index) {
        case 260:
        case 262:
        case 396:
        case 398:
            return index + 1;
        default:
            return index;
    }
}

// The command rank a weapon asks of its holder (0 for other items).
uint32_t RequiredCommandRank(const GameObject& item) {
    // Both the cast and the properties may come back null. Either way the rank is 0, and no
    // unsigned command rank is below that, so the item is never refused for rank.
    const auto* weapon = As<const Weapon>(&item);
    const WeaponProperties* properties =
        weapon != nullptr ? weapon->GetWeaponProperties() : nullptr;
    return properties != nullptr ? properties->requiredCommandRank : 0u;
}

// True while at least one implant is in the middle of going on or off. A soldier without implants
// is never switching.
bool AnyImplantSwitching(const Implants* implants) {
    if (implants == nullptr) {
        return false;
    }
    for (uint32_t n = 0; n < Implants::kSlotCount; ++n) {
        if (implants->IsActivating(n) || implants->IsDeactivating(n)) {
            return true;
        }
    }
    return false;
}

// Rounds to the nearest millisecond, so 1.25 s gives 1250. Zero and negative times give 0, which
// keeps a negative value out of the unsigned cast.
uint32_t Milliseconds(float seconds) {
    return seconds > 0.0f ? static_cast<uint32_t>(std::lround(seconds * 1000.0f)) : 0u;
}

}  // namespace FILE_LOCAL
}  // namespace

// The holsters are the first children of the avatar. The range check comes before the cast, so the
// slot -1 that stands for "no holster" yields null instead of a huge index.
GameObject* AvatarArms::GetHolsterItem(int32_t slot) const {
    const Avatar& avatar = *mSoldier.GetAvatar();
    if (slot < 0 || static_cast<uint32_t>(slot) >= avatar.GetSlotCount()) {
        return nullptr;
    }
    return avatar.GetChildAt(static_cast<uint32_t>(slot));
}

// Returns true only when the request was taken up. It merely posts put-away and draw events on the
// shared avatar and keeps mHeldHolster in step; the visible movement is run by
// OnHeldObjectChanged.
bool ClientAvatar::UseHolster(int32_t index) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (avatar.GetExosuitType() == kHeavyExosuit) {
        return false;
    }
    // Not while a reload or an implant's switch runs.
    if ((GetHeldWeaponObject() != nullptr && mStateBits.Test(kBitReloading)) ||
        mWeaponActionEvent != nullptr || AnyImplantSwitching(avatar.GetImplants())) {
        return false;
    }
    // An active implant that bars weapons goes off first: the session asks
    // for every implant it may switch off (none while on probation), and the
    // draw follows when an implant reports its change (ReplayPendingHolster).
    if (Implants* implants = avatar.GetImplants()) {
        // One active implant that forbids weapons is enough to hold the draw back; inactive ones
        // do not count.
        bool blocked = false;
        for (uint32_t n = 0; n < Implants::kSlotCount; ++n) {
            blocked = blocked || (implants->IsActive(n) && !implants->IsWeaponOk(n));
        }
        if (blocked) {
            if (SessionFace* game = Session()) {
                (void)game->ImplantControl().DeactivateAllImplants();
            }
            // The key is remembered and false returned, because nothing has been drawn yet.
            // ReplayPendingHolster runs the whole request again later, with all checks made
            // afresh.
            mPendingHolster = index;
            return false;
        }
    }
    const bool local = IsLocalPlayer();
    // Null for an empty holster and also for index -1, which the offline branch below accepts as a
    // plain put-away.
    GameObject* item = mArms.GetHolsterItem(index);
    GameObject* held = avatar.GetHeldObject();
    SessionFace* game = Session();
    if (game != nullptr && game->TestStateBit(SessionFace::kBitOffline)) {
        // Offline nobody answers: the request stands for the answer.
        if (local && item != nullptr && item->IsKindOf(ObjectClassId::Weapon) &&
            RequiredCommandRank(*item) > avatar.GetCommandRank()) {
            // The rank is tested before anything is removed or posted, so a refused weapon leaves
            // the held item and the queued events as they were.
            mControls.ShowCenterMessage("@NotEnoughCommandRankToUseObject");
            return false;
        }
        // Either -1 or the key of the holster already in use means "put away".
        if (index == -1 || index == mHeldHolster) {
            // The draw of this very item is still queued, so a second press is ignored instead of
            // cancelling it.
            if (item != nullptr && avatar.HasEventWith(kEventDraw, item->GetGuid())) {
                return false;
            }
            // Leftover events go first; a stale draw would otherwise bring an item back after this
            // put-away.
            avatar.RemoveEvents(kEventDraw);
            avatar.RemoveEvents(kEventPutAway);
            mHeldHolster = -1;
            if (held != nullptr) {
                avatar.PostEvent(kEventPutAway, 0, 0);
            }
            return true;
        }
        if (item == nullptr) {
            mArms.RefuseEmptyHolster(index);
            return false;
        }
        avatar.RemoveEvents(kEventDraw);
        // Recorded at once, before the draw is carried out, so the next press of the same key is
        // recognised as a put-away.
        mHeldHolster = index;
        if (held != nullptr) {
            avatar.PostEvent(kEventPutAway, 0, 0);
        }
        avatar.PostEvent(kEventDraw, item->GetGuid(), 0);
        return true;
    }
    if (item == nullptr) {
        mArms.RefuseEmptyHolster(index);
        return false;
    }
    if (local) {
        if (!item->IsAllowed()) {
            mControls.ShowCenterMessage("@NotAllowed");
            return false;
        }
        // Only the local player is checked and told why he is refused; for other soldiers the
        // request goes on without these tests.
        if (!avatar.CanUseObject(item)) {
            if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
                hud->notices->ShowNoCertification();
            }
            return false;
        }
        if (item->IsKindOf(ObjectClassId::Weapon) &&
            RequiredCommandRank(*item) > avatar.GetCommandRank()) {
            mControls.ShowCenterMessage("@NotEnoughCommandRankToUseObject");
            return false;
        }
    }
    if (index == mHeldHolster) {
        // The same key again puts the item away once its draw is done (or
        // at once in a charging pose).
        const bool charging = avatar.TestAvatarFlag(Avatar::kChargingModule) ||
                              avatar.TestAvatarFlag(Avatar::kImprinting);
        // The switch bit is set by OnHolsterStep when a draw or a timed put-away has ended. Until
        // then a repeated key does nothing, so a quick double press cannot put away an item still
        // on its way to the hand.
        if (!(mStateBits.Test(kBitHolsterSwitch) && item == held) && !charging) {
            return false;
        }
        avatar.PostEvent(kEventPutAway, 0, 0);
        if (local) {
            // Cleared so that further keys can tell that this put-away is still running; the step
            // that ends it sets the bit again.
            mStateBits.Clear(kBitHolsterSwitch);
        }
        mHeldHolster = -1;
        return true;
    }
    GameObject* previous = avatar.GetPreviousHeldObject();
    // Reaching for the item he has just let go is refused until the running switch is done.
    if (item == previous && !mStateBits.Test(kBitHolsterSwitch)) {
        return false;
    }
    // Another holster: put away what is held, then draw.
    avatar.RemoveEvents(kEventDraw);
    // Pending events of an earlier key are dropped so that only the latest choice is carried out.
    avatar.RemoveEvents(kEventPutAway);
    mHeldHolster = index;
    if (held != nullptr) {
        // The put-away must be posted before the draw: the hand has to be empty first, and
        // OnHeldObjectChanged treats a direct change from item to item as a hand-over without
        // animation.
        avatar.PostEvent(kEventPutAway, 0, 0);
    }
    avatar.PostEvent(kEventDraw, item->GetGuid(), 0);
    if (local) {
        // With no previous item, as on a first draw, the bit becomes false and stays so until the
        // draw's step sets it. A change from one item to another leaves it true.
        mStateBits.Set(kBitHolsterSwitch, previous != nullptr && previous != item);
    }
    return true;
}

// The local player gets a chat line and the error sound; for any other soldier the attempt is only
// logged.
void AvatarArms::RefuseEmptyHolster(int32_t index) {
    if (mSoldier.IsLocalPlayer()) {
        mSoldier.Seat().PrintChatKey("@NoObjectInHolster");
        mSoldier.Controls().PlayErrorSound();
        return;
    }
    klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "UseHolster",
              "Client %d attempted to use empty holster %d!",
              static_cast<int>(mSoldier.mGameObject->GetGuid()), index);
}

// Does nothing while no key waits or while an implant is still switching, so it may be called at
// every implant change.
void AvatarArms::ReplayPendingHolster() {
    if (mSoldier.mPendingHolster == -1 ||
        FILE_LOCAL::AnyImplantSwitching(mSoldier.GetAvatar()->GetImplants())) {
        return;
    }
    const int32_t index = mSoldier.mPendingHolster;
    // Cleared before the call, because UseHolster may store a new pending index when another
    // implant still bars weapons; clearing afterwards would lose it.
    mSoldier.mPendingHolster = -1;
    (void)mSoldier.UseHolster(index);
}

// Gives the draw animation for a slot, or -1 when there is none, which PlayHolsterAnimation takes
// as "finish at once". Grenades are answered first and so need neither armour nor a valid slot.
int32_t AvatarArms::GetWeaponAnimationIndex(int32_t slot, const GameObject* item) const {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *mSoldier.GetAvatar();
    const bool crouched = avatar.TestAvatarFlag(Avatar::kCrouched);
    if (IsGrenade(item)) {
        return crouched ? kGrenadeDraw + 1 : kGrenadeDraw;
    }
    const ClientArmor* armor = ArmorOf(avatar);
    if (armor == nullptr || slot < 0) {
        return -1;
    }
    const int32_t index = armor->GetDrawAnimation(static_cast<uint32_t>(slot), GripOf(item));
    return crouched ? Crouched(index) : index;
}

// The counterpart of GetWeaponAnimationIndex for the way back, with the same order of cases but
// the armour's holster table.
int32_t AvatarArms::GetPutAwayAnimationIndex(int32_t slot, const GameObject* item) const {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *mSoldier.GetAvatar();
    const bool crouched = avatar.TestAvatarFlag(Avatar::kCrouched);
    if (IsGrenade(item)) {
        return crouched ? kGrenadePutAway + 1 : kGrenadePutAway;
    }
    const ClientArmor* armor = ArmorOf(avatar);
    if (armor == nullptr || slot < 0) {
        return -1;
    }
    const int32_t index = armor->GetHolsterAnimation(static_cast<uint32_t>(slot), GripOf(item));
    return crouched ? Crouched(index) : index;
}

// Plays one draw or put-away and schedules the step that OnHolsterStep will handle. The caller
// passes two step codes: instantData when nothing can be played, animatedData when the animation
// runs. Returns whether it was queued.
bool AvatarArms::PlayHolsterAnimation(int32_t index, float seconds, int32_t instantData,
                                      int32_t animatedData) {
    mSoldier.mFullBodyAnimation = index;
    engine3d::Engine3d* engine = mSoldier.Engine();
    // Without an index, an engine or a body animation the step is still scheduled, with no delay.
    // Skipping it would leave the item neither in the hand nor on the holster.
    if (index < 0 || engine == nullptr || mSoldier.mBodyAnimation.IsNull()) {
        (void)mSoldier.ScheduleTimedEvent(ClientAvatar::kEventStep, 0, 0, 0, instantData);
        return false;
    }
    // The play rate is the animation's length over the item's time: a 1.2 s animation for an item
    // that takes 0.6 s plays at 2.0, and its step comes after 600 ms.
    const float duration = engine->GetAnimationDuration(mSoldier.mBodyAnimation, index);
    // The animation lasts the item's own time; a time of 0 or less plays it
    // at its own speed and the step completes at once.
    mSoldier.Body().QueueBodyAnimation(
        index, duration > 0.0f && seconds > 0.0f ? duration / seconds : 1.0f, true);
    mSoldier.SetBusyTime(seconds);
    (void)mSoldier.ScheduleTimedEvent(ClientAvatar::kEventStep, FILE_LOCAL::Milliseconds(seconds),
                                      0, 0, animatedData);
    return true;
}

// Three cases follow: from empty hand to an item, from one item to another, and from an item to
// empty hand. A normal holster change passes through the third and then the first.
void AvatarArms::OnHeldObjectChanged(GameObject* now, GameObject* old) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    if (mSoldier.mLooks.IsCoffin()) {
        return;
    }
    // Reset before the cases are told apart, so a put-away or a hand-over leaves no kind bit of
    // the old item behind.
    mSoldier.mHeldKindBits = 0;
    mSoldier.mPutAwayTimed = false;
    WatchHeldWeapon(now, old);
    const Behavior* behavior = mSoldier.GetBehavior();
    // Animation is skipped for a soldier out of view, unless his behaviour is local, and also for
    // a heavy exosuit or a destroyed soldier.
    const bool instant = (!mSoldier.IsInView() && (behavior == nullptr || !behavior->IsLocal())) ||
                         avatar.GetExosuitType() == ClientAvatar::kHeavyExosuit ||
                         avatar.IsDestroyed();
    if (now != nullptr && old == nullptr) {
        const int32_t slot = static_cast<int32_t>(now->GetSlotIndex());
        // A drawn item starts with its plain sight.
        if (auto* item = As<ClientInventoryObject>(mSoldier.Of(now))) {
            item->ResetZoom();
        }
        if (instant) {
            AttachHeldItemToHand();
        } else if (now->GetParent() == mSoldier.mGameObject && slot >= 0 &&
                   static_cast<uint32_t>(slot) < kHolsterSlots) {
            const auto* inventory = As<const InventoryObject>(now);
            // Marks the draw as running until AttachHeldItemToHand clears the bit; the animated
            // step attaches the item only while it is set.
            mSoldier.mStateBits.Set(ClientAvatar::kBitDrawing);
            (void)PlayHolsterAnimation(GetWeaponAnimationIndex(slot, now),
                                       inventory != nullptr ? inventory->GetEquipTime() : 0.0f,
                                       ClientAvatar::kStepDrawn + slot,
                                       ClientAvatar::kStepDrawAnimated + slot);
        }
        // At most one kind bit is chosen. A weapon's own states are looked at only when the item
        // matched none of the tool kinds before it.
        if (now->IsKindOf(ObjectClassId::Applicator)) {
            mSoldier.mHeldKindBits = ClientAvatar::kHeldApplicator;
        } else if (now->IsKindOf(ObjectClassId::RemoteElectronicsKit)) {
            mSoldier.mHeldKindBits = ClientAvatar::kHeldRemoteKit;
        } else if (now->IsKindOf(ObjectClassId::Bank)) {
            mSoldier.mHeldKindBits = ClientAvatar::kHeldBank;
        } else if (now->IsKindOf(ObjectClassId::NanoDispenser)) {
            mSoldier.mHeldKindBits = ClientAvatar::kHeldNanoDispenser;
        } else if (now->IsKindOf(ObjectClassId::UplinkDevice)) {
            mSoldier.mHeldKindBits = ClientAvatar::kHeldUplink;
        } else if (const auto* weapon = As<const Weapon>(now)) {
            if (weapon->IsDeployableActive()) {
                mSoldier.mHeldKindBits = ClientAvatar::kHeldActiveDeployable;
            } else if (weapon->TestState(Weapon::kStateCharged) && !avatar.IsDestroyed()) {
                // Charge is kept as a flag of the soldier, not as a kind bit, and is taken off
                // again when the weapon leaves the hand.
                mSoldier.SetFlag(ClientAvatar::kFlagWeaponCharged, true);
            }
        }
        return;
    }
    if (now != nullptr && old != nullptr) {
        // Handed straight from one item to another: no put-away comes, so a
        // mount waiting for one waits no more.
        mSoldier.ClearUseTarget();
        return;
    }
    if (now == nullptr && old != nullptr) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitAwaitingRounds);
        // An item that no longer belongs to the soldier has no holster to return to. It counts as
        // slot -1 and gets no put-away animation.
        const int32_t slot = old->GetParent() == mSoldier.mGameObject
                                 ? static_cast<int32_t>(old->GetSlotIndex())
                                 : -1;
        if (old->IsKindOf(ObjectClassId::Weapon)) {
            mSoldier.SetFlag(ClientAvatar::kFlagWeaponCharged, false);
        }
        if (slot < 0 || static_cast<uint32_t>(slot) >= kHolsterSlots) {
            return;
        }
        // A soldier in a vehicle that stands on its creation pad puts his
        // item away unseen.
        const GameObject* seat = mSoldier.mGameObject->GetParent();
        const GameObject* pad = seat != nullptr ? seat->GetParent() : nullptr;
        if (instant || (pad != nullptr && pad->IsKindOf(ObjectClassId::VehicleCreationPad))) {
            HangItemOnHolster(slot);
        } else {
            const auto* inventory = As<const InventoryObject>(old);
            mSoldier.mStateBits.Set(ClientAvatar::kBitPuttingAway);
            mSoldier.mStateBits.Set(ClientAvatar::kBitGrenadeInSlot0, IsGrenade(old) && slot == 0);
            // True only when an animation was really queued. In the other case the step is due at
            // once and there is no put-away time to wait for.
            mSoldier.mPutAwayTimed = PlayHolsterAnimation(
                GetPutAwayAnimationIndex(slot, old),
                inventory != nullptr ? inventory->GetHolsterTime() : 0.0f,
                ClientAvatar::kStepPutAway + slot, ClientAvatar::kStepPutAwayDone + slot);
        }
        // The view's magnification goes with the item, unless a zoom implant
        // gave it; a weapon that zooms by its own sight always takes it.
        const auto* weapon = As<const Weapon>(old);
        if (!HasUsableZoomImplant() || (weapon != nullptr && weapon->IsOICW())) {
            ResetImplantZoom();
        }
    }
}

// Ends a draw, either directly for an instant one or from OnHolsterStep. The drawing bit is
// cleared first, so it does not linger even when the hand turns out to be empty.
void AvatarArms::AttachHeldItemToHand() {
    GameObject* held = mSoldier.GetHeldObject();
    ClientGameObject* client = mSoldier.Of(held);
    mSoldier.mStateBits.Clear(ClientAvatar::kBitDrawing);
    if (client == nullptr) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "EventNotify",
                  "Received timed event messsage to perform equip bone attachment but the avatar "
                  "has no weapon in hand");
        return;
    }
    // The heavy exosuit holds its weapon on the arm mount, not in a hand.
    if (mSoldier.GetAvatar()->GetExosuitType() == ClientAvatar::kHeavyExosuit) {
        mSoldier.AttachHeldItemToHands(*held);
        return;
    }
    static const StringRef kHand = InternName("hp_hand_right");
    static const StringRef kFinger = InternName("bip01_r_finger01");
    static const StringRef kItemHand = InternName("hp_hand");
    // A grenade sits on the finger bone and other items on the hand bone; the item's own
    // attachment point is the same for both.
    mSoldier.AttachChildObject(held, FILE_LOCAL::IsGrenade(held) ? kFinger : kHand, kItemHand, 0);
    // The item may have been hidden while it hung on the holster, as grenades are, so it must be
    // shown again once it is in the hand.
    if (client->TestFlag(ClientAvatar::Flag::kHiddenInContainer)) {
        client->SetFlag(ClientAvatar::Flag::kHiddenInContainer, false);
        client->SetShown(true);
    }
}

void ClientAvatar::AttachHeldItemToHands(GameObject& item) {
    Avatar& avatar = *GetAvatar();
    ClientGameObject* client = Of(&item);
    if (avatar.GetExosuitType() != kHeavyExosuit || client == nullptr) {
        return;
    }
    // The suit's arms follow the weapon: each heavy weapon has its own
    // loadout.  An item of no loadout leaves the suit as it is.
    if (avatar.GetArmor() != nullptr) {
        const int32_t loadout = Armor::GetHeavyWeaponLoadout(&item);
        // Loadout 0 means the item belongs to no heavy loadout. The suit is set only on a real
        // change, so taking up the same weapon again does not reapply it.
        if (loadout != 0 && loadout != avatar.GetWeaponLoadoutId()) {
            avatar.SetExosuit(kHeavyExosuit, loadout);
        }
    }
    static const StringRef kArmMount = InternName("hp_hand");
    static const StringRef kLeftMount = InternName("hp_hand_left");
    static const StringRef kLeftItem = InternName("hp_handleft");
    static const StringRef kRightMount = InternName("hp_hand_right");
    static const StringRef kRightItem = InternName("hp_handright");
    if (avatar.GetEmpire() != 0) {
        AttachChildObject(&item, kArmMount, kArmMount, 0);
    } else {
        // The AU suit's weapon is two pieces, one on each arm.
        AttachChildObject(&item, kLeftMount, kLeftItem, 0);
        AttachChildObject(&item, kRightMount, kRightItem, 1);
    }
    // Both the flag and the shown state are changed together here, as in the other places that
    // hide or show an item.
    client->SetFlag(Flag::kHiddenInContainer, false);
    client->SetShown(true);
}

// Puts an item back on the body after a put-away. A heavy exosuit has nothing hung on it, and an
// empty slot is passed over.
void AvatarArms::HangItemOnHolster(int32_t slot) {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *mSoldier.GetAvatar();
    GameObject* item = GetHolsterItem(slot);
    ClientGameObject* client = mSoldier.Of(item);
    if (avatar.GetExosuitType() == ClientAvatar::kHeavyExosuit || client == nullptr) {
        return;
    }
    const bool weapon = item->IsKindOf(ObjectClassId::Weapon);
    const ClientArmor* armor = ArmorOf(avatar);
    if (weapon && slot != 4 && armor != nullptr) {
        // The grip is turned into a table column; a negative column means the pose has none, and
        // the null name then skips the attachment.
        const int32_t column = ClientArmor::ColumnOfPose(GripOf(item));
        const StringRef bone = column < 0
                                   ? StringRef::NullName()
                                   : armor->GetHolsterBoneName(static_cast<uint32_t>(slot),
                                                               static_cast<uint32_t>(column));
        if (!bone.IsNull()) {
            mSoldier.AttachChildObject(item, bone, bone, 0);
        }
    }
    if (weapon && slot != 4 && !IsGrenade(item)) {
        return;
    }
    // Grenades, the knife and items that are not weapons hang unseen.
    client->SetFlag(ClientAvatar::Flag::kHiddenInContainer, true);
    client->SetShown(false);
}

// Hides or shows one holstered item on behalf of RefreshHolsterVisibility. Slot 4 is left alone,
// since HangItemOnHolster already keeps its item unseen.
void AvatarArms::SetHolsterItemVisible(int32_t slot, bool visible) {
    if (slot == 4) {
        return;
    }
    GameObject* item = GetHolsterItem(slot);
    ClientGameObject* client = mSoldier.Of(item);
    if (client == nullptr) {
        return;
    }
    const uint32_t bit = 1u << slot;
    if (!visible) {
        // The slot is noted only if the item was visible until now. One already hidden for another
        // reason gets no bit, so leaving the seat will not reveal it.
        if (!client->TestFlag(ClientAvatar::Flag::kHiddenInContainer)) {
            mSeatHiddenSlots |= bit;
            client->SetFlag(ClientAvatar::Flag::kHiddenInContainer, true);
            client->SetShown(false);
        }
        return;
    }
    // Only what a seat hid comes back: items kept unseen for other reasons
    // (grenades, tools, items not hung on any bone) would otherwise be drawn
    // where no bone holds them.
    if ((mSeatHiddenSlots & bit) == 0) {
        return;
    }
    // The bit is spent on showing the item; a later refresh finds nothing to undo until a seat
    // hides the slot again.
    mSeatHiddenSlots &= ~bit;
    client->SetFlag(ClientAvatar::Flag::kHiddenInContainer, false);
    client->SetShown(true);
}

void AvatarArms::OnChildMoved(GameObject* child, uint32_t oldSlot) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *mSoldier.GetAvatar();
    // The sign is tested before the cast, as -1 would turn into the largest unsigned value and
    // could match an invalid old slot.
    if (mSoldier.mHeldHolster >= 0 && static_cast<uint32_t>(mSoldier.mHeldHolster) == oldSlot) {
        avatar.RemoveEvents(kEventDraw);
        mSoldier.mHeldHolster = -1;
    }
    // The held item itself was moved away. The hand is emptied, and the item's holster time still
    // has to pass before the put-away counts as done.
    if (child != nullptr && child == avatar.GetHeldObject()) {
        avatar.SetHeldObject(nullptr);
        mSoldier.mHeldHolster = -1;
        const auto* inventory = As<const InventoryObject>(child);
        // A negative time is raised to 0, because the value is cast to an unsigned delay below.
        const float seconds =
            inventory != nullptr ? std::max(inventory->GetHolsterTime(), 0.0f) : 0.0f;
        mSoldier.SetBusyTime(seconds);
        (void)mSoldier.ScheduleTimedEvent(ClientAvatar::kEventStep,
                                          static_cast<uint32_t>(std::lround(seconds * 1000.0f)), 0,
                                          0, ClientAvatar::kStepPutAwayDone);
    }
    // Done for every moved child, held or not: what the soldier was about to use or was doing may
    // depend on the item that moved.
    mSoldier.ClearUseTarget();
    mSoldier.CancelCurrentAction();
}

// Any object may be passed, null included; only a medkit makes the sound.
void AvatarArms::PlayMedkitSound(const GameObject* object) {
    DeferredCommandQueue* queue = mSoldier.Queue();
    if (queue == nullptr || object == nullptr || !object->IsKindOf(ObjectClassId::Medkit)) {
        return;
    }
    static const StringRef kMedkitUse = InternName("object_medkit_use.wav");
    SoundRequest request;
    request.kind = SoundRequest::kTwoD;
    request.name = kMedkitUse;
    request.loopCount = 1;
    (void)queue->QueueSound(request);
}

// Works out a mask of slots to hide, one bit per slot, and then applies it slot by slot. It can be
// repeated freely, as SetHolsterItemVisible remembers what it has hidden.
void AvatarArms::RefreshHolsterVisibility() {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *mSoldier.GetAvatar();
    uint32_t hidden = 0;  // slot mask
    bool hideSoldier = false;
    // Seated (and not on his way out) the seat decides; the vehicle's own
    // rule for its occupants stands otherwise.
    const bool seatDecides =
        mSoldier.HasContainer() && !mSoldier.mStateBits.Test(ClientAvatar::kBitUseOutstanding);
    if (avatar.IsDestroyed()) {
        // 0x3F has the lowest six bits set, one for each holster slot.
        hidden = 0x3F;
    } else if (seatDecides) {
        const auto* vehicle = As<const Vehicle>(mSoldier.mGameObject->GetParent());
        const VehicleAvatarMountPoint* point =
            vehicle != nullptr ? vehicle->GetMountPointOfChild(mSoldier.mGameObject) : nullptr;
        const auto* seat = point != nullptr
                               ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(
                                     point->GetProperties())
                               : nullptr;
        using Seat = ClientVehicleAvatarMountPointProperties;
        // A seat that hides the whole soldier leaves the slots untouched, so the separate hip and
        // back flags are read only for seats that show him.
        if (seat != nullptr && seat->TestClientFlag(Seat::kHideAvatar)) {
            hideSoldier = true;
        } else if (seat != nullptr) {
            // The hip mask 0x3 covers slots 0 and 1, the back mask 0xC slots 2 and 3. A seat with
            // both flags gives 0xF, and slot 5 stays as it is.
            hidden |= seat->TestClientFlag(Seat::kHideHip) ? 0x3u : 0u;
            hidden |= seat->TestClientFlag(Seat::kHideBack) ? 0xCu : 0u;
        }
    }
    // A soldier taken out of the world (the destroyed sub-state) stays
    // hidden whatever his seat.
    if (!avatar.IsDestroyed() && !avatar.TestFlag(GameObject::kFlagDestroyedSubState)) {
        if (hideSoldier) {
            mSoldier.SetFlag(ClientAvatar::Flag::kHiddenInContainer, true);
            mSoldier.SetShown(false);
        } else if (!seatDecides && mSoldier.TestFlag(ClientAvatar::Flag::kHiddenInContainer)) {
            mSoldier.SetFlag(ClientAvatar::Flag::kHiddenInContainer, false);
            mSoldier.SetShown(true);
        }
    }
    if (!hideSoldier) {
        for (int32_t slot = 0; slot < static_cast<int32_t>(kHolsterSlots); ++slot) {
            SetHolsterItemVisible(slot, (hidden & (1u << slot)) == 0);
        }
    }
    // The alpha refresh a new child asked for stays due: a cloaked
    // soldier's new item takes his alpha.
}

void AvatarArms::RestartBaseAnimation() {
    // Forgets the running and the queued animation by setting both to -1, the value the animation
    // lookups use for "none".
    mSoldier.mBaseAnimation = -1;
    mSoldier.mQueuedAnimation = -1;
    mSoldier.mHeadTimer = 47.0f;
    mSoldier.SetFlag(ClientAvatar::Flag::kAlphaDirty, true);
}

// Takes up the step codes that PlayHolsterAnimation and OnChildMoved schedule. The code's range
// tells the kind of step, and its distance from the start of the range tells the slot.
void AvatarArms::OnHolsterStep(int32_t data) {
    if (data >= ClientAvatar::kStepDrawn && data < ClientAvatar::kStepDrawn + 6) {
        AttachHeldItemToHand();
    } else if (data >= ClientAvatar::kStepDrawAnimated &&
               data < ClientAvatar::kStepDrawAnimated + 6) {
        // If the item has reached the hand by another way, the bit is already clear and the late
        // step must not attach it a second time.
        if (mSoldier.mStateBits.Test(ClientAvatar::kBitDrawing)) {
            AttachHeldItemToHand();
        }
    } else if (data >= ClientAvatar::kStepPutAway && data < ClientAvatar::kStepPutAwayDone) {
        mSoldier.mStateBits.Clear(ClientAvatar::kBitPuttingAway);
        if (data == ClientAvatar::kStepPutAway + 5) {
            // The grenade's own step: it hangs from the slot it came from.
            HangItemOnHolster(mSoldier.mStateBits.Test(ClientAvatar::kBitGrenadeInSlot0) ? 0 : 1);
            mSoldier.mStateBits.Clear(ClientAvatar::kBitGrenadeInSlot0);
        } else {
            HangItemOnHolster(data - ClientAvatar::kStepPutAway);
        }
    } else if (data >= ClientAvatar::kStepPutAwayDone && data <= ClientAvatar::kStepPutAwayLast) {
        // A timed put-away has only this one step, so the hanging is done here first, by running
        // the plain put-away step of the same slot. That call clears the bit.
        if (mSoldier.mStateBits.Test(ClientAvatar::kBitPuttingAway)) {
            OnHolsterStep(data - 6);
        }
        // Comes after the item is hung and before OnPutAwayDone, so a mount tried again there
        // finds the put-away finished.
        RestartBaseAnimation();
        // A mount waiting for the put-away is tried again.
        OnPutAwayDone();
        mSoldier.mStateBits.Set(ClientAvatar::kBitHolsterSwitch);
        return;
    }
    RestartBaseAnimation();
    // Draw steps end the switch and free the holster keys. A plain put-away step does not set the
    // bit here.
    if (data < ClientAvatar::kStepPutAway) {
        mSoldier.mStateBits.Set(ClientAvatar::kBitHolsterSwitch);
    }
}

// Most of the state lives in the soldier and is reached through this reference, so the soldier
// must outlive his arms.
AvatarArms::AvatarArms(ClientAvatar& soldier) : mSoldier(soldier) {}

AvatarArms::~AvatarArms() = default;

void AvatarArms::SetTargetZoom(float zoom) {
    mSoldier.mTargetZoom = zoom;
}

// While an event is set here, UseHolster refuses every key; it must be set back to null for the
// holsters to work again.
void AvatarArms::SetWeaponActionEvent(TimedEvent* event) {
    mSoldier.mWeaponActionEvent = event;
}

TimedEvent* AvatarArms::GetWeaponActionEvent() const {
    return mSoldier.mWeaponActionEvent;
}

bool AvatarArms::IsPlantingWatched() const {
    return mSoldier.mPlantingWatch != nullptr;
}

// -1 when no key waits for an implant to switch off.
int32_t AvatarArms::GetPendingHolster() const {
    return mSoldier.mPendingHolster;
}

// 0 for an empty hand and for an item of no special kind, otherwise the single bit chosen in
// OnHeldObjectChanged.
uint32_t AvatarArms::GetHeldKindBits() const {
    return mSoldier.mHeldKindBits;
}

uint32_t AvatarArms::GetFireLockoutUntil() const {
    return mSoldier.mFireLockoutUntil;
}

// The holster last asked for, or -1 for none. It changes with the request, so it can run ahead of
// the item actually in the hand.
int32_t AvatarArms::GetHeldHolster() const {
    return mSoldier.mHeldHolster;
}
