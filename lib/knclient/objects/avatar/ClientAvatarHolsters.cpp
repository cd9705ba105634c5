// Holsters and the held item: the holster keys' requests, the draw and
// put-away presentation timed to the item's own times, the hand-over when
// those times end, and where a holstered item hangs.
#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/engine/DeferredCommandQueue.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knclient/objects/items/ClientArmor.h"
#include "knclient/objects/items/ClientInventoryObject.h"
#include "knclient/properties/ClientVehicleAvatarMountPointProperties.h"
#include "knclient/session/KorvaneComm.h"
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

constexpr const char* kCategory = "ClientAvatar";
// The shared avatar's events the holster keys post: put away, draw.
constexpr int32_t kEventPutAway = 8;
constexpr int32_t kEventDraw = 9;
constexpr uint32_t kHolsterSlots = 6;
// A hand grenade ignores the armour's table.
constexpr int32_t kGrenadeDraw = 274;
constexpr int32_t kGrenadePutAway = 276;

bool IsGrenade(const GameObject* item) {
    return item != nullptr && item->IsKindOf(ObjectClassId::HandGrenade);
}

const ClientArmor* ArmorOf(const Avatar& avatar) {
    const Armor* armor = avatar.GetArmor();
    return armor != nullptr ? static_cast<const ClientArmor*>(armor->GetClientArmor()) : nullptr;
}

uint32_t GripOf(const GameObject* item) {
    const auto* client =
        As<const ClientInventoryObject>(ClientGameObject::Of(const_cast<GameObject*>(item)));
    return client != nullptr ? client->GetAnimationTypeCode() : 0u;
}

// The crouched forms of the knife's and the sword's animations.
int32_t Crouched(int32_t index) {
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
    const auto* weapon = As<const Weapon>(&item);
    const WeaponProperties* properties =
        weapon != nullptr ? weapon->GetWeaponProperties() : nullptr;
    return properties != nullptr ? properties->requiredCommandRank : 0u;
}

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

uint32_t Milliseconds(float seconds) {
    return seconds > 0.0f ? static_cast<uint32_t>(std::lround(seconds * 1000.0f)) : 0u;
}

}  // namespace FILE_LOCAL
}  // namespace

