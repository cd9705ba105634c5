/*
 * Shows the avatar's backpack and holsters on the page that matches its armour, and turns mouse
 * input there into drags, item use and move requests. Open finds the page, subscribes to the
 * avatar and binds the widgets. From then on avatar notices refresh the holster rows or rebuild
 * the whole page. Mouse messages go through HitTest, which names the zone and slot under the
 * pointer, and the drag manager holds the item in hand between messages. When connected, changes
 * to items are requested through the world connection, and the display follows from the avatar's
 * notices. Widget pointers last only until ForgetWidgets.
 */
#include "knclient/hud/views/InventoryOverlay.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics/Log.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/views/ContainerViewer.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/messages/UseItemMessage.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryGrid.h"
#include "knobjects/shared/items/InventoryObject.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIMessage.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/effectors/RepeatingLocationEffector.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIGrid.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// One table serves adding and removing, so Subscribe(false) drops exactly the codes that
// Subscribe(true) added.
constexpr uint32_t kAvatarCodes[] = {GameObject_Deleting,    Avatar_ArmorChanged,
                                     GameObject_SlotChanged, GameObject_ChildMoved,
                                     GameObject_ChildAdded,  GameObject_ChildRemoved};
// This table, the text table and the action table run in parallel: index i is the same holster,
// and the avatar's child slot i, in all three. The knife is last and sits in a nested page, hence
// its dotted path.
constexpr const char* kHolsterGrids[] = {"righthipholster", "lefthipholster", "rightbackholster",
                                         "leftbackholster", "KnifeHolster.KnifeHolster"};
constexpr const char* kHolsterTexts[] = {"righthiptext", "lefthiptext", "rightbacktext",
                                         "leftbacktext", "KnifeHolster.KnifeText"};
// The game action whose first key each holster text names.
constexpr int32_t kHolsterActions[] = {35, 34, 37, 36, 38};
// Holster slot i is drawn in the band of rows 3i + 15 of the holster rows.
constexpr int32_t kHolsterFirstBand = 5;
// Height in rows of one holster band. Slot 0 begins at row 3 * (0 + 5) = 15 and slot 4 at row 3 *
// (4 + 5) = 27. FillHolsterRows and the scrolling in BindArmorWidgets must use the same formula,
// or a holster shows the wrong band.
constexpr int32_t kHolsterRows = 3;
constexpr int32_t kHeavyArmor = 2;
constexpr int32_t kFirstBackpackSlotInHeavyArmor = 6;
// Equip tries slots 0 to 3 only, which leaves out the knife in slot 4.
constexpr uint32_t kPickupSlots = 4;
constexpr int kClearCommand = 0;

// Answers null both for no object and for an object that is not an inventory item, so callers can
// pass a lookup result straight in and test once.
InventoryObject* AsItem(GameObject* object) {
    return object != nullptr && object->IsKindOf(InventoryGrid::kInventoryObjectTypeId)
               ? As<InventoryObject>(object)
               : nullptr;
}

template <class T>
T* Find(UIBaseObject* page, const char* path, int32_t type) {
    // The cast itself checks nothing, so T and the type id must name the same widget class.
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

std::u16string Pair(int32_t a, int32_t b) {
    return ToWideString(std::to_string(a) + "," + std::to_string(b));
}

void Play(const char* name) {
    (void)SoundSystem::GetInstance().PlaySound(InternName(name), 1);
}

}  // namespace FILE_LOCAL
}  // namespace

InventoryOverlay::InventoryOverlay(const ClientContext& context, GameObject* avatar)
    : HUDView(context, kModeInventory, avatar), mAvatar(avatar) {}

InventoryOverlay::~InventoryOverlay() {
    // The subscriptions go first, while mAvatar and the widgets are still set, so no avatar notice
    // can reach a half-dismantled window.
    Subscribe(false);
    InventoryOverlay::DetachWidget();
    if (mInventoryPage != nullptr) {
        (void)mInventoryPage->SetVisible(false);
        // Open added this callback to the inventory page, and ForgetWidgets does not cover that
        // page, so it has to be removed here.
        mInventoryPage->RemoveCallback(this);
    }
}

Avatar* InventoryOverlay::GetAvatar() const {
    return As<Avatar>(mAvatar);
}

HUDDragAndDropManager* InventoryOverlay::DragManager() {
    HUD* hud = GetOwningHUD();
    return hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
}

void InventoryOverlay::Subscribe(bool on) {
    GameObjectManager* objects = mAvatar != nullptr ? mAvatar->GetManager() : nullptr;
    // Asking for the state already held does nothing, so repeated calls neither add an observer
    // twice nor remove one twice. Without a manager mSubscribed stays false, and Open treats that
    // as failure.
    if (objects == nullptr || on == mSubscribed) {
        return;
    }
    for (uint32_t code : FILE_LOCAL::kAvatarCodes) {
        if (on) {
            objects->AddObjectObserver(this, mAvatar, code);
        } else {
            objects->RemoveObjectObserver(this, mAvatar, code);
        }
    }
    mSubscribed = on;
}

