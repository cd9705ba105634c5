// The favourites page of a list screen: rows of the avatar's saved
// loadouts, chosen by number key or double-click, loaded through an item
// transaction, saved under a name and deleted through favourites requests.
#include <string>

#include "core/text/TextConversion.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// Handed to the save dialog's text box as its "MaxLength" property, so the limit is set on the
// widget and SaveFavorite does not check the length again.
constexpr int32_t kNameLength = 36;
// Compared with the avatar's armour type in LoadFavorite, where this suit is the one that keeps
// its held object.
constexpr int32_t kHeavyExosuit = 2;

}  // namespace FILE_LOCAL
}  // namespace

// Null when the page has no favourites list or the list gives no selected row, so each caller
// tests the result before reading a slot from it.
UIData* TerminalListScreen::GetSelectedFavorite() const {
    return mFavoritesListbox != nullptr ? mFavoritesListbox->GetSelectedItem() : nullptr;
}

// Rebuilds every row from the avatar rather than patching single ones. A row is made for each
// slot, filled or not, so the row index and the slot number stay equal, which the number keys rely
// on.
void TerminalListScreen::FillFavoriteRows() {
    Avatar* avatar = GetAvatar();
    if (mFavoritesDataSource == nullptr || avatar == nullptr) {
        return;
    }
    // Read before Clear, because the rows it refers to are about to go; the same index is selected
    // again at the end.
    const int32_t selected =
        mFavoritesListbox != nullptr ? mFavoritesListbox->GetSelectedItemIndex() : -1;
    // Each AddChild below can raise a child-added notice on this source. While the flag is set
    // Notify ignores them, so the refresh does not run against a half-built list.
    mFillingFavorites = true;
    mFavoritesDataSource->Clear();
    for (int32_t slot = 0; slot < mLayout.favoriteSlots; ++slot) {
        const auto index = static_cast<uint32_t>(slot);
        std::u16string name;
        std::string description;
        bool filled = false;
        UIRef<UIData> row = MakeUIRef<UIData>();
        if (mLayout.favoritesKind == kInventoryFavorites) {
            filled = avatar->GetInventoryFavorite(index, name, description);
            // An inventory favourite keeps the exosuit it was saved in and
            // its loadout; the row names the model that suit gives.
            int32_t exosuit = 0, loadout = 0;
            // Stays empty for an unfilled slot or when the saved values can't be read, so
            // "armorType" is set on every row in either case.
            std::string model;
            if (filled && avatar->GetInventoryFavoriteValues(index, exosuit, loadout)) {
                (void)GetAvatarModelName(avatar->GetEmpire(), exosuit, avatar->GetSex(), model,
                                         loadout);
            }
            (void)row->SetProperty("armorType", ToWideString(model));
        } else if (mLayout.favoritesKind == kVehicleFavorites) {
            filled = avatar->GetVehicleFavorite(index, name, description);
        } else {
            filled = avatar->GetBfmFavorite(index, name, description);
            StringRef chassis;
            // The null test on the text matters because the pointer goes into ToWideString below;
            // an untyped or empty slot gets an empty "chassisName" instead.
            const bool typed =
                filled && avatar->GetBfmFavoriteType(index, chassis) && chassis.c_str() != nullptr;
            (void)row->SetProperty("chassisName", ToWideString(typed ? chassis.c_str() : ""));
        }
        // A slot that is filled but has a blank name also counts as empty: it shows the
        // "@EmptyFavorite" text and can't be loaded or deleted through the buttons.
        const bool empty = !filled || name.empty();
        // Names count from 0, so the first slot is "Favorite0". Load, save and delete don't use
        // this name; they read the number from "slotIndex".
        row->SetName("Favorite" + std::to_string(slot));
        (void)row->SetProperty("slotIndex", ToWideString(std::to_string(slot)));
        (void)row->SetProperty("isEmpty", empty ? u"true" : u"false");
        (void)row->SetProperty("internationalize", empty ? u"@EmptyFavorite" : name);
        (void)row->SetProperty("time", u"");
        (void)row->SetProperty("available", empty ? u"false" : u"true");
        (void)row->SetProperty("textcolor", u"#ffffff");
        (void)mFavoritesDataSource->AddChild(row.Get());
    }
    mFillingFavorites = false;
    if (mFavoritesListbox != nullptr) {
        mFavoritesListbox->SetSelectedItemIndex(selected);
    }
}

void TerminalListScreen::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)server, (void)context;
    // Only additions made outside FillFavoriteRows get through. The delays are rewritten first, so
    // RefreshFavorites works on rows with current times.
    if (code == kUINotifyChildAdded && !mFillingFavorites) {
        (void)RefreshFavoriteTimers();
        RefreshFavorites();
    }
}

