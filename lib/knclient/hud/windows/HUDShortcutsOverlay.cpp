/*
 * Keeps a bar of shortcuts in step with the player's avatar and lets the mouse rearrange it. The
 * avatar owns the entries and the current bank; this class holds only borrowed pointers to it and
 * to the page's widgets. Notices from the object manager arrive in NotifyObjectChanged, which
 * switches avatars, adds shortcuts for new items and implants, and clears those of lost implants.
 * Mouse messages on the grid go through OnMessage to HandleGridInput, which edits the slot and
 * then has the highlight redrawn. A page must be attached before an avatar can be followed, and
 * detaching undoes both.
 */
#include "knclient/hud/windows/HUDShortcutsOverlay.h"

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/GridCellAtPoint.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/views/HUDView.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Kinds of entry as stored in a Shortcut. An item entry is named by the item's class name, an
// implant entry by the name of its type; a kind of -1 marks an empty entry.
constexpr int32_t kItemKind = 0;
constexpr int32_t kImplantKind = 2;
constexpr const char* kShortcutSource = "/DataSources.Shortcuts";
// The avatar's codes the bar follows, in the order it subscribes.
constexpr uint32_t kAvatarCodes[] = {Avatar_ShortcutBankChanged, GameObject_ChildAdded,
                                     Avatar_ImplantChanged, GameObject_Deleting};

// Null and objects that are not inventory objects are refused. The kind test has to come before
// the cast, which checks nothing itself.
bool AllowsShortcut(const GameObject* object) {
    const auto* item = object != nullptr && object->IsKindOf(ObjectClassId::InventoryObject)
                           ? static_cast<const InventoryObject*>(object)
                           : nullptr;
    return item != nullptr && item->CanHaveShortcut();
}