bool InventoryOverlay::Open(const UIPoint* position) {
    // The confirmation dialog for the clear button issues this command by name, and it comes back
    // through HandleCommand.
    RegisterCommand(InternName("inv_clear"), FILE_LOCAL::kClearCommand);
    HUD* hud = GetOwningHUD();
    UIPage* hudPage = hud != nullptr ? hud->GetPage() : nullptr;
    mInventoryPage = FILE_LOCAL::Find<UIPage>(hudPage, "Inventory", UITypeId::Page);
    bool ok = mInventoryPage != nullptr;
    if (!ok) {
        klog::Warning("InventoryOverlay", "Open", "The HUD has no page \"Inventory\"");
    } else if (!mInventoryPage->HasCallback(this)) {
        // Guarded because Open may run again on a page that still holds this callback.
        mInventoryPage->AddCallback(this);
    }
    Subscribe(true);
    ok = ok && mSubscribed;
    // Runs before AttachWidget, so the widgets are bound and the page has its final size by the
    // time it is attached.
    BuildArmorPage();
    if (!ok || !AttachWidget(mInventoryPage)) {
        return false;
    }
    if (position != nullptr) {
        mInventoryPage->SetLocation(*position);
    }
    // BuildArmorPage sets the frame only when a widget is attached, which was not yet so during
    // the call above. The frame is therefore set here for the first build.
    if (mArmorPage != nullptr) {
        SetFrame(mArmorPage);
    }
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void InventoryOverlay::OnClose() {
    StopEffects();
    if (HUDDragAndDropManager* drag = DragManager()) {
        // The drag manager may live on with an item in hand, so it must not keep pointing at a
        // grid of this closed window.
        drag->SetTargetGrid(nullptr);
    }
}

// Undoes BindArmorWidgets: stops effects, removes callbacks, unhooks data sources and nulls the
// pointers. It can run repeatedly, since each pointer is tested and then cleared. mInventoryPage
// is kept, because BuildArmorPage calls this and then looks up the next armour page beneath it.
void InventoryOverlay::ForgetWidgets() {
    StopEffects();
    // Must list the same widgets as the list in BindArmorWidgets. One left out here would keep a
    // callback to this window after its pointer is gone.
    std::vector<UIWidget*> widgets = {mHelpButton, mCloseButton,   mMinimizeButton, mUseButton,
                                      mDropButton, mDestroyButton, mClearButton,    mBackpackGrid};
    widgets.insert(widgets.end(), mHolsterGrids.begin(), mHolsterGrids.end());
    for (UIWidget* widget : widgets) {
        if (widget != nullptr) {
            widget->RemoveCallback(this);
        }
    }
    mHelpButton = mCloseButton = mMinimizeButton = nullptr;
    mUseButton = mDropButton = mDestroyButton = mClearButton = nullptr;
    if (mBackpackGrid != nullptr) {
        // The grids let go of their sources before the pointers are cleared. The sources
        // themselves stay in their members and are reused by the next binding.
        mBackpackGrid->SetDataSource(nullptr);
    }
    for (UIGrid* grid : mHolsterGrids) {
        if (grid != nullptr) {
            grid->SetDataSource(nullptr);
        }
    }
    mBackpackGrid = nullptr;
    mHolsterGrids.fill(nullptr);
    mHolsterTexts.fill(nullptr);
    mBackpackViewer.reset();
    mArmorPage = nullptr;
}

void InventoryOverlay::DetachWidget() {
    // The layout is saved while the widget is still attached and the armour page still known. With
    // no widget there is no layout to save and no base detach to do, so the destructor can call
    // this after an earlier detach.
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    ForgetWidgets();
    if (GetWidget() != nullptr) {
        HUDWindow::DetachWidget();
    }
}

// Swaps in the page for the avatar's current armour. It serves both the first build from Open and
// each armour change, so it begins by releasing the old page's widgets.
void InventoryOverlay::BuildArmorPage() {
    Avatar* avatar = GetAvatar();
    if (mInventoryPage == nullptr || avatar == nullptr) {
        return;
    }
    ForgetWidgets();
    for (const char* name : kArmorPages) {
        if (auto* page = FILE_LOCAL::Find<UIPage>(mInventoryPage, name, UITypeId::Page)) {
            (void)page->SetVisible(false);
        }
    }
    const int32_t type = avatar->GetArmorType();
    // The armour type indexes kArmorPages. A type outside the table leaves mArmorPage null: no
    // widgets are bound, and only the surrounding inventory page is shown.
    if (type >= 0 && type < static_cast<int32_t>(std::size(kArmorPages))) {
        mArmorPage = FILE_LOCAL::Find<UIPage>(mInventoryPage, kArmorPages[type], UITypeId::Page);
    }
    if (mArmorPage != nullptr) {
        BindArmorWidgets();
        // The outer page takes the armour page's size, and the armour page moves to its origin, so
        // the two cover the same area whatever the armour.
        mInventoryPage->SetSize(mArmorPage->GetSize());
        mArmorPage->SetLocation(UIPoint(0, 0));
        (void)mArmorPage->SetVisible(true);
        if (GetWidget() != nullptr) {
            SetFrame(mArmorPage);
        }
    }
    (void)mInventoryPage->SetVisible(true);
}

// Looks up each widget on the new armour page, then connects callbacks, key names and data
// sources. A widget that the page lacks stays null, and the rest of the class tests for that
// before use.
void InventoryOverlay::BindArmorWidgets() {
    using FILE_LOCAL::Find;
    UIPage* page = mArmorPage;
    mHelpButton = Find<UIButton>(page, "HelpButton", UITypeId::Button);
    mCloseButton = Find<UIButton>(page, "CloseButton", UITypeId::Button);
    mMinimizeButton = Find<UIButton>(page, "Minimize", UITypeId::Button);
    mUseButton = Find<UIButton>(page, "btn_use", UITypeId::Button);
    mDropButton = Find<UIButton>(page, "btn_drop", UITypeId::Button);
    mDestroyButton = Find<UIButton>(page, "btn_destroy", UITypeId::Button);
    mClearButton = Find<UIButton>(page, "btn_clear", UITypeId::Button);
    mBackpackGrid = Find<UIGrid>(page, "backpack", UITypeId::Grid);
    for (int32_t i = 0; i < kHolsters; ++i) {
        const auto at = static_cast<size_t>(i);
        mHolsterGrids[at] = Find<UIGrid>(page, FILE_LOCAL::kHolsterGrids[at], UITypeId::Grid);
        mHolsterTexts[at] = Find<UIText>(page, FILE_LOCAL::kHolsterTexts[at], UITypeId::Text);
    }
    std::vector<UIWidget*> listened = {mHelpButton, mCloseButton,   mMinimizeButton, mUseButton,
                                       mDropButton, mDestroyButton, mClearButton,    mBackpackGrid};
    listened.insert(listened.end(), mHolsterGrids.begin(), mHolsterGrids.end());
    for (UIWidget* widget : listened) {
        if (widget != nullptr && !widget->HasCallback(this)) {
            widget->AddCallback(this);
        }
    }
    // Each holster text names the first key of its holster's action.
    for (int32_t i = 0; i < kHolsters; ++i) {
        UIText* text = mHolsterTexts[static_cast<size_t>(i)];
        if (text == nullptr) {
            continue;
        }
        std::vector<std::u16string> keys;
        (void)Context().keyMaps.GetKeysForAction(
            FILE_LOCAL::kHolsterActions[static_cast<size_t>(i)], keys);
        // An action with no key bound gets an empty text, which also wipes a key name left from an
        // earlier binding.
        text->SetLocalText(keys.empty() ? std::u16string() : keys.front());
    }
    if (mBackpackGrid != nullptr) {
        mBackpackGrid->SetScrollLocation(UIPoint(0, 0));
        if (!mBackpackSource) {
            mBackpackSource = MakeUIRef<UIDataSource>();
        }
        // The source outlives a rebuild, so it is emptied before a new viewer starts to fill it.
        // Otherwise entries from the previous armour could remain.
        mBackpackSource->Clear();
        mBackpackGrid->SetDataSource(mBackpackSource.Get());
        mBackpackViewer = std::make_unique<ContainerViewer>(mBackpackSource.Get());
        mBackpackViewer->Watch(mAvatar, mAvatar->GetInventoryGrid());
    }
    if (!mHolsterSource) {
        mHolsterSource = MakeUIRef<UIDataSource>();
    }
    for (int32_t i = 0; i < kHolsters; ++i) {
        UIGrid* grid = mHolsterGrids[static_cast<size_t>(i)];
        if (grid == nullptr) {
            continue;
        }
        // The holsters share one source and differ only in how far each grid is scrolled. With
        // cells 20 high, slot 2 starts at row 3 * (2 + 5) = 21 and its grid scrolls to 420.
        grid->SetDataSource(mHolsterSource.Get());
        grid->SetScrollLocation(
            UIPoint(0, FILE_LOCAL::kHolsterRows * (i + FILE_LOCAL::kHolsterFirstBand) *
                           grid->GetCellSize().y));
    }
    // Matches PickUp, which refuses to take the knife out.
    if (UIGrid* knife = mHolsterGrids[kKnifeHolster]) {
        knife->SetSelectionDisabled(true);
    }
    for (const char* property : {"BorderRect.GetsInput", "BlurLine.GetsInput"}) {
        (void)mArmorPage->SetProperty(property, u"false");
    }
    StartBlurLine();
    FillHolsterRows();
    UpdateButtons();
}

void InventoryOverlay::StartBlurLine() {
    auto* line = FILE_LOCAL::Find<UIWidget>(mArmorPage, "BlurLine", UITypeId::Widget);
    UIBaseObject* parent = line != nullptr ? line->GetParent() : nullptr;
    if (parent == nullptr || !parent->IsA(UITypeId::Page)) {
        return;
    }
    const int32_t height = static_cast<UIWidget*>(parent)->GetHeight();
    // The line's present location is taken as the place where it comes to rest. StopEffects must
    // therefore have put it back before this runs again, which BuildArmorPage ensures by calling
    // ForgetWidgets first.
    const UIPoint rest = line->GetLocation();
    // The run starts at the parent's bottom edge. With a height of 295 and a resting y of 100, the
    // speed is |(100 - 295) * 0.1| = 19.5, cut to 19.
    const UIPoint start(0, height);
    // A tenth of the way a second, truncated.
    const int32_t speed =
        std::abs(static_cast<int32_t>(static_cast<float>(rest.y - height) * 0.1f));
    UIRef<RepeatingLocationEffector> effector =
        MakeUIRef<RepeatingLocationEffector>(start, rest, UIPoint(0, speed));
    line->SetLocation(start);
    // Holding references to both the effector and the line lets StopEffects finish with them even
    // if the page has dropped the line.
    mEffects.emplace_back(effector, UIRef<UIWidget>(line));
    Context().uiManager.StartEffector(effector.Get(), line);
}

void InventoryOverlay::StopEffects() {
    // Looked up, never made again: the window may outlive the manager.
    UIManager* manager = UIManager::Find();
    while (!mEffects.empty()) {
        // Each pair is moved out and popped before it is used, so the list no longer holds an
        // effect that is being stopped.
        const auto [effector, widget] = std::move(mEffects.back());
        mEffects.pop_back();
        // Puts the line at the end of its run, not wherever the animation had brought it, even
        // when there is no manager to cancel with.
        widget->SetLocation(effector->GetTarget());
        if (manager != nullptr) {
            manager->CancelEffector(effector.Get(), widget.Get());
        }
    }
}

// Rebuilds the rows for all holsters from the avatar's children instead of patching single
// entries, so any kind of child notice can be answered with the same call.
void InventoryOverlay::FillHolsterRows() {
    if (!mHolsterSource || mAvatar == nullptr) {
        return;
    }
    mHolsterSource->Clear();
    for (int32_t slot = 0; slot < kHolsters; ++slot) {
        InventoryObject* item =
            FILE_LOCAL::AsItem(mAvatar->GetChildAt(static_cast<uint32_t>(slot)));
        if (item == nullptr) {
            continue;
        }
        const int32_t row = FILE_LOCAL::kHolsterRows * (slot + FILE_LOCAL::kHolsterFirstBand);
        // For an item 3 wide and 2 high in slot 2, L is "0,21", E is "3,2" and T is "/Icons.2x3".
        // Note that T puts the height first, while E puts the width first.
        UIRef<UIData> data = MakeUIRef<UIData>();
        // ItemAt reads this id back as the guid to find the object under the pointer, so it must
        // stay the item's guid.
        data->SetId(item->GetGuid());
        (void)data->SetProperty("L", FILE_LOCAL::Pair(0, row));
        (void)data->SetProperty("E", FILE_LOCAL::Pair(item->GetIconWidth(), item->GetIconHeight()));
        (void)data->SetProperty(
            "T", ToWideString("/Icons." + std::to_string(item->GetIconHeight()) + "x" +
                              std::to_string(item->GetIconWidth())));
        (void)data->SetProperty("guid", ToWideString(std::to_string(item->GetGuid())));
        const StringRef name = item->GetClassName();
        data->SetName(name.IsNull() ? "" : name.c_str());
        (void)mHolsterSource->AddChild(data.Get());
    }
}

UIButton* InventoryOverlay::GetButton(const char* name) const {
    return FILE_LOCAL::Find<UIButton>(mArmorPage, name, UITypeId::Button);
}

// The buttons describe the item in hand, not a selection. With nothing dragged, use, drop and
// destroy are disabled and only clear stays enabled. It must be called whenever the dragged item
// or the avatar's contents may have changed.
void InventoryOverlay::UpdateButtons() {
    HUD* hud = const_cast<InventoryOverlay*>(this)->GetOwningHUD();
    HUDDragAndDropManager* drag = hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
    InventoryObject* item =
        FILE_LOCAL::AsItem(drag != nullptr ? drag->GetDraggedObject() : nullptr);
    Avatar* avatar = GetAvatar();
    // The null tests come first because the later terms call through both pointers.
    const bool usable = item != nullptr && item->IsUsableFromInventory() && item->IsAllowed() &&
                        avatar != nullptr && avatar->CanUseObject(item);
    if (mUseButton != nullptr) {
        mUseButton->SetEnabled(usable);
    }
    if (mDropButton != nullptr) {
        mDropButton->SetEnabled(item != nullptr && !item->IsNoDrop());
    }
    if (mDestroyButton != nullptr) {
        mDestroyButton->SetEnabled(item != nullptr);
    }
    if (mClearButton != nullptr) {
        mClearButton->SetEnabled(true);
    }
}

// Translates a widget and point into a zone and, for the inventory, a container and slot. It
// changes nothing itself. The result depends on the dragged item, whose size shifts the backpack
// slot and whose flags can rule out the drop button.
InventoryOverlay::Hit InventoryOverlay::HitTest(UIWidget* widget, UIPoint point) const {
    Hit hit;
    // The bare pages count as background and give back the default Hit, with no container set.
    if (widget == nullptr || widget == mInventoryPage || widget == mArmorPage) {
        return hit;
    }
    auto* grid = widget->TypeId() == UITypeId::Grid
                     ? static_cast<UIGrid*>(widget)
                     : static_cast<UIGrid*>(widget->GetParentOfType(UITypeId::Grid));
    hit.zone = kZoneOther;
    // GetOwningHUD is not a const method, hence the cast in this const one.
    HUD* hud = const_cast<InventoryOverlay*>(this)->GetOwningHUD();
    HUDDragAndDropManager* drag = hud != nullptr ? hud->GetDragAndDropManager() : nullptr;
    InventoryObject* dragged =
        FILE_LOCAL::AsItem(drag != nullptr ? drag->GetDraggedObject() : nullptr);
    if (widget == mDropButton) {
        // An item that may not be dropped turns the button into kZoneOther, so a press there is
        // not treated as a drop and the item stays in hand.
        hit.zone = dragged == nullptr || !dragged->IsNoDrop() ? kZoneDrop : kZoneOther;
        return hit;
    }
    if (widget == mUseButton) {
        hit.zone = kZoneUse;
        return hit;
    }
    if (widget == mDestroyButton) {
        hit.zone = kZoneDestroy;
        return hit;
    }
    if (widget == mClearButton) {
        hit.zone = kZoneClear;
        return hit;
    }
    if (grid == nullptr) {
        return hit;
    }
    // Stops before the knife holster, which is therefore never a drop target: its grid is not the
    // backpack either and ends as kZoneOther.
    for (int32_t i = 0; i < kKnifeHolster; ++i) {
        if (grid == mHolsterGrids[static_cast<size_t>(i)]) {
            GameObject* there = ItemAt(grid, point);
            // An occupant that cannot be moved blocks the holster, since it could not make room.
            // The dragged item itself is exempt, so it can be put back where it came from.
            if (there != nullptr && there != dragged &&
                (FILE_LOCAL::AsItem(there) == nullptr ||
                 !FILE_LOCAL::AsItem(there)->CanBeMoved())) {
                return hit;
            }
            hit.zone = kZoneInventory;
            hit.container = mAvatar;
            hit.slot = i;
            return hit;
        }
    }
    const InventoryGrid* layout = mAvatar != nullptr ? mAvatar->GetInventoryGrid() : nullptr;
    UIPoint cell;
    // Grids other than the backpack, an avatar without a grid, and points that hit no cell all
    // stay kZoneOther with no slot.
    if (grid != mBackpackGrid || layout == nullptr || layout->GetWidth() == 0 ||
        !GridCellAtPoint(grid, point, cell)) {
        return hit;
    }
    // The item is moved left and up so that it lies inside the grid.
    const auto width = static_cast<int32_t>(layout->GetWidth());
    const auto height = static_cast<int32_t>(layout->GetHeight());
    const int32_t itemWidth = dragged != nullptr ? dragged->GetIconWidth() : 1;
    const int32_t itemHeight = dragged != nullptr ? dragged->GetIconHeight() : 1;
    // In a grid 9 wide and 6 high, a 3 by 3 item over cell (8, 5) is moved to column min(8, 6) = 6
    // and row min(5, 3) = 3. The outer max keeps an item larger than the grid at 0 instead of a
    // negative cell.
    const int32_t column = std::max(0, std::min(cell.x, width - itemWidth));
    const int32_t row = std::max(0, std::min(cell.y, height - itemHeight));
    hit.zone = kZoneInventory;
    hit.container = mAvatar;
    // Backpack slots are numbered row by row after the grid's first slot. With first slot 6, width
    // 9, row 3 and column 6, this is 6 + 27 + 6 = 39.
    hit.slot = static_cast<int32_t>(layout->GetFirstSlot()) + row * width + column;
    return hit;
}

// Only a grid itself is accepted; a child widget of a grid gives null, so PickUp resolves the grid
// before calling.
GameObject* InventoryOverlay::ItemAt(UIWidget* widget, UIPoint point) const {
    auto* grid = widget != nullptr && widget->TypeId() == UITypeId::Grid
                     ? static_cast<UIGrid*>(widget)
                     : nullptr;
    GameObjectManager* objects = mAvatar != nullptr ? mAvatar->GetManager() : nullptr;
    if (grid == nullptr || objects == nullptr) {
        return nullptr;
    }
    // The scroll offset is added because the holster grids look into one shared source. Without
    // it, a press in any holster would be looked up at the top of that source.
    const UIPoint scroll = grid->GetScrollLocation();
    UIData* data = grid->GetItemAtPoint(UIPoint(point.x + scroll.x, point.y + scroll.y));
    if (data != nullptr) {
        return objects->GetObject(static_cast<uint16_t>(data->GetId()));
    }
    // The icon may not cover the whole holster, so a press beside it still finds the item in that
    // slot. An empty backpack cell has no such fallback and gives null.
    for (int32_t i = 0; i < kKnifeHolster; ++i) {
        if (grid == mHolsterGrids[static_cast<size_t>(i)]) {
            return mAvatar->GetChildAt(static_cast<uint32_t>(i));
        }
    }
    return nullptr;
}

// A left press first offers the item in hand to HandleDraggedPress; with empty hands, a press
// within a grid picks up. Messages dealt with here return false without reaching the base window,
// and the rest fall through to it, including a dragged press that was not handled.
bool InventoryOverlay::OnMessage(UIWidget* widget, const UIMessage& message) {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* dragged = drag != nullptr ? drag->GetDraggedObject() : nullptr;
    if (drag != nullptr && mAvatar != nullptr) {
        if (message.kind == UIMessage::LeftButtonDown && dragged != nullptr) {
            if (HandleDraggedPress(widget, message)) {
                return false;
            }
        } else if (message.kind == UIMessage::LeftButtonDown && widget != nullptr &&
                   (widget->TypeId() == UITypeId::Grid ||
                    widget->GetParentOfType(UITypeId::Grid) != nullptr)) {
            PickUp(widget, message.location);
            return false;
        } else if (message.kind == UIMessage::MouseMove && dragged != nullptr) {
            // While an item is dragged, each move stores the container and slot under the pointer,
            // so the drag manager can refresh its drop target.
            const Hit hit = HitTest(widget, message.location);
            drag->SetDropContainer(hit.container);
            drag->SetDropSlot(hit.slot);
            drag->SetTargetGrid(widget != nullptr && widget->TypeId() == UITypeId::Grid
                                    ? static_cast<UIGrid*>(widget)
                                    : nullptr);
            drag->RefreshDropTarget();
            // The target grid is set only for the refresh and cleared at once, so the drag manager
            // keeps no pointer to a widget that a rebuild may release.
            drag->SetTargetGrid(nullptr);
            // The button the item is over shows pressed: where it would go.
            const std::pair<UIButton*, int32_t> lit[] = {
                {mDropButton, kZoneDrop}, {mUseButton, kZoneUse}, {mDestroyButton, kZoneDestroy}};
            for (const auto& [button, zone] : lit) {
                if (button != nullptr) {
                    button->SetPressed(hit.zone == zone);
                }
            }
            // Moves over the remaining zones, the action buttons, go on to the base window as
            // ordinary mouse moves.
            if (hit.zone == kZoneNone || hit.zone == kZoneInventory || hit.zone == kZoneOther) {
                return false;
            }
        } else if (message.kind == UIMessage::RightButtonDown && widget != nullptr &&
                   mArmorPage != nullptr && widget->TypeId() == UITypeId::Grid &&
                   widget->GetParent() == mArmorPage) {
            // The armour page's own grids: backpack and holsters, not the knife.
            UseOrEquipItem(ItemAt(widget, message.location));
        }
    }
    return HUDWindow::OnMessage(widget, message);
}

// Carries out what a press means for the item in hand and reports whether it was dealt with. The
// caller must already have checked that there is a drag manager and a dragged object, as both are
// used untested.
bool InventoryOverlay::HandleDraggedPress(UIWidget* widget, const UIMessage& message) {
    HUDDragAndDropManager* drag = DragManager();
    GameObject* dragged = drag->GetDraggedObject();
    if (dragged->IsDisabled()) {
        return false;
    }
    const Hit hit = HitTest(widget, message.location);
    bool handled = true;
    switch (hit.zone) {
        case kZoneNone:
        // A press on the page background drops the item just as the drop button does.
        case kZoneDrop:
            (void)drag->DropOnGround();
            break;
        case kZoneInventory:
            drag->SetDropContainer(hit.container);
            drag->SetDropSlot(hit.slot);
            drag->SetTargetGrid(widget != nullptr && widget->TypeId() == UITypeId::Grid
                                    ? static_cast<UIGrid*>(widget)
                                    : nullptr);
            // The drop result read below belongs to the target last refreshed, so container, slot
            // and grid are set for this press first.
            drag->RefreshDropTarget();
            drag->SetTargetGrid(nullptr);
            // A blocked or invalid target leaves the item in hand, yet the press still counts as
            // handled and goes no further.
            if (drag->GetDropResult() != HUDDropTarget::kBlocked &&
                drag->GetDropResult() != HUDDropTarget::kInvalid) {
                drag->PlaceDraggedObject();
            }
            break;
        case kZoneUse:
            drag->UseDraggedObject();
            break;
        case kZoneDestroy:
            drag->DestroyDraggedObject();
            break;
        // Zones without an action for the dragged item, such as the clear button, are left to the
        // base window's handling.
        default:
            handled = false;
            break;
    }
    UpdateButtons();
    return handled;
}

// Starts a drag from a grid. OnMessage has already made sure that a drag manager exists and that
// the widget is a grid or lies within one. An empty cell or a disabled item is ignored silently,
// while an item that cannot be moved gives the error sound.
void InventoryOverlay::PickUp(UIWidget* widget, UIPoint point) {
    HUDDragAndDropManager* drag = DragManager();
    auto* grid = widget->TypeId() == UITypeId::Grid
                     ? static_cast<UIGrid*>(widget)
                     : static_cast<UIGrid*>(widget->GetParentOfType(UITypeId::Grid));
    if (grid != nullptr && grid == mHolsterGrids[kKnifeHolster]) {
        // The knife cannot be taken out.
        FILE_LOCAL::Play(HUDDragAndDropManager::kErrorSound);
        return;
    }
    InventoryObject* item = FILE_LOCAL::AsItem(ItemAt(grid, point));
    if (item == nullptr) {
        return;
    }
    if (!item->CanBeMoved()) {
        FILE_LOCAL::Play(HUDDragAndDropManager::kErrorSound);
        return;
    }
    if (item->IsDisabled()) {
        return;
    }
    // Comes before HitTest, which reads the dragged item for its size and must recognise it as the
    // occupant of its own holster.
    drag->BeginDrag(item);
    const Hit hit = HitTest(grid, point);
    drag->SetDropContainer(hit.container);
    drag->SetDropSlot(hit.slot);
    drag->SetTargetGrid(grid);
    drag->RefreshDropTarget();
    drag->SetTargetGrid(nullptr);
    UpdateButtons();
}

// The right-click action, with a fixed order of choices: a usable item is used, another goes to an
// open container, and failing that it is equipped.
void InventoryOverlay::UseOrEquipItem(GameObject* object) {
    InventoryObject* item = FILE_LOCAL::AsItem(object);
    Avatar* avatar = GetAvatar();
    if (item == nullptr || avatar == nullptr) {
        return;
    }
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    if (item->IsUsableFromInventory()) {
        HUD* hud = GetOwningHUD();
        // Permission is tested before certification, so an item failing both shows only the first
        // message.
        if (!item->IsAllowed()) {
            if (hud != nullptr) {
                hud->ShowNotAllowed();
            }
        } else if (!avatar->CanUseObject(item)) {
            if (hud != nullptr) {
                hud->ShowNoCertification();
            }
        } else if (world != nullptr) {
            UseItemMessage message;
            message.mUserGuid = avatar->GetGuid();
            message.mItemGuid = item->GetGuid();
            message.mGuid3 = avatar->GetGuid();
            message.mValue1 = avatar->GetObjectClassId();
            message.mValue2 = static_cast<uint32_t>(-1);
            world->SendUseItem(message);
        }
        // A usable item ends here even when its use was refused or there is no connection; it is
        // never moved or equipped instead.
        return;
    }
    if (!item->CanBeMoved()) {
        FILE_LOCAL::Play(HUDDragAndDropManager::kErrorSound);
        return;
    }
    if (MoveToContainer(*item)) {
        return;
    }
    Equip(*item);
}

// Returns true when an open container settles the matter, not when the item was moved. A refused
// trunk or a full container also gives true, which keeps UseOrEquipItem from equipping the item
// instead.
bool InventoryOverlay::MoveToContainer(InventoryObject& item) {
    HUD* hud = GetOwningHUD();
    HUDView* viewer = hud != nullptr ? hud->GetOpenContainerViewer() : nullptr;
    GameObject* container = viewer != nullptr ? viewer->GetObject() : nullptr;
    if (container == nullptr) {
        return false;
    }
    // A vehicle's trunk takes only what may ride in trunks.
    if (container->IsKindOf(ObjectClassId::Vehicle) && !item.IsAllowedInTrunk()) {
        FILE_LOCAL::Play(HUDDragAndDropManager::kErrorSound);
        return true;
    }
    const InventoryGrid* layout = container->GetInventoryGrid();
    uint32_t slot = 0;
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    // The slot is meaningful only if FindPlacement succeeds, so that test stands before anything
    // is sent.
    if (layout != nullptr && layout->FindPlacement(&item, -1, slot) && world != nullptr) {
        FILE_LOCAL::Play(HUDDragAndDropManager::kDropSound);
        // An item without a parent is sent with source guid 0. The quantity is raised to at least
        // 0 before narrowing, since a negative count would otherwise become a large 16-bit number:
        // -1 would be 65535.
        world->SendMoveItem(item.GetParent() != nullptr ? item.GetParent()->GetGuid() : 0,
                            container->GetGuid(), static_cast<uint16_t>(slot), item.GetGuid(),
                            static_cast<uint16_t>(std::max(item.GetQuantity(), 0)));
    }
    return true;
}

// Collects the holsters that exist and accept the item, then takes the first empty one. Only when
// none is empty does it consider a swap. The avatar is used untested, because UseOrEquipItem has
// already checked it.
void InventoryOverlay::Equip(InventoryObject& item) {
    Avatar* avatar = GetAvatar();
    std::vector<uint32_t> fitting;
    for (uint32_t slot = 0; slot < FILE_LOCAL::kPickupSlots; ++slot) {
        if (avatar->HasHolster(slot) && item.FitsHolster(slot)) {
            fitting.push_back(slot);
        }
    }
    for (const uint32_t slot : fitting) {
        if (avatar->GetChildAt(slot) != nullptr) {
            continue;
        }
        uint32_t target = slot;
        if (slot >= 2) {
            // Slots 2 and 3 are the back holsters. An item in slot 2 that uses both leaves slot 3
            // without a child although it is taken, so looking at slot 3 alone is not enough.
            const InventoryObject* inTwo = FILE_LOCAL::AsItem(avatar->GetChildAt(2));
            const bool twoTaken = inTwo != nullptr && inTwo->UsesTwoBackHolsters();
            const bool otherTaken = avatar->GetChildAt(slot == 2 ? 3 : 2) != nullptr;
            if (twoTaken ||
                (item.UsesTwoBackHolsters() && (!avatar->HasBothBackHolsters() || otherTaken))) {
                target = 0;
            }
        }
        if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
            world->SendMoveItem(avatar->GetGuid(), avatar->GetGuid(), static_cast<uint16_t>(target),
                                item.GetGuid(),
                                static_cast<uint16_t>(std::max(item.GetQuantity(), 0)));
        }
        // At most one request is sent for each click; further empty holsters are not tried.
        return;
    }
    if (fitting.empty()) {
        // What fits no holster and is a blade goes; the player hears why.
        const auto* weapon =
            item.IsKindOf(ObjectClassId::Weapon) ? static_cast<Weapon*>(&item) : nullptr;
        if (weapon != nullptr && weapon->IsMelee()) {
            if (KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld()) {
                world->SendRequestDestroy(item.GetGuid());
            }
            FILE_LOCAL::Play(HUDDragAndDropManager::kErrorSound);
        }
        return;
    }
    // Every fitting holster is taken: the first one's occupant changes
    // places with the item, except in heavy armour.
    if (avatar->GetArmorType() == FILE_LOCAL::kHeavyArmor) {
        return;
    }
    const uint32_t first = fitting.front();
    const uint32_t otherBack = first == 2 ? 3 : 2;
    GameObject* occupant = avatar->GetChildAt(first);
    if (occupant == nullptr && first >= 2) {
        occupant = avatar->GetChildAt(otherBack);
    }
    const InventoryObject* held = FILE_LOCAL::AsItem(occupant);
    if (held == nullptr) {
        return;
    }
    // The occupant has to leave its holster, so one that cannot be moved ends the swap with the
    // error sound.
    if (!held->CanBeMoved()) {
        FILE_LOCAL::Play(HUDDragAndDropManager::kErrorSound);
        return;
    }
    // A swap frees only the first fitting holster. For an item needing both back holsters with
    // first = 2, something in slot 3 would still be in the way, so nothing is sent.
    if (item.UsesTwoBackHolsters() &&
        (!avatar->HasBothBackHolsters() || avatar->GetChildAt(otherBack) != nullptr)) {
        return;
    }
    SwapWithHolster(item, *occupant);
}

