/*
 * Translates pointer presses, buttons and received trade messages into changes of the trade
 * container and of the two grids that mirror it. A press runs from OnMessage to OnGridPress, which
 * changes the offer locally and then reports it to the server; the other player's changes arrive
 * in OnTradeMessage and use the same add and remove methods with own set to false. The container
 * is asked first in both directions, and a grid row follows only when it agrees. OnClock and
 * NotifyObjectChanged end the trade when the players part or the own avatar goes away.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientObjectHost.h"
#include "knclient/game/objects/SoldierPort.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/TradeViewUI.h"
#include "knclient/messages/TradeMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/items/TradeContainer.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIText.h"

// The trade window's input: its buttons, the pointer over its grids, the
// server's trade messages, the range watch and the notices that close it.

namespace {
namespace FILE_LOCAL {

// The format must take two ints. Pair(2, 3) gives "2,3", and with "/Icons.%dx%d" it gives
// "/Icons.2x3". Two ints of at most 11 characters each fit the buffer with these formats.
std::u16string Pair(int32_t a, int32_t b, const char* format = "%d,%d") {
    char buffer[48];
    (void)std::snprintf(buffer, sizeof(buffer), format, a, b);
    return ToWideString(buffer);
}

}  // namespace FILE_LOCAL
}  // namespace

// The guid is narrowed to 16 bits for the registry. An unknown guid, an object that is no
// inventory object or a missing session all give null, which the add and remove methods accept.
GameObject* TradeViewUI::ItemOfGuid(uint32_t guid) const {
    GameObjectManager* objects = SessionObjects();
    GameObject* object =
        objects != nullptr ? objects->GetObject(static_cast<uint16_t>(guid)) : nullptr;
    return object != nullptr && object->IsKindOf(ObjectClassId::InventoryObject) ? object : nullptr;
}

bool TradeViewUI::AddItemToGrid(GameObject* object, bool own) {
    auto* item = As<InventoryObject>(object);
    UIDataSource* source = own ? mMyGridSource.Get() : mOtherGridSource.Get();
    uint32_t slot = 0;
    // PlaceItem both decides whether the item may be offered and reports its slot. On refusal no
    // row is made, and callers take false as nothing changed.
    if (item == nullptr || mContainer == nullptr || !mContainer->PlaceItem(item, own, slot)) {
        return false;
    }
    // Without a data source the item still lies in the container, so this counts as success.
    if (source == nullptr) {
        return true;
    }
    // The slot becomes a "column,row" pair in property "L": slot kColumns + 2 gives "2,1".
    // Property "E" holds width before height.
    const int32_t width = item->GetIconWidth();
    const int32_t height = item->GetIconHeight();
    UIRef<UIData> row = MakeUIRef<UIData>();
    // The guid serves as the row id, by which RemoveItemFromGrid finds the row and OnGridPress
    // gets back to the item.
    row->SetId(item->GetGuid());
    const StringRef name = item->GetClassName();
    row->SetName(name.IsNull() ? "" : name.c_str());
    (void)row->SetProperty("L", FILE_LOCAL::Pair(static_cast<int32_t>(slot) % kColumns,
                                                 static_cast<int32_t>(slot) / kColumns));
    (void)row->SetProperty("E", FILE_LOCAL::Pair(width, height));
    // The icon templates are named height first.
    (void)row->SetProperty("T", FILE_LOCAL::Pair(height, width, "/Icons.%dx%d"));
    (void)row->SetProperty("guid", ToWideString(std::to_string(item->GetGuid())));
    // A single item carries no quantity property.
    if (item->GetQuantity() > 1) {
        (void)row->SetProperty("qty", ToWideString(std::to_string(item->GetQuantity())));
    }
    (void)row->SetProperty("handvisible", u"false");
    (void)source->AddChild(row.Get());
    return true;
}

bool TradeViewUI::RemoveItemFromGrid(GameObject* item, bool own) {
    UIDataSource* source = own ? mMyGridSource.Get() : mOtherGridSource.Get();
    // The conditions run in order: the container has to let go of the item before its row is
    // removed, so a refused removal leaves the row in place.
    if (item != nullptr && mContainer != nullptr && mContainer->RemoveItem(item, own) &&
        source != nullptr && source->GetChildById(item->GetGuid()) != nullptr) {
        (void)source->RemoveChildById(item->GetGuid());
    }
    return true;
}

// Gives the slot for the item's top left cell, or -1 when the point hits no cell of the own grid.
// With a 10 by 5 grid matching kColumns and kRows, a 3 by 2 item over cell (9, 4) is pulled back
// to column 7, row 3, which is slot 37.
int32_t TradeViewUI::DropCellAt(UIPoint point, const GameObject& item) const {
    UIPoint cell;
    if (mMyGrid == nullptr || !GetGridCellAtPoint(mMyGrid, point, cell)) {
        return -1;
    }
    const auto* typed = As<const InventoryObject>(&item);
    // An item without a usable icon size counts as one cell.
    const int32_t width = typed != nullptr ? std::max(typed->GetIconWidth(), 1) : 1;
    const int32_t height = typed != nullptr ? std::max(typed->GetIconHeight(), 1) : 1;
    const UIPoint count = mMyGrid->GetCellCount();
    const int32_t row = std::max(std::min(cell.y, count.y - height), 0);
    const int32_t column = std::max(std::min(cell.x, count.x - width), 0);
    // The highest slot at which the item still fits: in the example 10 * 6 - 10 * 2 - 3 = 37.
    const int32_t last = std::max(kColumns * (kRows + 1) - kColumns * height - width, 0);
    return std::min(row * count.x + column, last);
}

void TradeViewUI::EndDrag(GameObject* item) {
    (void)item;
    // The offered item stays where it lies in the backpack: the drag ends
    // by putting it back rather than by a drop that would move it.
    if (HUDDragAndDropManager* drag = DragManager()) {
        (void)drag->CancelDrag();
    }
}

// With an item on the cursor a press offers it; with an empty cursor a press on the own grid takes
// an item back out of the offer. The point already includes the grid's scroll offset.
void TradeViewUI::OnGridPress(bool ownGrid, UIPoint point) {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* carried = drag != nullptr ? drag->GetDraggedItem() : nullptr;
    if (carried != nullptr) {
        if (ownGrid) {
            const auto* avatar = As<const Avatar>(mOwnAvatar);
            SessionFace* game = HUDSession();
            ClientObjectHost* host = game != nullptr ? game->GetClientObjects() : nullptr;
            // An item that the avatar holds in hand has its holster slot used before it is
            // offered.
            if (avatar != nullptr && avatar->GetHeldObject() == carried && host != nullptr) {
                host->SoldierOf(*mOwnAvatar)
                    .UseHolster(static_cast<int32_t>(carried->GetSlotIndex()));
            }
        }
        // The container refuses on the other grid anything the other
        // player does not own, and the drag goes on.
        if (AddItemToGrid(carried, ownGrid)) {
            SendAddItem(carried->GetGuid());
            EndDrag(carried);
        }
        return;
    }
    if (!ownGrid || mMyGrid == nullptr) {
        return;
    }
    UIData* row = mMyGrid->GetItemAtPoint(point);
    GameObject* item = row != nullptr ? ItemOfGuid(static_cast<uint32_t>(row->GetId())) : nullptr;
    if (item == nullptr) {
        return;
    }
    (void)RemoveItemFromGrid(item, true);
    SendRemoveItem(item->GetGuid());
    // An item whose parent is still the own avatar needs nothing more. Any other is requested from
    // the server and put on the cursor.
    if (mOwnAvatar != nullptr && item->GetParent() != mOwnAvatar) {
        if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
            world->SendPickupItem(item->GetGuid(), mOwnAvatar->GetGuid(), 0, 0);
        }
        if (drag != nullptr) {
            drag->BeginDrag(item);
        }
    }
}

void TradeViewUI::OnDragMove(UIWidget* widget, UIPoint point) {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* carried = drag != nullptr ? drag->GetDraggedItem() : nullptr;
    // A carried item also proves that drag is not null, which the calls below rely on.
    if (carried == nullptr || mContainer == nullptr) {
        return;
    }
    // Only the own grid is a target.
    const int32_t cell = widget == mMyGrid ? DropCellAt(point, *carried) : -1;
    // The target grid is set for the refresh and cleared right after it, so it does not outlast
    // this move. Away from the own grid the cell is -1 and slot 0 is passed.
    drag->SetTargetObject(nullptr);
    drag->SetDropGrid(mContainer->GetGrid(true));
    drag->SetTargetGrid(mMyGrid);
    drag->SetTargetSlot(std::max(cell, 0));
    drag->RefreshDragDisplay();
    drag->SetTargetGrid(nullptr);
}

bool TradeViewUI::OnMessage(UIWidget* widget, const UIMessage& message) {
    // The null test keeps a null widget from matching a grid pointer that is null before the page
    // is built or after detaching.
    const bool ownGrid = widget != nullptr && widget == mMyGrid;
    const bool otherGrid = widget != nullptr && widget == mOtherGrid;
    if ((ownGrid || otherGrid) && message.kind == UIMessage::LeftButtonDown) {
        // Pointer locations are relative to the visible part: a press at (40, 10) in a grid
        // scrolled by (0, 64) means (40, 74). The press then still goes on to the base view, while
        // a drag move is consumed.
        const UIPoint scroll = static_cast<UIGrid*>(widget)->GetScrollLocation();
        OnGridPress(ownGrid, UIPoint(message.location.x + scroll.x, message.location.y + scroll.y));
    } else if ((ownGrid || otherGrid) && message.kind == UIMessage::MouseMove) {
        HUDDragAndDropManager* drag = DragManager();
        if (drag != nullptr && drag->GetDraggedItem() != nullptr && mContainer != nullptr) {
            OnDragMove(widget, message.location);
            return true;
        }
    }
    return HUDView::OnMessage(widget, message);
}

void TradeViewUI::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        // mActive is false once the trade has completed or been cancelled; closing then sends a
        // leave message instead of a cancel.
        if (mActive) {
            CancelTrade();
        } else {
            LeaveTrade();
        }
    } else if (button == mHelpButton) {
        if (HUD* hud = GetOwningHUD()) {
            hud->ShowHelpTopic("HUDTrade");
        }
    } else if (button == mTradeButton) {
        SendReady();
    } else if (button == mMinimizeButton) {
        (void)SetMinimized(true, true);
    } else if (button == mYesButton) {
        AcceptInvitation();
    } else if (button == mNoButton) {
        DeclineInvitation();
    }
}

void TradeViewUI::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    const uint32_t code = message->mCode;
    // Losing the own avatar and switching to another one are treated alike, since the trade
    // belongs to the avatar it was opened with.
    const bool ownGone = message->mSubject != nullptr && message->mSubject == mOwnAvatar &&
                         (code == kCodeDestroyed || code == kCodeAboutToDelete);
    if (code == Game_PlayerAvatarChanged || ownGone) {
        // The close destroys the window: nothing of it is touched after.
        if (HUD* hud = GetOwningHUD()) {
            (void)hud->CloseView(this);
        }
        return;
    }
    HUDView::NotifyObjectChanged(message);
}

void TradeViewUI::OnClock(GameClock* clock) {
    (void)clock;
    if (HasParticipants()) {
        const Vector3d& a = mOwnAvatar->GetPosition();
        const Vector3d& b = mOtherAvatar->GetPosition();
        const float dx = a.x - b.x;
        const float dy = a.y - b.y;
        const float dz = a.z - b.z;
        const float radius = mOtherAvatar->GetUseRadius();
        // Squares are compared, which saves the root. With radius 5, an offset of (3, 0, 3) gives
        // 18 < 25 and the trade goes on; (3, 4, 0) gives 25 and ends it, so the radius itself is
        // out of range.
        if (dx * dx + dy * dy + dz * dz < radius * radius) {
            return;
        }
    }
    // Reached when the players are too far apart and also when a participant is missing. A
    // completed trade stays open so its result can be read.
    if (mState != kStateCompleted) {
        CancelTrade();
    }
}

void TradeViewUI::OnTradeMessage(const TradeMessage& message) {
    switch (message.mTradeType) {
        case kCompleted:
            OnTradeCompleted();
            break;
        case kAccept:
            // The container is bound before the trade starts, because AddItemToGrid refuses items
            // while mContainer is null.
            BindContainer(message.mGuid1);
            OnTradeStarted();
            break;
        case kDecline:
        case kCancel:
            // An unanswered invitation ends with a chat line and a closed window. A running trade
            // instead keeps the window open with a notice and becomes inactive, so later offer
            // changes and ready marks are not sent.
            if (mState == kStateInvited) {
                if (mOtherAvatar != nullptr) {
                    if (HUD* hud = GetOwningHUD()) {
                        hud->PrintChatLineWide(NamedText("@TradeIgnored"));
                    }
                }
                Close();
            } else if (mMessageText != nullptr) {
                mState = kStateCancelled;
                mActive = false;
                mMessageText->SetText(Context().strings.GetString("@TradeCancelled"));
                mMessageText->SetVisible(true);
            } else {
                Close();
            }
            break;
        case kAddItem:
            (void)AddItemToGrid(ItemOfGuid(message.mValue), false);
            // A changed offer takes back the other player's ready mark, as SendOfferChange does
            // for the own one.
            ShowWidget(mOtherReadyImage, false);
            break;
        case kRemoveItem:
            (void)RemoveItemFromGrid(ItemOfGuid(message.mValue), false);
            ShowWidget(mOtherReadyImage, false);
            break;
        case kReady:
            ShowWidget(mOtherReadyImage, true);
            break;
        default:
            break;
    }
}
