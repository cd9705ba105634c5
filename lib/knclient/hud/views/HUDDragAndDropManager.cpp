/*
 * Carries an item from one container to another through the player's hand slot, and holds the
 * simpler drags of shortcuts and awards. BeginDrag puts the item in the hand and remembers its
 * origin; placing, dropping, using, destroying or returning it then acts on the shared drop state
 * in mDrop. With a connected world most endings only send a request, and the drag finishes when
 * object messages show that the hand has changed; without one the moves are made locally.
 * UpdateDragImage ties the drag to the hand slot, so an item that arrives there by other means
 * becomes the dragged one.
 */
#include "knclient/hud/views/HUDDragAndDropManager.h"

#include <algorithm>

#include "core/diagnostics/Log.h"
#include "core/text/StringRef.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/properties/GameObjectProperties.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIGrid.h"

// The manager's set-up, the item drag's life and its endings.  Where the
// carried item may go, and the highlight cells that say so, are in
// HUDDragAndDropTarget.cpp.

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kPlayerCodes[] = {GameObject_Deleting, GameObject_ChildAdded,
                                     GameObject_ChildRemoved, GameObject_ChildMoved};
// The picture under the mouse when no grid cell size is known.
constexpr int32_t kDefaultCell = 24;

InventoryObject* AsItem(GameObject* object) {
    return object != nullptr && object->IsKindOf(InventoryGrid::kInventoryObjectTypeId)
               ? As<InventoryObject>(object)
               : nullptr;
}

uint16_t GuidOf(const GameObject* object) {
    return object != nullptr ? object->GetGuid() : 0;
}

// Fits the quantity to the 16-bit message field: -5 becomes 0 and 70000 becomes 65535 instead of
// wrapping to 4464.
uint16_t QuantityOf(GameObject* object) {
    return static_cast<uint16_t>(std::clamp(object->GetQuantity(), 0, 0xFFFF));
}

// Decides how an item leaves the hand for the ground: one with the flag is dropped, one without
// it, or without a record, is requested destroyed.
bool CanPickup(const GameObject* item) {
    const GameObjectProperties* record = item->GetProperties();
    return record != nullptr && record->TestObjectFlag(GameObjectProperties::kCanPickup);
}

}  // namespace FILE_LOCAL
}  // namespace

HUDDragAndDropManager::HUDDragAndDropManager(HUD& hud) : mHud(hud) {}