Shortcut Named(int32_t kind, const std::string& name) {
    Shortcut shortcut;
    shortcut.kind = kind;
    shortcut.name = name;
    return shortcut;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDShortcutsOverlay::~HUDShortcutsOverlay() {
    HUDShortcutsOverlay::DetachWidget();
}

HUDShortcutsOverlay::HUDShortcutsOverlay(const ClientContext& context) : mContext(context) {}

bool HUDShortcutsOverlay::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        return true;
    }
    (void)HUDWindow::AttachWidget(widget);
    // Besides being the root for lookups, a set mPage marks the bar as attached: DetachWidget and
    // FollowPlayerAvatar do nothing without it.
    mPage = widget;
    (void)widget->SetProperty("WantsInput", u"true");
    if (GameObjectManager* objects = HUDView::SessionObjects()) {
        // Without a session's object manager this stays false, and FollowPlayerAvatar can make the
        // subscription later.
        mFollowingPlayer = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    }
    mHighlight = static_cast<UIPage*>(widget->GetObjectFromPathTyped("Highlight", UITypeId::Page));
    mShortcutGrid =
        static_cast<UIGrid*>(widget->GetObjectFromPathTyped("Shortcuts", UITypeId::Grid));
    if (mShortcutGrid != nullptr) {
        mShortcutGrid->AddCallback(this);
        // The player's avatar viewer fills the shared source with the bank's
        // entries; the bar only shows it.
        if (mShortcutGrid->GetDataSource() == nullptr) {
            mShortcutGrid->SetDataSource(static_cast<UIDataSource*>(
                widget->GetObjectFromPathTyped(FILE_LOCAL::kShortcutSource, UITypeId::DataSource)));
        }
    }
    mBankNumber =
        static_cast<UIText*>(widget->GetObjectFromPathTyped("BankNumber", UITypeId::Text));
    mIncreaseBank =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("IncreaseBank", UITypeId::Button));
    mDecreaseBank =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("DecreaseBank", UITypeId::Button));
    for (UIButton* button : {mIncreaseBank, mDecreaseBank}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    mKeyLabels.clear();
    // Labels are looked up as F1, F2 and so on until one is missing, so the page decides how many
    // there are. A page with F1 to F8 and F10 gives eight labels, since the gap at F9 ends the
    // search. Index 0 holds F1, an offset that UpdateKeyLabels relies on.
    for (int n = 1;; ++n) {
        const std::string name = "F" + std::to_string(n);
        auto* label = static_cast<UIText*>(widget->GetObjectFromPathTyped(name, UITypeId::Text));
        if (label == nullptr) {
            break;
        }
        mKeyLabels.push_back(label);
    }
    // The cancel key leaves the bar up.
    SetFlag(kHideOnCancelKey, false);
    widget->SetVisible(true);
    SetFlag(kWholeScreenBounds, true);
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

// Saves the layout while the page is still bound, then drops the subscriptions, and calls Forget
// last because that clears the pointers. A second call finds mPage null and returns, so the
// destructor may call this after an explicit detach.
void HUDShortcutsOverlay::DetachWidget() {
    if (mPage == nullptr) {
        return;
    }
    (void)SaveLayout();
    if (GameObjectManager* objects = HUDView::SessionObjects();
        objects != nullptr && mFollowingPlayer) {
        objects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
    }
    mFollowingPlayer = false;
    ClearAvatar();
    Forget();
}

void HUDShortcutsOverlay::Forget() {
    if (mShortcutGrid != nullptr) {
        // Callbacks come off before the pointers are cleared; otherwise the widgets would keep
        // calling an object that no longer knows them and may be destroyed.
        mShortcutGrid->RemoveCallback(this);
    }
    for (UIButton* button : {mIncreaseBank, mDecreaseBank}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mPage = nullptr;
    mHighlight = nullptr;
    mShortcutGrid = nullptr;
    mBankNumber = nullptr;
    mIncreaseBank = nullptr;
    mDecreaseBank = nullptr;
    mKeyLabels.clear();
}

// Makes up for a subscription that AttachWidget could not make. Repeated calls are harmless, as
// nothing happens without a page or once the player is followed.
void HUDShortcutsOverlay::FollowPlayerAvatar() {
    GameObjectManager* objects =
        mPage == nullptr || mFollowingPlayer ? nullptr : HUDView::SessionObjects();
    if (objects == nullptr) {
        return;
    }
    mFollowingPlayer = objects->AddCodeObserver(this, Game_PlayerAvatarChanged);
    // His change notice went by before the bar followed it.
    const SessionFace* game = HUDSession();
    // The current player object is taken over by hand only if no avatar is set yet, so one already
    // followed is not subscribed a second time.
    if (mFollowingPlayer && game != nullptr && game->GetPlayerObject() != nullptr &&
        mAvatar == nullptr) {
        SetAvatar(game->GetPlayerObject());
    }
}

// Moves the bar to another avatar. The old one is always released first, so its notices stop even
// when the new object is null or not an avatar, which leaves the bar without one. mAvatar is set
// only when there is an object manager to subscribe with.
void HUDShortcutsOverlay::SetAvatar(GameObject* object) {
    ClearAvatar();
    auto* avatar = object != nullptr && object->IsKindOf(ObjectClassId::Avatar)
                       ? static_cast<Avatar*>(object)
                       : nullptr;
    GameObjectManager* objects = HUDView::SessionObjects();
    if (avatar == nullptr || objects == nullptr) {
        return;
    }
    mAvatar = avatar;
    for (const uint32_t code : FILE_LOCAL::kAvatarCodes) {
        objects->AddObjectObserver(this, mAvatar, code);
    }
    UpdateKeyLabels();
    UpdateBankNumber();
}

void HUDShortcutsOverlay::ClearAvatar() {
    if (mAvatar == nullptr) {
        return;
    }
    // Withdraws the same list of codes that SetAvatar subscribed, so the two stay paired when a
    // code is added to the list. With no session left there is nothing to withdraw from, but the
    // pointer is still dropped.
    if (GameObjectManager* objects = HUDView::SessionObjects()) {
        for (const uint32_t code : FILE_LOCAL::kAvatarCodes) {
            objects->RemoveObjectObserver(this, mAvatar, code);
        }
    }
    mAvatar = nullptr;
}

void HUDShortcutsOverlay::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            SetAvatar(message->mSubject);
            break;
        case GameObject_Deleting:
            // mAvatar is a plain pointer, so it has to be let go on this notice, before the avatar
            // is gone. Deletion of another object is ignored.
            if (message->mSubject == mAvatar) {
                ClearAvatar();
            }
            break;
        case GameObject_ChildAdded:
            if (auto* added = dynamic_cast<GameObjectChildAddedMessage*>(message)) {
                // The child may be of any kind; AddItemShortcut filters out those that cannot have
                // a shortcut.
                AddItemShortcut(added->mChild);
            }
            break;
        case Avatar_ImplantChanged: {
            auto* changed = dynamic_cast<AvatarImplantChangedMessage*>(message);
            if (changed == nullptr) {
                break;
            }
            // The slot's new type, then its old one; a new type of -1 is a
            // removal.
            if (changed->GetFirst() == -1) {
                // Entries hold a name and no implant slot, so a removal is handled by checking all
                // entries against the implants still carried.
                RemoveStaleImplantShortcuts();
            } else {
                AddImplantShortcut(changed->GetSlot(), changed->GetFirst());
            }
            break;
        }
        case Avatar_ShortcutBankChanged:
            UpdateBankNumber();
            break;
        default:
            break;
    }
}

void HUDShortcutsOverlay::UpdateBankNumber() {
    if (mBankNumber == nullptr || mAvatar == nullptr) {
        return;
    }
    // Banks count from 0 in the avatar and from 1 on the screen: bank 0 reads "1".
    mBankNumber->SetLocalText(ToWideString(std::to_string(mAvatar->GetShortcutBank() + 1u)));
}

