/*
 * Shows ten favourite slots in a listbox and turns button presses, double clicks and typed digits
 * into load, save and delete calls on the squad-definition manager. Attach binds the widgets and
 * makes one bare row per slot; RefreshRows later fills those rows in place from the manager's
 * names. OnShow takes the object observers and refreshes the whole page, OnHide and Detach give
 * them up, and in between NotifyObjectChanged keeps rows and buttons current. The selection lives
 * in the listbox and is read back through SelectedSlot.
 */
#include "knclient/hud/squads/HUDSquadDefinitionFavoritesPage.h"
#include "knclient/game/parts/KorvaneGameManagers.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/social/HUDPlayerPane.h"

#include <algorithm>
#include <string>

#include "core/FileLocal.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/squads/ClientSquadDefinitionManager.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIMessage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The slot caption holds at most this many units.
constexpr size_t kSlotTextLength = 31;
constexpr int32_t kNameColumnMargin = 40;

// The cast is unchecked, so the type id passed in must be the one that belongs to T.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

// Digits and a minus sign are ASCII, so widening the text unit by unit gives correct UTF-16.
std::u16string Decimal(int64_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Takes a null list too, which leaves callers a single pointer to test.
UIDataSource* Rows(const UIListbox* list) {
    return list != nullptr ? list->GetDataSource() : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDSquadDefinitionFavoritesPage::~HUDSquadDefinitionFavoritesPage() {
    // The widgets and the object manager were handed this object as listener and observer, so it
    // has to be unhooked before it goes.
    Detach();
}

// Looked up afresh at each use and null without a session, so callers test the result and do not
// keep it.
ClientSquadDefinitionManager* HUDSquadDefinitionFavoritesPage::Manager() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->Managers().GetSquadDefinitions() : nullptr;
}

void HUDSquadDefinitionFavoritesPage::Attach(UIWidget* root) {
    using FILE_LOCAL::Find;
    // Comes before the null test: a second root drops the listeners of the first, and a null root
    // is left with a plain detach.
    Detach();
    if (root == nullptr) {
        return;
    }
    // The root is the one widget held through a UIRef; those found below it are plain pointers
    // that Detach clears along with it.
    mRoot.Reset(root);
    mName = Find<UIText>(root, "FavoritesPage.Name", UITypeId::Text);
    mList = Find<UIListbox>(root, "FavoritesPage.FavoritesListbox", UITypeId::Listbox);
    mLoadButton = Find<UIButton>(root, "FavoritesPage.LoadButton", UITypeId::Button);
    mSaveButton = Find<UIButton>(root, "FavoritesPage.SaveButton", UITypeId::Button);
    mDeleteButton = Find<UIButton>(root, "FavoritesPage.DeleteButton", UITypeId::Button);
    Listen(true);
    if (UIDataSource* rows = FILE_LOCAL::Rows(mList)) {
        // Without this, attaching to the same listbox again would leave two rows for each slot id.
        rows->Clear();
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            UIRef<UIData> row = MakeUIRef<UIData>();
            // RefreshRows and OnMessage find the row by this id; its texts are still missing until
            // RefreshRows runs.
            row->SetId(slot);
            (void)rows->AddChild(row.Get());
        }
    }
}

void HUDSquadDefinitionFavoritesPage::Detach() {
    // Makes a repeated call harmless, which Attach and the destructor rely on.
    if (mRoot.Get() == nullptr) {
        return;
    }
    // Both calls come before the pointers are cleared, because Listen reads them to know which
    // widgets to let go.
    Subscribe(false);
    Listen(false);
    mName = nullptr;
    mList = nullptr;
    mLoadButton = mSaveButton = mDeleteButton = nullptr;
    mRoot.Reset(nullptr);
}

void HUDSquadDefinitionFavoritesPage::Listen(bool on) {
    SetWidgetsListening({mRoot.Get(), mName, mList, mLoadButton, mSaveButton, mDeleteButton}, this,
                        on);
}