// The player goes first, while its manager can still be reached to remove the observers. The code
// observer is removed only if Bind ran.
HUDDragAndDropManager::~HUDDragAndDropManager() {
    SetPlayer(nullptr);
    if (GameObjectManager* objects = HUDView::SessionObjects(); objects != nullptr && mBound) {
        objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    if (mHudPage != nullptr) {
        mHudPage->RemoveCallback(this);
    }
    DestroyDragImage();
    RecycleCells();
    UnsubscribeAll();
}

void HUDDragAndDropManager::Bind() {
    if (mBound) {
        return;
    }
    // Set before the subscriptions, so a second Bind cannot register the observer or the page
    // callback twice.
    mBound = true;
    if (GameObjectManager* objects = HUDView::SessionObjects()) {
        (void)objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    SessionFace* game = HUDSession();
    SetPlayer(game != nullptr ? game->GetPlayerObject() : nullptr);
    mHudPage = mHud.GetPage();
    if (mHudPage != nullptr) {
        mHudPage->AddCallback(this);
    }
    // SetPlayer above runs before the page is taken here, so this second call lets an item already
    // in the hand get its picture.
    UpdateDragImage();
}

// The old player must be unwatched before the pointer changes, because WatchPlayer works on
// whatever mPlayer holds. The last call then matches the drag to the new player's hand.
void HUDDragAndDropManager::SetPlayer(GameObject* player) {
    if (player == mPlayer) {
        return;
    }
    WatchPlayer(false);
    mPlayer = player;
    WatchPlayer(true);
    UpdateDragImage();
}

void HUDDragAndDropManager::WatchPlayer(bool on) {
    GameObjectManager* objects = mPlayer != nullptr ? mPlayer->GetManager() : nullptr;
    if (objects == nullptr) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kPlayerCodes) {
        if (on) {
            objects->AddObjectObserver(this, mPlayer, code);
        } else {
            objects->RemoveObjectObserver(this, mPlayer, code);
        }
    }
}

void HUDDragAndDropManager::WatchContainer(bool on) {
    // The player is watched for its end already.
    GameObject* container = mDrop.mContainer;
    GameObjectManager* objects = container != nullptr ? container->GetManager() : nullptr;
    if (objects == nullptr || container == mPlayer) {
        return;
    }
    if (on) {
        objects->AddObjectObserver(this, container, GameObject_Deleting);
    } else {
        objects->RemoveObjectObserver(this, container, GameObject_Deleting);
    }
}

// Acts on the present mDrop.mObject, so callers switch the watch off before they replace or reset
// that pointer, and on again afterwards.
void HUDDragAndDropManager::WatchItem(bool on) {
    GameObject* item = mDrop.mObject;
    GameObjectManager* objects = item != nullptr ? item->GetManager() : nullptr;
    if (objects == nullptr) {
        return;
    }
    if (on) {
        objects->AddObjectObserver(this, item, InventoryObject_QuantityChanged);
    } else {
        objects->RemoveObjectObserver(this, item, InventoryObject_QuantityChanged);
    }
}

// Gives null unless the whole chain exists and the session is connected. Callers take null as the
// sign to act locally or to send nothing.
KorvaneComm* HUDDragAndDropManager::ConnectedWorld() {
    SessionFace* game = HUDSession();
    KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr;
    KorvaneComm* world = host != nullptr ? host->GetWorldSession() : nullptr;
    return world != nullptr && world->IsConnected() ? world : nullptr;
}

void HUDDragAndDropManager::PlaySound(const char* name) {
    (void)SoundSystem::GetInstance().PlaySound(InternName(name), 1);
}

bool HUDDragAndDropManager::IsDraggedAllowedInTrunk() const {
    const InventoryObject* item = FILE_LOCAL::AsItem(mDrop.mObject);
    return item != nullptr && item->IsAllowedInTrunk();
}

// --- the item drag ------------------------------------------------------------

void HUDDragAndDropManager::BeginDrag(GameObject* item) {
    if (item == nullptr || mPlayer == nullptr) {
        return;
    }
    // Only one kind of drag runs at a time, so a shortcut or award in progress is dropped.
    mDraggedShortcut = Shortcut();
    mDraggedAward = -1;
    DestroyDragImage();
    // Both observers come off before Reset, which clears the pointers they are found by.
    if (mDrop.mObject != nullptr) {
        WatchItem(false);
    }
    WatchContainer(false);
    mDrop.Reset();
    mDrop.mObject = item;
    if (const InventoryObject* typed = FILE_LOCAL::AsItem(item)) {
        mDrop.mWidth = typed->GetIconWidth();
        mDrop.mHeight = typed->GetIconHeight();
    }
    WatchItem(true);
    // The parent and the slot index are read before the item moves; afterwards they would name the
    // hand, and the message and the origin would be wrong.
    GameObject* parent = item->GetParent();
    if (KorvaneComm* world = ConnectedWorld()) {
        world->SendMoveItem(FILE_LOCAL::GuidOf(parent), mPlayer->GetGuid(),
                            static_cast<uint16_t>(kHandSlot), item->GetGuid(),
                            FILE_LOCAL::QuantityOf(item));
    }
    PlaySound(kSelectSound);
    // A separate flag is kept because GuidOf gives 0 for an item without a parent, which alone
    // would not say that there is no origin.
    mHasOrigin = parent != nullptr;
    mOriginGuid = FILE_LOCAL::GuidOf(parent);
    mOriginSlot = static_cast<int32_t>(item->GetSlotIndex());
    // The item is in the hand at once; the server's answer confirms it or
    // takes it away again.
    if (parent == mPlayer) {
        mPlayer->ChangeChildSlotIndex(item, kHandSlot);
    } else {
        if (parent != nullptr) {
            parent->RemoveChild(item);
        }
        mPlayer->AddChild(item, kHandSlot);
    }
    // The old picture was destroyed above. If the child messages have already built the new one,
    // this call leaves it alone.
    UpdateDragImage();
    ShowTarget();
}

void HUDDragAndDropManager::SetDropContainer(GameObject* container) {
    if (container == mDrop.mContainer) {
        return;
    }
    // WatchContainer reads mDrop.mContainer, so it is called once for the old container and once
    // for the new.
    WatchContainer(false);
    mDrop.mContainer = container;
    WatchContainer(true);
}

void HUDDragAndDropManager::RefreshDropTarget() {
    ShowTarget();
}

// Ends only the bookkeeping: the item stays wherever it is, and moving it is the caller's task.
// The observers go first because Reset forgets what they watch, and ShowTarget then runs with the
// empty state.
void HUDDragAndDropManager::EndDrag() {
    WatchItem(false);
    WatchContainer(false);
    DestroyDragImage();
    mDrop.Reset();
    mHasOrigin = false;
    ShowTarget();
}

void HUDDragAndDropManager::PlaceDraggedObject() {
    GameObject* item = mDrop.mObject;
    GameObject* container = mDrop.mContainer;
    if (item == nullptr || container == nullptr) {
        return;
    }
    // A blocked or refused target would only come back refused.
    if (mDrop.mResult == HUDDropTarget::kBlocked || mDrop.mResult == HUDDropTarget::kInvalid) {
        PlaySound(kErrorSound);
        return;
    }
    PlaySound(kDropSound);
    // A negative slot is sent as 0, since the value is about to become unsigned.
    const auto slot = static_cast<uint32_t>(std::max(mDrop.mSlot, 0));
    // The drag is not ended here. The item stays in the hand until the player's child messages
    // report that it has left, so a refused move leaves it held.
    if (KorvaneComm* world = ConnectedWorld()) {
        world->SendMoveItem(FILE_LOCAL::GuidOf(item->GetParent()), container->GetGuid(),
                            static_cast<uint16_t>(slot), item->GetGuid(),
                            FILE_LOCAL::QuantityOf(item));
        return;
    }
    // Without a world the move is the client's own.
    const int32_t result = mDrop.mResult;
    GameObject* partner = mDrop.mPartner;
    // Result and partner are copied first because EndDrag resets mDrop. Ending the drag before the
    // moves also keeps the removal message below from ending it a second time.
    EndDrag();
    if (result == HUDDropTarget::kStack && partner != nullptr) {
        const InventoryObject* typed = FILE_LOCAL::AsItem(partner);
        const int32_t room =
            typed != nullptr ? std::max(typed->GetStackSizeMax() - partner->GetQuantity(), 0) : 0;
        // With a stack limit of 20, a partner of 15 and 8 in the hand, the room is 5: the partner
        // becomes 20 and 3 stay in the hand under a new drag. With 4 in the hand all fit and the
        // item is destroyed.
        const int32_t moved = std::min(room, item->GetQuantity());
        partner->SetQuantity(partner->GetQuantity() + moved);
        if (moved >= item->GetQuantity()) {
            DestroyItem(item);
        } else {
            item->SetQuantity(item->GetQuantity() - moved);
            BeginDrag(item);
        }
        return;
    }
    // A swap takes the partner out first so that its slot is free for the item. For other results
    // the partner is cleared, and no second drag starts at the end.
    if (result == HUDDropTarget::kSwap && partner != nullptr && partner->GetParent() != nullptr) {
        partner->GetParent()->RemoveChild(partner);
    } else {
        partner = nullptr;
    }
    // An item already in the container changes its slot instead of being removed and added again.
    if (item->GetParent() == container) {
        container->ChangeChildSlotIndex(item, slot);
    } else {
        if (item->GetParent() != nullptr) {
            item->GetParent()->RemoveChild(item);
        }
        container->AddChild(item, slot);
    }
    if (partner != nullptr) {
        // The partner has no place to go back to now: it stays in the hand.
        BeginDrag(partner);
    }
}

// Refuses without an item, for an item with no parent and for one marked as not to be dropped. The
// drag goes on after a true result; with a world, it ends once the item is reported gone from the
// player.
bool HUDDragAndDropManager::DropOnGround() {
    GameObject* item = mDrop.mObject;
    const InventoryObject* typed = FILE_LOCAL::AsItem(item);
    if (item == nullptr || item->GetParent() == nullptr ||
        (typed != nullptr && typed->IsNoDrop())) {
        return false;
    }
    PlaySound(kDropSound);
    if (KorvaneComm* world = ConnectedWorld()) {
        if (FILE_LOCAL::CanPickup(item)) {
            world->SendDropItem(item->GetGuid());
        } else {
            world->SendRequestDestroy(item->GetGuid());
        }
    }
    return true;
}

void HUDDragAndDropManager::UseDraggedObject() {
    GameObject* item = mDrop.mObject;
    PlaySound(kDropSound);
    const InventoryObject* typed = FILE_LOCAL::AsItem(item);
    KorvaneComm* world = ConnectedWorld();
    // typed is also null when nothing is dragged, so past this test item can be used without a
    // check of its own.
    if (world == nullptr || typed == nullptr || !typed->IsUsableFromInventory() ||
        mPlayer == nullptr) {
        return;
    }
    UseItemMessage message;
    message.mUserGuid = mPlayer->GetGuid();
    message.mItemGuid = item->GetGuid();
    message.mGuid3 = mPlayer->GetGuid();
    message.mValue1 = mPlayer->GetObjectClassId();
    message.mValue2 = static_cast<uint32_t>(-1);
    world->SendUseItem(message);
}

void HUDDragAndDropManager::DestroyDraggedObject() {
    GameObject* item = mDrop.mObject;
    if (item == nullptr) {
        return;
    }
    PlaySound(kDropSound);
    DestroyItem(item);
}

// With a world this only sends a request, and only for a player that is an Avatar; the item and
// the drag remain until messages arrive. Without one the item is destroyed at once, and the drag
// ends first so that mDrop does not keep a pointer to it.
void HUDDragAndDropManager::DestroyItem(GameObject* item) {
    if (KorvaneComm* world = ConnectedWorld()) {
        if (As<Avatar>(mPlayer) != nullptr) {
            world->SendRequestDestroy(item->GetGuid());
        }
        return;
    }
    if (item == mDrop.mObject) {
        EndDrag();
    }
    if (GameObjectManager* objects = item->GetManager()) {
        objects->DestroyGameObject(item, true);
    }
}

void HUDDragAndDropManager::ReturnDraggedObject() {
    GameObject* item = mDrop.mObject;
    if (item == nullptr) {
        return;
    }
    // The origin is looked up by guid because its container may have been deleted during the drag,
    // and a kept pointer would then dangle. If it is gone, the drag ends and the item is not
    // moved.
    GameObjectManager* objects = item->GetManager();
    GameObject* origin =
        mHasOrigin && objects != nullptr ? objects->GetObject(mOriginGuid) : nullptr;
    const auto slot = static_cast<uint32_t>(std::max(mOriginSlot, 0));
    GameObject* parent = item->GetParent();
    // Everything needed from the drag has been copied by now, as this clears it.
    EndDrag();
    if (origin == nullptr) {
        return;
    }
    // The message goes out before the local move and names the parent the item is leaving. The
    // move below is made in either case, without waiting for an answer.
    if (KorvaneComm* world = ConnectedWorld()) {
        world->SendMoveItem(FILE_LOCAL::GuidOf(parent), origin->GetGuid(),
                            static_cast<uint16_t>(slot), item->GetGuid(),
                            FILE_LOCAL::QuantityOf(item));
    }
    if (parent == origin) {
        origin->ChangeChildSlotIndex(item, slot);
    } else {
        if (parent != nullptr) {
            parent->RemoveChild(item);
        }
        origin->AddChild(item, slot);
    }
}

bool HUDDragAndDropManager::CancelDrag() {
    // Read before the fields are cleared, so the result tells whether there was a drag to cancel.
    const bool was = IsDragInProgress();
    mDragging = false;
    mDraggedShortcut = Shortcut();
    mDraggedAward = -1;
    if (mDrop.mObject != nullptr) {
        ReturnDraggedObject();
    } else {
        EndDrag();
    }
    return was;
}

bool HUDDragAndDropManager::DiscardDraggedObject() {
    GameObject* item = mDrop.mObject;
    if (item == nullptr) {
        return CancelDrag();
    }
    GameObjectManager* objects = item->GetManager();
    // An item goes back if its origin can still be found; only one with nowhere to return to is
    // destroyed.
    const bool originLeft =
        mHasOrigin && objects != nullptr && objects->GetObject(mOriginGuid) != nullptr;
    if (originLeft) {
        ReturnDraggedObject();
    } else {
        DestroyItem(item);
        // DestroyItem leaves the drag running when a world is connected, so it is ended here.
        // Without a world it has ended already, and the second call finds nothing to release.
        EndDrag();
    }
    mDragging = false;
    return true;
}

bool HUDDragAndDropManager::DiscardHeldItem() {
    GameObject* item = mDrop.mObject;
    // Falls back to the hand slot, so an item held there without a drag can be discarded too.
    if (item == nullptr && mPlayer != nullptr) {
        item = mPlayer->GetChildAt(kHandSlot);
    }
    if (item == nullptr || item->GetParent() == nullptr) {
        return false;
    }
    GameObjectManager* objects = item->GetManager();
    // The origin belongs to the dragged item, so an item found only through the hand slot skips
    // this test. Returning an item gives false: true is kept for a request that was sent.
    if (item == mDrop.mObject && mHasOrigin && objects != nullptr &&
        objects->GetObject(mOriginGuid) != nullptr) {
        ReturnDraggedObject();
        return false;
    }
    const InventoryObject* typed = FILE_LOCAL::AsItem(item);
    KorvaneComm* world = ConnectedWorld();
    if (world == nullptr || (typed != nullptr && typed->IsNoDrop())) {
        return false;
    }
    PlaySound(kDropSound);
    if (FILE_LOCAL::CanPickup(item)) {
        world->SendDropItem(item->GetGuid());
    } else {
        world->SendRequestDestroy(item->GetGuid());
    }
    return true;
}

// --- shortcuts and awards -------------------------------------------------------

void HUDDragAndDropManager::BeginShortcutDrag(const Shortcut& shortcut) {
    DestroyDragImage();
    mDraggedAward = -1;
    mDraggedShortcut = shortcut;
    // A kind of -1 is the empty shortcut, which starts no drag and makes no sound.
    if (shortcut.kind != -1) {
        PlaySound(kSelectSound);
    }
    ShowTarget();
}

// The answer is read before the reset, so a caller learns whether a shortcut was being dragged.
bool HUDDragAndDropManager::ClearShortcutDrag() {
    const bool had = IsShortcutDragged();
    mDraggedShortcut = Shortcut();
    ShowTarget();
    return had;
}

void HUDDragAndDropManager::BeginAwardDrag(int32_t award) {
    mDraggedAward = award;
    // An award of -1 stands for none, so passing it clears the award drag silently.
    if (award != -1) {
        PlaySound(kSelectSound);
    }
    ShowTarget();
}

// --- notices and the mouse ------------------------------------------------------

void HUDDragAndDropManager::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    GameObject* subject = message->mSubject;
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            SetPlayer(subject);
            break;
        case GameObject_ChildAdded:
        case GameObject_ChildMoved:
            // Any arrival or move among the player's children may have changed the hand slot, so
            // the drag is matched to it again.
            if (subject == mPlayer) {
                UpdateDragImage();
                ShowTarget();
            }
            break;
        case GameObject_ChildRemoved:
            // Only the loss of the dragged item ends the drag; other items may leave the player
            // while it runs.
            if (subject == mPlayer && mDrop.mObject != nullptr &&
                static_cast<GameObjectChildRemovedMessage*>(message)->mChild == mDrop.mObject) {
                EndDrag();
            }
            break;
        case GameObject_Deleting:
            // The tests are separate, not alternatives, because the player can itself be the drop
            // container.
            if (subject == mPlayer) {
                SetPlayer(nullptr);
            }
            if (subject == mDrop.mContainer) {
                // The target is gone; the item stays in the hand.
                WatchContainer(false);
                mDrop.mContainer = nullptr;
                mDrop.mResult = HUDDropTarget::kInvalid;
                ShowTarget();
            }
            if (subject == mDrop.mObject) {
                EndDrag();
            }
            break;
        case InventoryObject_QuantityChanged:
            UpdateDragImage();
            ShowTarget();
            break;
        default:
            break;
    }
}