void HUDShortcutsOverlay::UpdateKeyLabels() {
    for (size_t i = 0; i < mKeyLabels.size(); ++i) {
        std::vector<std::u16string> keys;
        const auto action = static_cast<int32_t>(kFirstShortcutAction + i);
        (void)mContext.keyMaps.GetKeysForAction(action, keys);
        // Label i belongs to action kFirstShortcutAction + i and shows the first key bound to it,
        // so the text can differ from the label's widget name. An action with no key gets a blank
        // label.
        mKeyLabels[i]->SetLocalText(keys.empty() ? std::u16string() : keys.front());
    }
}

// Adds the entry unless the same kind and name already exist. The scan can't stop at the first
// empty entry, because a duplicate may follow it: with entry 1 empty and the same shortcut at 3,
// nothing is added; without that duplicate, entry 1 is filled. When all kEntries are taken, the
// call does nothing. mAvatar must be set, which both callers check.
void HUDShortcutsOverlay::AddNamedShortcut(int32_t kind, const std::string& name) {
    int32_t empty = -1;
    for (int32_t index = 0; index < kEntries; ++index) {
        const Shortcut& entry = mAvatar->GetShortcutAt(static_cast<uint32_t>(index));
        if (entry.kind == kind && entry.name == name) {
            return;
        }
        if (entry.kind == -1 && empty == -1) {
            empty = index;
        }
    }
    if (empty != -1) {
        mAvatar->SetShortcutAt(FILE_LOCAL::Named(kind, name), static_cast<uint32_t>(empty));
    }
}

void HUDShortcutsOverlay::AddItemShortcut(GameObject* item) {
    if (mAvatar == nullptr || !FILE_LOCAL::AllowsShortcut(item)) {
        return;
    }
    // The class name stands for the item, so a second item of the same class finds the first one's
    // entry and adds none.
    AddNamedShortcut(FILE_LOCAL::kItemKind, item->GetClassName().c_str());
}

void HUDShortcutsOverlay::AddImplantShortcut(int32_t slot, int32_t implantType) {
    Implants* implants = mAvatar != nullptr ? mAvatar->GetImplants() : nullptr;
    // The sign is tested before the slot is cast to unsigned, where -1 would become a huge index.
    // Automatic implants get no shortcut.
    if (implants == nullptr || slot < 0 || implants->IsAutomatic(static_cast<uint32_t>(slot))) {
        return;
    }
    const StringRef name = ImplantNameFromType(implantType);
    // A type without a name gets no entry, as the name is what RemoveStaleImplantShortcuts later
    // matches on.
    if (name.c_str() == nullptr || name.c_str()[0] == '\0') {
        return;
    }
    AddNamedShortcut(FILE_LOCAL::kImplantKind, name.c_str());
}

void HUDShortcutsOverlay::RemoveStaleImplantShortcuts() {
    if (mAvatar == nullptr) {
        return;
    }
    const Implants* implants = mAvatar->GetImplants();
    // Without an implant table the count is 0, so the inner loop never touches the null pointer
    // and every implant shortcut is cleared as stale.
    const uint32_t slots = implants != nullptr ? mAvatar->GetMaxImplants() : 0;
    for (int32_t index = 0; index < kEntries; ++index) {
        const Shortcut& entry = mAvatar->GetShortcutAt(static_cast<uint32_t>(index));
        if (entry.kind != FILE_LOCAL::kImplantKind) {
            continue;
        }
        bool carried = false;
        // Bounded both by what this avatar may carry and by the table's size, and left as soon as
        // a match is found.
        for (uint32_t n = 0; n < slots && n < Implants::kSlotCount && !carried; ++n) {
            const int32_t type = implants->GetImplantType(n);
            carried = type != -1 && entry.name == ImplantNameFromType(type).c_str();
        }
        if (!carried) {
            mAvatar->SetShortcutAt(Shortcut(), static_cast<uint32_t>(index));
        }
    }
}

void HUDShortcutsOverlay::OnButtonPressed(UIWidget* button) {
    if (mAvatar == nullptr || button == nullptr) {
        return;
    }
    // The avatar announces the new bank, which redraws the number.
    if (button == mIncreaseBank) {
        mAvatar->CycleShortcutBank(1);
    } else if (button == mDecreaseBank) {
        mAvatar->CycleShortcutBank(-1);
    }
}

bool HUDShortcutsOverlay::OnMessage(UIWidget* widget, const UIMessage& message) {
    // HandleGridInput uses mAvatar unchecked, so this test guards it. The base class still gets
    // the message afterwards, whether or not the grid handled it.
    if (mAvatar != nullptr && widget != nullptr && widget == mShortcutGrid) {
        HandleGridInput(message);
    }
    return HUDWindow::OnMessage(widget, message);
}