// Works from the selected row alone, so it has to run again after the selection or the row's flags
// change.
void TerminalListScreen::UpdateFavoriteButtons() {
    UIData* row = GetSelectedFavorite();
    // The fallbacks are the refusing values: a row whose flags can't be read counts as empty and
    // unavailable, which leaves Load and Delete disabled.
    const bool empty = terminalwidgets::ReadFlag(row, "isEmpty", true);
    const bool available = terminalwidgets::ReadFlag(row, "available", false);
    if (mLoadButton != nullptr) {
        mLoadButton->SetEnabled(!empty && (available || !mLayout.favoritesNeedAvailable));
    }
    if (mSaveButton != nullptr) {
        // Any selected row will do, filled or not, so a favourite can be saved over an existing
        // one.
        mSaveButton->SetEnabled(row != nullptr);
    }
    if (mDeleteButton != nullptr) {
        mDeleteButton->SetEnabled(!empty);
    }
}

// The keys are declined while the save dialog is open, so digits typed into a name don't also pick
// a slot.
bool TerminalListScreen::ChooseFavoriteByKey(char16_t key) {
    if (mLayout.favoritesKind < 0 || mSaveDialogOpen || !IsFavoritesTab() || !IsWidgetVisible() ||
        mFavoritesListbox == nullptr || mFavoritesDataSource == nullptr) {
        return false;
    }
    int32_t index = -1;
    if (key >= u'1' && key <= u'9') {
        // '1' gives index 0 and '9' gives 8; '0' stands for the tenth slot, index 9. With
        // favoriteSlots at 5, '6' gives 5 and is refused below.
        index = key - u'1';
    } else if (key == u'0') {
        index = 9;
    }
    if (index < 0 || index >= mLayout.favoriteSlots ||
        index >= mFavoritesDataSource->GetChildCount()) {
        return false;
    }
    mFavoritesListbox->SetSelectedItemIndex(index);
    UpdateFavoriteButtons();
    (void)ChooseFavoriteRow(GetSelectedFavorite());
    // The key counts as taken even when the row could not be loaded and only the error sound
    // played.
    return true;
}

// The result says whether the row was a favourites row, not whether a load went out;
// LoadFavorite's own result is dropped here.
bool TerminalListScreen::ChooseFavoriteRow(UIData* row) {
    bool empty = true;
    if (row == nullptr || !row->GetPropertyBoolean("isEmpty", empty)) {
        return false;
    }
    if (empty) {
        OnEmptyFavoriteChosen();
    } else if (IsFavoriteLoadable(*row)) {
        LoadFavorite();
    } else {
        PlayUISound(kErrorSound);
    }
    return true;
}

bool TerminalListScreen::LoadFavorite() {
    UIData* row = GetSelectedFavorite();
    Avatar* avatar = GetAvatar();
    GameObject* terminal = GetTerminal();
    int32_t slot = -1;
    if (row == nullptr || avatar == nullptr || terminal == nullptr ||
        !row->GetPropertyInteger("slotIndex", slot) || slot < 0) {
        return false;
    }
    if (mLayout.holstersOnLoad && avatar->GetArmorType() != FILE_LOCAL::kHeavyExosuit &&
        avatar->GetHeldObject() != nullptr) {
        avatar->SetHeldObject(nullptr);
    }
    KorvaneComm* world = WorldSession();
    if (world == nullptr) {
        return false;
    }
    // The slot travels as the transaction's value and the item name stays empty. Success here
    // means the request was sent; the outcome is not known yet.
    world->SendItemTransaction(terminal->GetGuid(), kTransactionLoadFavorite,
                               TransactionListIndex(), "", static_cast<uint32_t>(slot), 0);
    OnFavoriteLoadSent();
    return true;
}

void TerminalListScreen::OpenSaveFavoriteDialog() {
    KorvaneUI* ui = Context().ui;
    if (ui == nullptr || mLayout.favoritesKind < 0) {
        return;
    }
    // Stops listening to the widgets of an earlier dialog before their pointers are overwritten
    // below.
    CloseSaveDialog();
    UIWidget* input = nullptr;
    KorvaneUI::DialogParts parts;
    parts.ok = &mSaveOkButton;
    parts.cancel = &mSaveCancelButton;
    parts.textInput = &input;
    (void)ui->ShowMessageDialog(KorvaneUI::kDialogTextEntry, mLayout.saveKey, nullptr, nullptr,
                                parts);
    mSaveNameTextbox = As<UITextbox>(input);
    SetWidgetListening(mSaveOkButton, this, true);
    SetWidgetListening(mSaveCancelButton, this, true);
    mSaveDialogOpen = true;
    if (mSaveNameTextbox != nullptr) {
        (void)mSaveNameTextbox->SetProperty("MaxLength",
                                            ToWideString(std::to_string(FILE_LOCAL::kNameLength)));
        // The text is cleared before listening starts. OK begins disabled to match the empty name,
        // and OnTextboxChanged enables it once something is typed.
        mSaveNameTextbox->SetLocalText(std::u16string());
        mSaveNameTextbox->SetCaret(0);
        mSaveNameTextbox->SetFocus();
        SetWidgetListening(mSaveNameTextbox, this, true);
    }
    if (mSaveOkButton != nullptr) {
        mSaveOkButton->SetEnabled(false);
    }
}