GameObject* ClientAvatar::GetHolsterItem(int32_t slot) const {
    const Avatar& avatar = *GetAvatar();
    if (slot < 0 || static_cast<uint32_t>(slot) >= avatar.GetSlotCount()) {
        return nullptr;
    }
    return avatar.GetChildAt(static_cast<uint32_t>(slot));
}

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
    // An active implant that bars weapons goes off first; the draw follows
    // when it reports the change (ReplayPendingHolster).
    if (Implants* implants = avatar.GetImplants()) {
        bool blocked = false;
        for (uint32_t n = 0; n < Implants::kSlotCount; ++n) {
            if (implants->IsActive(n) && !implants->IsWeaponOk(n)) {
                blocked = true;
                if (KorvaneComm* comm = WorldSession()) {
                    comm->SendAvatarImplant(n);
                }
            }
        }
        if (blocked) {
            mPendingHolster = index;
            return false;
        }
    }
    const bool local = IsLocalPlayer();
    GameObject* item = GetHolsterItem(index);
    GameObject* held = avatar.GetHeldObject();
    KorvaneGame* game = Session();
    if (game != nullptr && game->TestStateBit(KorvaneGame::kBitOffline)) {
        // Offline nobody answers: the request stands for the answer.
        if (local && item != nullptr && item->IsKindOf(ObjectClassId::Weapon) &&
            RequiredCommandRank(*item) > avatar.GetCommandRank()) {
            ShowCenterMessage("@NotEnoughCommandRankToUseObject");
            return false;
        }
        if (index == -1 || index == mHeldHolster) {
            if (item != nullptr && avatar.HasEventWith(kEventDraw, item->GetGuid())) {
                return false;
            }
            avatar.RemoveEvents(kEventDraw);
            avatar.RemoveEvents(kEventPutAway);
            mHeldHolster = -1;
            if (held != nullptr) {
                avatar.PostEvent(kEventPutAway, 0, 0);
            }
            return true;
        }
        if (item == nullptr) {
            RefuseEmptyHolster(index);
            return false;
        }
        avatar.RemoveEvents(kEventDraw);
        mHeldHolster = index;
        if (held != nullptr) {
            avatar.PostEvent(kEventPutAway, 0, 0);
        }
        avatar.PostEvent(kEventDraw, item->GetGuid(), 0);
        return true;
    }
    if (item == nullptr) {
        RefuseEmptyHolster(index);
        return false;
    }
    if (local) {
        if (!item->IsAllowed()) {
            ShowCenterMessage("@NotAllowed");
            return false;
        }
        if (!avatar.CanUseObject(item)) {
            if (const GameHud* hud = game != nullptr ? game->GetHud() : nullptr) {
                hud->notices->ShowNoCertification();
            }
            return false;
        }
        if (item->IsKindOf(ObjectClassId::Weapon) &&
            RequiredCommandRank(*item) > avatar.GetCommandRank()) {
            ShowCenterMessage("@NotEnoughCommandRankToUseObject");
            return false;
        }
    }
    if (index == mHeldHolster) {
        // The same key again puts the item away once its draw is done (or
        // at once in a charging pose).
        const bool charging = avatar.TestAvatarFlag(Avatar::kChargingModule) ||
                              avatar.TestAvatarFlag(Avatar::kImprinting);
        if (!(mStateBits.Test(kBitHolsterSwitch) && item == held) && !charging) {
            return false;
        }
        avatar.PostEvent(kEventPutAway, 0, 0);
        if (local) {
            mStateBits.Clear(kBitHolsterSwitch);
        }
        mHeldHolster = -1;
        return true;
    }
    GameObject* previous = avatar.GetPreviousHeldObject();
    if (item == previous && !mStateBits.Test(kBitHolsterSwitch)) {
        return false;
    }
    // Another holster: put away what is held, then draw.
    avatar.RemoveEvents(kEventDraw);
    avatar.RemoveEvents(kEventPutAway);
    mHeldHolster = index;
    if (held != nullptr) {
        avatar.PostEvent(kEventPutAway, 0, 0);
    }
    avatar.PostEvent(kEventDraw, item->GetGuid(), 0);
    if (local) {
        mStateBits.Set(kBitHolsterSwitch, previous != nullptr && previous != item);
    }
    return true;
}

void ClientAvatar::RefuseEmptyHolster(int32_t index) {
    if (IsLocalPlayer()) {
        PrintChatKey("@NoObjectInHolster");
        PlayErrorSound();
        return;
    }
    klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "UseHolster",
              "Client %d attempted to use empty holster %d!",
              static_cast<int>(mGameObject->GetGuid()), index);
}

void ClientAvatar::ReplayPendingHolster() {
    if (mPendingHolster == -1 || FILE_LOCAL::AnyImplantSwitching(GetAvatar()->GetImplants())) {
        return;
    }
    const int32_t index = mPendingHolster;
    mPendingHolster = -1;
    (void)UseHolster(index);
}