void HUDSquadDefinitionFavoritesPage::Subscribe(bool on) {
    SessionFace* game = HUDSession();
    GameObjectManager* objects = game != nullptr ? game->GetObjectManager() : nullptr;
    // Asking for the state already held does nothing, so a repeated OnShow adds no second observer
    // and a Detach after OnHide removes none twice.
    if (objects == nullptr || on == mSubscribed) {
        return;
    }
    for (uint32_t code : {static_cast<uint32_t>(ClientSquadDefinitionManager::kFavoritesChanged),
                          static_cast<uint32_t>(ClientSquadDefinitionManager::kFavoriteLoaded)}) {
        if (on) {
            (void)objects->AddCodeObserver(this, code);
        } else {
            objects->RemoveCodeObserver(this, code);
        }
    }
    mSubscribed = on;
}

// Rewrites all properties of the existing rows and neither adds nor removes any. Without a manager
// the slots are shown as empty.
void HUDSquadDefinitionFavoritesPage::RefreshRows() {
    UIDataSource* rows = FILE_LOCAL::Rows(mList);
    if (rows == nullptr) {
        return;
    }
    const ClientSquadDefinitionManager* manager = Manager();
    StringTable& strings = mContext.strings;
    // The name column gets what the margin leaves of the list: a width of 300 gives "260", and a
    // width of 30 gives "0" instead of a negative number.
    const std::u16string width =
        FILE_LOCAL::Decimal(mList->GetWidth() > FILE_LOCAL::kNameColumnMargin
                                ? mList->GetWidth() - FILE_LOCAL::kNameColumnMargin
                                : 0);
    const std::u16string slotFormat = strings.Lookup("@FavoriteInventorySlot");
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        UIData* row = rows->GetChildById(slot);
        if (row == nullptr) {
            continue;
        }
        std::u16string name;
        // A slot counts as used when the manager returns a name that is not empty.
        // UpdateButtonStates applies the same test, so a row's look and the buttons agree.
        const bool used = manager != nullptr &&
                          manager->GetFavoriteName(static_cast<uint32_t>(slot), name) &&
                          !name.empty();
        std::u16string caption;
        // Slots count from 0 but captions from 1, so slot 9 reads "10".
        const std::u16string number = FILE_LOCAL::Decimal(slot + 1);
        FormatText(caption, slotFormat.c_str(), number.c_str());
        // Taking the smaller size means this cuts but never pads: 40 units become 31, while 12
        // stay 12.
        caption.resize(std::min(caption.size(), FILE_LOCAL::kSlotTextLength));
        std::u16string shown;
        if (used) {
            (void)strings.ExpandReferences(name, shown);
        } else {
            shown = strings.Lookup("@FavoriteInventorySlotEmpty");
        }
        (void)row->SetProperty("slotIndex", FILE_LOCAL::Decimal(slot));
        (void)row->SetProperty("slot", caption);
        (void)row->SetProperty("name.w", width);
        (void)row->SetProperty("textcolor",
                               mContext.colours.GetColorString(used ? kUsedColour : kEmptyColour));
        (void)row->SetProperty("favoritename", shown);
        (void)row->SetProperty("isEmpty", used ? u"false" : u"true");
    }
}

// Parses the "slotIndex" text that RefreshRows wrote, so a row not yet refreshed gives false. On
// false the caller's slot is left as it was.
bool HUDSquadDefinitionFavoritesPage::SelectedSlot(uint32_t& slot) const {
    const UIData* row = mList != nullptr ? mList->GetSelectedItem() : nullptr;
    std::u16string text;
    int32_t value = 0;
    if (row == nullptr || !row->GetProperty("slotIndex", text) ||
        !UIUtils::ParseInteger(text, value) || value < 0 || value >= kSlots) {
        return false;
    }
    // The range was checked on the signed value first; a -1 cast straight to unsigned would become
    // a huge slot number.
    slot = static_cast<uint32_t>(value);
    return true;
}

void HUDSquadDefinitionFavoritesPage::UpdateButtonStates() {
    const ClientSquadDefinitionManager* manager = Manager();
    uint32_t slot = 0;
    const bool selected = SelectedSlot(slot);
    std::u16string name;
    const bool used =
        selected && manager != nullptr && manager->GetFavoriteName(slot, name) && !name.empty();
    const bool hasPurpose = manager != nullptr && !manager->GetOwnDefinition().GetPurpose().empty();
    for (UIButton* button : {mLoadButton, mSaveButton, mDeleteButton}) {
        if (button == nullptr) {
            continue;
        }
        // Load and Delete need a used slot. Save needs any selected slot plus a purpose in the own
        // definition, so with an empty slot selected and a purpose set, Save alone is enabled.
        button->SetEnabled(button == mSaveButton ? selected && hasPurpose : used);
        button->SetVisible(true);
    }
}