// Exchanges two items of the same parent by way of the hand slot. With the item in slot 12 and the
// occupant in slot 0, the moves are item to hand, occupant to 12, item to 0. Their order matters:
// each one frees the slot that the next one needs.
void InventoryOverlay::SwapWithHolster(InventoryObject& item, GameObject& occupant) {
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    GameObject* parent = item.GetParent();
    // All three moves name one guid as both source and destination, so the two items must share a
    // parent.
    if (world == nullptr || parent == nullptr || occupant.GetParent() != parent) {
        return;
    }
    // Both slots are noted before the first request, because the moves themselves change where the
    // items are.
    const auto itemSlot = static_cast<uint16_t>(item.GetSlotIndex());
    const auto occupantSlot = static_cast<uint16_t>(occupant.GetSlotIndex());
    const auto quantity = [](const GameObject& object) {
        const InventoryObject* stack = FILE_LOCAL::AsItem(const_cast<GameObject*>(&object));
        return static_cast<uint16_t>(stack != nullptr ? std::max(stack->GetQuantity(), 0) : 0);
    };
    const uint16_t guid = parent->GetGuid();
    world->SendMoveItem(guid, guid, static_cast<uint16_t>(HUDDragAndDropManager::kHandSlot),
                        item.GetGuid(), quantity(item));
    FILE_LOCAL::Play(HUDDragAndDropManager::kDropSound);
    world->SendMoveItem(guid, guid, itemSlot, occupant.GetGuid(), quantity(occupant));
    world->SendMoveItem(guid, guid, occupantSlot, item.GetGuid(), quantity(item));
}