int32_t ClientAvatar::GetWeaponAnimationIndex(int32_t slot, const GameObject* item) const {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *GetAvatar();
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

int32_t ClientAvatar::GetPutAwayAnimationIndex(int32_t slot, const GameObject* item) const {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *GetAvatar();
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

bool ClientAvatar::PlayHolsterAnimation(int32_t index, float seconds, int32_t instantData,
                                        int32_t animatedData) {
    mFullBodyAnimation = index;
    engine3d::Engine3d* engine = Engine();
    if (index < 0 || engine == nullptr || mBodyAnimation.IsNull()) {
        (void)ScheduleTimedEvent(kEventStep, 0, 0, 0, instantData);
        return false;
    }
    const float duration = engine->GetAnimationDuration(mBodyAnimation, index);
    // The animation lasts the item's own time; a time of 0 or less plays it
    // at its own speed and the step completes at once.
    QueueBodyAnimation(index, duration > 0.0f && seconds > 0.0f ? duration / seconds : 1.0f, true);
    SetBusyTime(seconds);
    (void)ScheduleTimedEvent(kEventStep, FILE_LOCAL::Milliseconds(seconds), 0, 0, animatedData);
    return true;
}

void ClientAvatar::OnHeldObjectChanged(GameObject* now, GameObject* old) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (IsCoffin()) {
        return;
    }
    mHeldKindBits = 0;
    mPutAwayTimed = false;
    WatchHeldWeapon(now, old);
    const Behavior* behavior = GetBehavior();
    const bool instant = (!IsInView() && (behavior == nullptr || !behavior->IsLocal())) ||
                         avatar.GetExosuitType() == kHeavyExosuit || avatar.IsDestroyed();
    if (now != nullptr && old == nullptr) {
        const int32_t slot = static_cast<int32_t>(now->GetSlotIndex());
        if (instant) {
            AttachHeldItemToHand();
        } else if (now->GetParent() == mGameObject && slot >= 0 &&
                   static_cast<uint32_t>(slot) < kHolsterSlots) {
            const auto* inventory = As<const InventoryObject>(now);
            mStateBits.Set(kBitDrawing);
            (void)PlayHolsterAnimation(GetWeaponAnimationIndex(slot, now),
                                       inventory != nullptr ? inventory->GetEquipTime() : 0.0f,
                                       kStepDrawn + slot, kStepDrawAnimated + slot);
        }
        if (now->IsKindOf(ObjectClassId::Applicator)) {
            mHeldKindBits = kHeldApplicator;
        } else if (now->IsKindOf(ObjectClassId::RemoteElectronicsKit)) {
            mHeldKindBits = kHeldRemoteKit;
        } else if (now->IsKindOf(ObjectClassId::Bank)) {
            mHeldKindBits = kHeldBank;
        } else if (now->IsKindOf(ObjectClassId::NanoDispenser)) {
            mHeldKindBits = kHeldNanoDispenser;
        } else if (now->IsKindOf(ObjectClassId::UplinkDevice)) {
            mHeldKindBits = kHeldUplink;
        } else if (const auto* weapon = As<const Weapon>(now)) {
            if (weapon->IsDeployableActive()) {
                mHeldKindBits = kHeldActiveDeployable;
            } else if (weapon->TestState(Weapon::kStateCharged) && !avatar.IsDestroyed()) {
                SetFlag(kFlagWeaponCharged, true);
            }
        }
        return;
    }
    if (now == nullptr && old != nullptr) {
        const int32_t slot =
            old->GetParent() == mGameObject ? static_cast<int32_t>(old->GetSlotIndex()) : -1;
        if (old->IsKindOf(ObjectClassId::Weapon)) {
            SetFlag(kFlagWeaponCharged, false);
        }
        if (slot < 0 || static_cast<uint32_t>(slot) >= kHolsterSlots) {
            return;
        }
        if (instant) {
            HangItemOnHolster(slot);
            return;
        }
        const auto* inventory = As<const InventoryObject>(old);
        mStateBits.Set(kBitPuttingAway);
        mStateBits.Set(kBitGrenadeInSlot0, IsGrenade(old) && slot == 0);
        mPutAwayTimed =
            PlayHolsterAnimation(GetPutAwayAnimationIndex(slot, old),
                                 inventory != nullptr ? inventory->GetHolsterTime() : 0.0f,
                                 kStepPutAway + slot, kStepPutAwayDone + slot);
    }
}

void ClientAvatar::AttachHeldItemToHand() {
    GameObject* held = GetHeldObject();
    ClientGameObject* client = Of(held);
    mStateBits.Clear(kBitDrawing);
    if (client == nullptr) {
        klog::Log(LogLevel::Error, FILE_LOCAL::kCategory, "EventNotify",
                  "Received timed event messsage to perform equip bone attachment but the avatar "
                  "has no weapon in hand");
        return;
    }
    // The heavy exosuit holds its weapon on the arm mount, not in a hand.
    if (GetAvatar()->GetExosuitType() == kHeavyExosuit) {
        AttachHeldItemToHands(*held);
        return;
    }
    static const StringRef kHand = InternName("hp_hand_right");
    static const StringRef kFinger = InternName("bip01_r_finger01");
    static const StringRef kItemHand = InternName("hp_hand");
    AttachChildObject(held, FILE_LOCAL::IsGrenade(held) ? kFinger : kHand, kItemHand, 0);
    if (client->TestFlag(Flag::kHiddenInContainer)) {
        client->SetFlag(Flag::kHiddenInContainer, false);
        client->MarkVisible();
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
    client->SetFlag(Flag::kHiddenInContainer, false);
    client->MarkVisible();
}

void ClientAvatar::HangItemOnHolster(int32_t slot) {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *GetAvatar();
    GameObject* item = GetHolsterItem(slot);
    ClientGameObject* client = Of(item);
    if (avatar.GetExosuitType() == kHeavyExosuit || client == nullptr) {
        return;
    }
    const bool weapon = item->IsKindOf(ObjectClassId::Weapon);
    const ClientArmor* armor = ArmorOf(avatar);
    if (weapon && slot != 4 && armor != nullptr) {
        const int32_t column = ClientArmor::ColumnOfPose(GripOf(item));
        const StringRef bone = column < 0
                                   ? StringRef::NullName()
                                   : armor->GetHolsterBoneName(static_cast<uint32_t>(slot),
                                                               static_cast<uint32_t>(column));
        if (!bone.IsNull()) {
            AttachChildObject(item, bone, bone, 0);
        }
    }
    if (weapon && slot != 4 && !IsGrenade(item)) {
        return;
    }
    // Grenades, the knife and items that are not weapons hang unseen.
    client->SetFlag(Flag::kHiddenInContainer, true);
    client->MarkHidden();
}

void ClientAvatar::SetHolsterItemVisible(int32_t slot, bool visible) {
    if (slot == 4) {
        return;
    }
    GameObject* item = GetHolsterItem(slot);
    ClientGameObject* client = Of(item);
    if (client == nullptr) {
        return;
    }
    const uint32_t bit = 1u << slot;
    if (!visible) {
        if (!client->TestFlag(Flag::kHiddenInContainer)) {
            mSeatHiddenSlots |= bit;
            client->SetFlag(Flag::kHiddenInContainer, true);
            client->MarkHidden();
        }
        return;
    }
    // Only what a seat hid comes back: items kept unseen for other reasons
    // (grenades, tools, items not hung on any bone) would otherwise be drawn
    // where no bone holds them.
    if ((mSeatHiddenSlots & bit) == 0) {
        return;
    }
    mSeatHiddenSlots &= ~bit;
    client->SetFlag(Flag::kHiddenInContainer, false);
    client->MarkVisible();
}

void ClientAvatar::OnChildMoved(GameObject* child, uint32_t oldSlot) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    if (mHeldHolster >= 0 && static_cast<uint32_t>(mHeldHolster) == oldSlot) {
        avatar.RemoveEvents(kEventDraw);
        mHeldHolster = -1;
    }
    if (child != nullptr && child == avatar.GetHeldObject()) {
        avatar.SetHeldObject(nullptr);
        mHeldHolster = -1;
        const auto* inventory = As<const InventoryObject>(child);
        const float seconds =
            inventory != nullptr ? std::max(inventory->GetHolsterTime(), 0.0f) : 0.0f;
        SetBusyTime(seconds);
        (void)ScheduleTimedEvent(kEventStep, static_cast<uint32_t>(std::lround(seconds * 1000.0f)),
                                 0, 0, kStepPutAwayDone);
    }
    ClearUseTarget();
    CancelCurrentAction();
}

void ClientAvatar::PlayMedkitSound(const GameObject* object) {
    DeferredCommandQueue* queue = Queue();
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

void ClientAvatar::RefreshHolsterVisibility() {
    using namespace FILE_LOCAL;
    const Avatar& avatar = *GetAvatar();
    uint32_t hidden = 0;  // slot mask
    bool hideSoldier = false;
    // Seated (and not on his way out) the seat decides; the vehicle's own
    // rule for its occupants stands otherwise.
    const bool seatDecides = HasContainer() && !mStateBits.Test(kBitUseOutstanding);
    if (avatar.IsDestroyed()) {
        hidden = 0x3F;
    } else if (seatDecides) {
        const auto* vehicle = As<const Vehicle>(mGameObject->GetParent());
        const VehicleAvatarMountPoint* point =
            vehicle != nullptr ? vehicle->GetMountPointOfChild(mGameObject) : nullptr;
        const auto* seat = point != nullptr
                               ? dynamic_cast<const ClientVehicleAvatarMountPointProperties*>(
                                     point->GetProperties())
                               : nullptr;
        using Seat = ClientVehicleAvatarMountPointProperties;
        if (seat != nullptr && seat->TestClientFlag(Seat::kHideAvatar)) {
            hideSoldier = true;
        } else if (seat != nullptr) {
            hidden |= seat->TestClientFlag(Seat::kHideHip) ? 0x3u : 0u;
            hidden |= seat->TestClientFlag(Seat::kHideBack) ? 0xCu : 0u;
        }
    }
    // A soldier taken out of the world (the destroyed sub-state) stays
    // hidden whatever his seat.
    if (!avatar.IsDestroyed() && !avatar.TestFlag(GameObject::kFlagDestroyedSubState)) {
        if (hideSoldier) {
            SetFlag(Flag::kHiddenInContainer, true);
            MarkHidden();
        } else if (!seatDecides && TestFlag(Flag::kHiddenInContainer)) {
            SetFlag(Flag::kHiddenInContainer, false);
            MarkVisible();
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

void ClientAvatar::RestartBaseAnimation() {
    mBaseAnimation = -1;
    mQueuedAnimation = -1;
    mHeadTimer = 47.0f;
    SetFlag(Flag::kAlphaDirty, true);
}

void ClientAvatar::OnHolsterStep(int32_t data) {
    if (data >= kStepDrawn && data < kStepDrawn + 6) {
        AttachHeldItemToHand();
    } else if (data >= kStepDrawAnimated && data < kStepDrawAnimated + 6) {
        if (mStateBits.Test(kBitDrawing)) {
            AttachHeldItemToHand();
        }
    } else if (data >= kStepPutAway && data < kStepPutAwayDone) {
        mStateBits.Clear(kBitPuttingAway);
        if (data == kStepPutAway + 5) {
            // The grenade's own step: it hangs from the slot it came from.
            HangItemOnHolster(mStateBits.Test(kBitGrenadeInSlot0) ? 0 : 1);
            mStateBits.Clear(kBitGrenadeInSlot0);
        } else {
            HangItemOnHolster(data - kStepPutAway);
        }
    } else if (data >= kStepPutAwayDone && data <= kStepPutAwayLast) {
        if (mStateBits.Test(kBitPuttingAway)) {
            OnHolsterStep(data - 6);
        }
        RestartBaseAnimation();
        // A mount waiting for the put-away is tried again.
        OnPutAwayDone();
        mStateBits.Set(kBitHolsterSwitch);
        return;
    }
    RestartBaseAnimation();
    if (data < kStepPutAway) {
        mStateBits.Set(kBitHolsterSwitch);
    }
}