bool HUDSquadDefinitionFavoritesPage::OnMessage(UIWidget* widget, const UIMessage& message) {
    (void)widget;
    // Returning true lets the message go on to others; a digit is consumed by the false at the
    // end.
    if (message.kind != UIMessage::Character || message.key < u'0' || message.key > u'9') {
        return true;
    }
    // "1".."9" are the first nine slots and "0" the tenth.
    const int32_t slot = message.key == u'0' ? kSlots - 1 : message.key - u'1';
    UIDataSource* rows = FILE_LOCAL::Rows(mList);
    if (rows == nullptr || rows->GetChildById(slot) == nullptr) {
        return true;
    }
    // The test above goes by id and this call by index. They agree because Attach adds the rows in
    // slot order and this page does not sort them.
    mList->SetSelectedItemIndex(slot);
    if (ClientSquadDefinitionManager* manager = Manager()) {
        manager->LoadFavorite(static_cast<uint32_t>(slot));
    }
    return false;
}

void HUDSquadDefinitionFavoritesPage::OnShow(UIWidget* widget) {
    // Listen registers this object on the child widgets as well, so events that are not about the
    // root are filtered out.
    if (widget != mRoot.Get()) {
        return;
    }
    // Observing starts before the rows are read, and the refresh catches up on changes announced
    // while the page was hidden.
    Subscribe(true);
    RefreshRows();
    UpdateButtonStates();
    // Typed digits load favourites while the page shows.
    HUDPlayerPane::SetTextEntryFlag(kTextEntryBit, true);
}

void HUDSquadDefinitionFavoritesPage::OnHide(UIWidget* widget) {
    if (widget == mRoot.Get()) {
        // Undoes both steps of OnShow; a flag left set would keep the hold on typed keys after the
        // page is hidden.
        Subscribe(false);
        HUDPlayerPane::SetTextEntryFlag(kTextEntryBit, false);
    }
}

void HUDSquadDefinitionFavoritesPage::OnButtonPressed(UIWidget* button) {
    ClientSquadDefinitionManager* manager = Manager();
    uint32_t slot = 0;
    if (button == nullptr || manager == nullptr || !SelectedSlot(slot)) {
        return;
    }
    if (button == mLoadButton) {
        manager->LoadFavorite(slot);
    } else if (button == mSaveButton) {
        manager->SaveFavorite(slot);
    } else if (button == mDeleteButton) {
        manager->DeleteFavorite(slot);
    } else {
        return;
    }
    UpdateButtonStates();
}

void HUDSquadDefinitionFavoritesPage::OnListboxSelect(UIWidget* listbox) {
    // The null test matters while mList is null, when a null listbox would otherwise match it.
    if (listbox != nullptr && listbox == mList) {
        UpdateButtonStates();
    }
}

void HUDSquadDefinitionFavoritesPage::OnListboxDoubleClick(UIWidget* listbox) {
    ClientSquadDefinitionManager* manager = Manager();
    uint32_t slot = 0;
    if (listbox != nullptr && listbox == mList && manager != nullptr && SelectedSlot(slot)) {
        manager->LoadFavorite(slot);
    }
}

void HUDSquadDefinitionFavoritesPage::OnPagePacked(UIWidget* page) {
    // Packing can change the list's width, from which the rows' "name.w" is worked out.
    if (page == mRoot.Get()) {
        RefreshRows();
    }
}

void HUDSquadDefinitionFavoritesPage::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    // A changed set of favourites touches rows and buttons, while a loaded one runs the callback.
    // The callback is tested first because calling an empty std::function throws.
    if (message->mCode == ClientSquadDefinitionManager::kFavoritesChanged) {
        RefreshRows();
        UpdateButtonStates();
    } else if (message->mCode == ClientSquadDefinitionManager::kFavoriteLoaded &&
               mShowOwnDefinition) {
        mShowOwnDefinition();
    }
}