void InventoryOverlay::ClearInventory() {
    Avatar* avatar = GetAvatar();
    if (avatar == nullptr) {
        return;
    }
    // In heavy armour the scan starts at slot 6 and spares everything below it. In other armour it
    // starts at 0, so holstered items are cleared along with the backpack.
    const uint32_t first = avatar->GetArmorType() == FILE_LOCAL::kHeavyArmor
                               ? FILE_LOCAL::kFirstBackpackSlotInHeavyArmor
                               : 0;
    // The items are gathered first and destroyed afterwards, so the slots do not change while they
    // are being scanned.
    std::vector<GameObject*> doomed;
    // The whole slot table: the avatar's own count stops at its holsters.
    const uint32_t end = avatar->GameObject::GetSlotCount();
    for (uint32_t slot = first; slot < end; ++slot) {
        // The knife and slot 5 stay.
        if (slot == 4 || slot == 5 || slot == HUDDragAndDropManager::kHandSlot) {
            continue;
        }
        if (GameObject* item = avatar->GetChildAt(slot); FILE_LOCAL::AsItem(item) != nullptr) {
            doomed.push_back(item);
        }
    }
    KorvaneComm* world = HUDDragAndDropManager::ConnectedWorld();
    GameObjectManager* objects = avatar->GetManager();
    for (GameObject* item : doomed) {
        // With a connection the destruction is only requested; without one the objects are
        // destroyed locally through the manager.
        if (world != nullptr) {
            world->SendRequestDestroy(item->GetGuid());
        } else if (objects != nullptr) {
            objects->DestroyGameObject(item, true);
        }
    }
    if (HUD* hud = GetOwningHUD()) {
        hud->RefreshStatusBars();
    }
}