void TerminalListScreen::OnTextboxChanged(UIWidget* textbox) {
    if (textbox == nullptr || textbox != mSaveNameTextbox) {
        return;
    }
    // A name can never be taken for a string-table key.
    std::u16string text = mSaveNameTextbox->GetLocalText();
    const size_t before = text.size();
    std::erase(text, u'@');
    // Written back only when a character was removed, so "a@b" becomes "ab" and a plain name is
    // left alone. A change raised by the write-back finds no '@' and goes no further.
    if (text.size() != before) {
        mSaveNameTextbox->SetLocalText(text);
    }
    if (mSaveOkButton != nullptr) {
        // Judged on the stripped text, so a lone "@" leaves OK disabled.
        mSaveOkButton->SetEnabled(!text.empty());
    }
}

void TerminalListScreen::SaveFavorite() {
    // Copied before CloseSaveDialog drops the text box. The slot comes from the row selected now,
    // not the one selected when the dialog opened.
    const std::u16string name =
        mSaveNameTextbox != nullptr ? mSaveNameTextbox->GetLocalText() : std::u16string();
    UIData* row = GetSelectedFavorite();
    Avatar* avatar = GetAvatar();
    int32_t slot = -1;
    if (!name.empty() && row != nullptr && avatar != nullptr &&
        row->GetPropertyInteger("slotIndex", slot) && slot >= 0) {
        if (KorvaneComm* world = WorldSession()) {
            world->SendFavoritesRequest(avatar->GetGuid(),
                                        static_cast<uint32_t>(mLayout.favoritesKind),
                                        static_cast<uint32_t>(slot), name);
        }
    }
    // Runs whether or not a request went out, so the number keys work again afterwards.
    CloseSaveDialog();
}

// Lets go of the dialog's widgets rather than hiding the dialog. Listening must end first, since
// these pointers are the screen's only way to reach the widgets.
void TerminalListScreen::CloseSaveDialog() {
    SetWidgetListening(mSaveOkButton, this, false);
    SetWidgetListening(mSaveCancelButton, this, false);
    SetWidgetListening(mSaveNameTextbox, this, false);
    mSaveOkButton = mSaveCancelButton = nullptr;
    mSaveNameTextbox = nullptr;
    mSaveDialogOpen = false;
}

void TerminalListScreen::OpenDeleteFavoriteDialog() {
    KorvaneUI* ui = Context().ui;
    if (ui == nullptr || mLayout.favoritesKind < 0) {
        return;
    }
    CloseDeleteDialog();
    KorvaneUI::DialogParts parts;
    parts.ok = &mDeleteOkButton;
    parts.cancel = &mDeleteCancelButton;
    (void)ui->ShowMessageDialog(KorvaneUI::kDialogOkCancel, mLayout.deleteKey, nullptr, nullptr,
                                parts);
    SetWidgetListening(mDeleteOkButton, this, true);
    SetWidgetListening(mDeleteCancelButton, this, true);
}

// Leaves the local rows as they are; only the request is sent.
void TerminalListScreen::DeleteFavorite() {
    UIData* row = GetSelectedFavorite();
    Avatar* avatar = GetAvatar();
    int32_t slot = -1;
    if (row != nullptr && avatar != nullptr && row->GetPropertyInteger("slotIndex", slot) &&
        slot >= 0) {
        if (KorvaneComm* world = WorldSession()) {
            world->SendFavoritesDelete(avatar->GetGuid(),
                                       static_cast<uint32_t>(mLayout.favoritesKind),
                                       static_cast<uint32_t>(slot));
        }
    }
    CloseDeleteDialog();
}

void TerminalListScreen::CloseDeleteDialog() {
    SetWidgetListening(mDeleteOkButton, this, false);
    SetWidgetListening(mDeleteCancelButton, this, false);
    mDeleteOkButton = mDeleteCancelButton = nullptr;
}