bool HUDDragAndDropManager::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    // Without a picture there is nothing to move and the target is not recalculated. The result is
    // true for every message.
    if (message.kind == UIMessage::MouseMove && mDragImage) {
        if (UIManager* manager = UIManager::Find()) {
            mDragImage->SetLocation(manager->GetLastMouseCoord());
        }
        ShowTarget();
    }
    return true;
}

// Makes the hand slot decide what is dragged. An empty hand ends a drag that had reached it, a new
// item there replaces the dragged one, and a picture is made if none is showing.
void HUDDragAndDropManager::UpdateDragImage() {
    GameObject* held = mPlayer != nullptr ? mPlayer->GetChildAt(kHandSlot) : nullptr;
    if (held == nullptr) {
        // The hand is empty: the server put the item down (or took it).
        if (mDrop.mObject != nullptr && mDrop.mObject->GetParent() == mPlayer) {
            EndDrag();
        } else if (mDrop.mObject != nullptr && mDragImage) {
            EndDrag();
        }
        return;
    }
    if (held != mDrop.mObject) {
        // The old item is unwatched before the pointer is replaced, or its observer could no
        // longer be found to remove.
        WatchItem(false);
        mDrop.mObject = held;
        if (const InventoryObject* typed = FILE_LOCAL::AsItem(held)) {
            mDrop.mWidth = typed->GetIconWidth();
            mDrop.mHeight = typed->GetIconHeight();
        }
        WatchItem(true);
    }
    // Repeated calls come from many messages; an existing picture is kept so that they do not
    // stack up on the page.
    if (mHudPage == nullptr || mDragImage) {
        return;
    }
    const InventoryObject* typed = FILE_LOCAL::AsItem(held);
    mDragImage = MakeUIRef<UIPage>();
    mDragImage->SetName("DragImage");
    // An item of 2 by 3 cells gets a picture of 48 by 72; a held object that is no inventory
    // object counts as one cell, 24 by 24.
    mDragImage->SetSize(UIPoint(FILE_LOCAL::kDefaultCell * (typed ? typed->GetIconWidth() : 1),
                                FILE_LOCAL::kDefaultCell * (typed ? typed->GetIconHeight() : 1)));
    mDragImage->SetBackgroundColor(kAllowedColor);
    mDragImage->SetBackgroundOpacity(0.3f);
    // The picture lies right under the mouse, so it must not take the input meant for the widgets
    // below it.
    mDragImage->SetGetsInput(false);
    if (UIManager* manager = UIManager::Find()) {
        mDragImage->SetLocation(manager->GetLastMouseCoord());
    }
    // Moved to the front so that the page's other children do not cover it.
    if (mHudPage->AddChild(mDragImage.Get())) {
        (void)mHudPage->MoveChild(mDragImage.Get(), UIBaseObject::kMoveToFront);
    }
}

void HUDDragAndDropManager::DestroyDragImage() {
    if (!mDragImage) {
        return;
    }
    // The page has the picture as a child too, so it is taken off there before the reference is
    // released; otherwise it could stay on the screen.
    if (UIBaseObject* parent = mDragImage->GetParent()) {
        (void)parent->RemoveChild(mDragImage.Get());
    }
    mDragImage.Reset(nullptr);
}