// Returns true only for the clear command, which arrives once the player has confirmed the dialog.
bool InventoryOverlay::HandleCommand(int id, const ArgList& args) {
    (void)args;
    if (id != FILE_LOCAL::kClearCommand) {
        return false;
    }
    ClearInventory();
    return true;
}

// Handles close, help, minimize and clear. The use, drop and destroy buttons have no branch here,
// because they act as targets for the item in hand in HandleDraggedPress.
void InventoryOverlay::OnButtonPressed(UIWidget* button) {
    HUD* hud = GetOwningHUD();
    if (button == nullptr) {
        return;
    }
    if (button == mCloseButton && hud != nullptr) {
        // Closes every object view of the HUD, not just this window.
        hud->CloseAllObjectViews();
    } else if (button == mHelpButton && hud != nullptr) {
        hud->ShowHelpTopic("HUDInventory");
    } else if (button == mMinimizeButton) {
        (void)SetMinimized(true, true);
    } else if (button == mClearButton && mAvatar != nullptr) {
        // Nothing is cleared yet: the dialog carries the command text that leads to HandleCommand
        // and then hides the dialog. Without a UI there is no dialog, and the press has no effect.
        if (KorvaneUI* ui = Context().ui) {
            (void)ui->ShowMessageDialog(2, "@ConfirmClearInventory", "inv_clear\nui_hidedialog",
                                        nullptr, KorvaneUI::DialogParts{});
        }
    }
}

void InventoryOverlay::NotifyObjectChanged(GameObjectMessage* message) {
    HUDView::NotifyObjectChanged(message);
    // Only notices about the avatar matter here. Once the deleting case has cleared mAvatar, this
    // also turns away anything that still arrives.
    if (message == nullptr || message->mSubject != mAvatar || mAvatar == nullptr) {
        return;
    }
    switch (message->mCode) {
        case GameObject_ChildAdded:
        case GameObject_ChildMoved:
        case GameObject_SlotChanged:
        case GameObject_ChildRemoved:
            // Only the holsters are refilled here; the backpack has its own viewer watching the
            // avatar.
            FillHolsterRows();
            UpdateButtons();
            break;
        case GameObject_Deleting:
            // Must precede clearing mAvatar, since Subscribe reaches the object manager through
            // it.
            Subscribe(false);
            ForgetWidgets();
            mAvatar = nullptr;
            break;
        case Avatar_ArmorChanged:
            // Another armour means another page with other widgets, so everything is rebound
            // instead of refreshed.
            BuildArmorPage();
            break;
        default:
            break;
    }
}