void HUDShortcutsOverlay::HandleGridInput(const UIMessage& message) {
    HUD* hud = GameHudOf(GetHUD());
    HUDDragAndDropManager* drag = hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
    UIPoint cell;
    const bool hit = GridCellAtPoint(mShortcutGrid, message.location, cell);
    // Only the column picks the slot. The value is used below only after a hit, since the first
    // branch takes the misses.
    const auto slot = static_cast<uint32_t>(cell.x);
    if (!hit || message.kind == UIMessage::MouseExit) {
        // A click that misses the cells also ends here, so it hides the highlight and changes no
        // shortcut.
        UpdateHighlight(drag, cell, true);
    } else if (message.kind == UIMessage::MouseMove || message.kind == UIMessage::MouseEnter) {
        UpdateHighlight(drag, cell, false);
    } else if (message.kind == UIMessage::LeftButtonDown) {
        GameObject* dragged = drag != nullptr ? drag->GetDraggedObject() : nullptr;
        if (dragged != nullptr) {
            // A dragged object comes before a dragged shortcut. One that may not have a shortcut
            // leaves the slot as it was.
            if (FILE_LOCAL::AllowsShortcut(dragged)) {
                mAvatar->SetShortcut(
                    FILE_LOCAL::Named(FILE_LOCAL::kItemKind, dragged->GetClassName().c_str()),
                    slot);
            }
        } else {
            // A carried shortcut is put down; the slot's own is picked up.
            const Shortcut picked = mAvatar->GetShortcut(slot);
            // The old entry was copied before this line overwrites it, which makes the click a
            // swap: carrying A onto a slot with B leaves A in the slot and B on the cursor. If the
            // slot was empty, A is put down and the drag ends.
            mAvatar->SetShortcut(drag != nullptr ? drag->GetDraggedShortcut() : Shortcut(), slot);
            if (drag != nullptr) {
                if (picked.kind != -1) {
                    drag->BeginShortcutDrag(picked);
                } else {
                    drag->ClearShortcutDrag();
                }
            }
        }
        // Runs after the slot and the drag have changed, because the highlight depends on both.
        UpdateHighlight(drag, cell, false);
    } else if (message.kind == UIMessage::RightButtonDown) {
        mAvatar->SetShortcut(Shortcut(), slot);
        UpdateHighlight(drag, cell, false);
    }
    mShortcutGrid->ClearSelection();
}

// Marks the slot under the mouse while something is dragged over it. Only an occupied slot is
// marked: in the drop colour for a dragged shortcut or an object that may have one, in the refuse
// colour for other objects. An empty slot, no drag or leaving the cell hides the mark.
void HUDShortcutsOverlay::UpdateHighlight(HUDDragAndDropManager* drag, UIPoint cell, bool leaving) {
    if (mPage == nullptr || mShortcutGrid == nullptr || mHighlight == nullptr) {
        return;
    }
    bool shown = false;
    int32_t colour = kRefuseColour;
    const bool occupied =
        mAvatar != nullptr && mAvatar->GetShortcut(static_cast<uint32_t>(cell.x)).kind != -1;
    if (!leaving && occupied) {
        GameObject* dragged = drag != nullptr ? drag->GetDraggedObject() : nullptr;
        if (dragged != nullptr) {
            shown = true;
            if (FILE_LOCAL::AllowsShortcut(dragged)) {
                colour = kDropColour;
            }
        } else if (drag != nullptr && drag->IsShortcutDragged()) {
            shown = true;
            colour = kDropColour;
        }
        if (shown) {
            const UIPoint size = mShortcutGrid->GetCellSize();
            const UIPoint at = mShortcutGrid->GetLocation();
            const UIPoint scroll = mShortcutGrid->GetScrollLocation();
            // The cell's place in the grid less the scroll, moved in by one and made one smaller
            // so that the cell's top and left edges stay clear. For a grid at x 100 with cells 40
            // wide and no scroll, column 2 gives x 181 and width 39.
            mHighlight->SetLocation(UIPoint(at.x + size.x * cell.x - scroll.x + 1,
                                            at.y + size.y * cell.y - scroll.y + 1));
            mHighlight->SetSize(UIPoint(size.x - 1, size.y - 1));
            mHighlight->SetOpacity(kHighlightOpacity);
            mHighlight->SetBackgroundColor(mContext.colours.GetColor(colour));
            // The highlight lies over the cell, so it must not take the mouse messages meant for
            // the grid below.
            mHighlight->SetGetsInput(false);
        }
    }
    // Reached on every path past the null checks, so a highlight left from an earlier cell is also
    // hidden here.
    mHighlight->SetVisible(shown);
}
