// The item grid of a list screen, its selection, and purchase and sale
// through item transactions.
#include <string>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/TerminalErrorTexts.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knclient/session/KorvaneComm.h"
#include "knclient/terminals/TerminalListScreen.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// A grid row describes its items under keys numbered from 1, "HasItem1" to "HasItem9", and
// UpdateSelection scans this range with both ends included.
constexpr int32_t kIconsPerRow = 9;

bool ReadInt(const UIData& row, const std::string& key, int32_t& value) {
    return row.GetPropertyInteger(key, value);
}

// A boolean key of a row; `fallback` when the row or the key is missing.
}  // namespace FILE_LOCAL
}  // namespace

void TerminalListScreen::SetEntrySource(EntrySource source) {
    mEntrySource = std::move(source);
}

std::vector<TerminalItem> TerminalListScreen::BuildEntries() {
    if (mEntrySource) {
        return mEntrySource(mTab);
    }
    std::vector<TerminalItem> entries;
    ClientTerminal* terminal = GetClientTerminal();
    Avatar* avatar = GetAvatar();
    if (terminal == nullptr || avatar == nullptr) {
        return entries;
    }
    // The terminal builds the list of the page it holds: the screen's tab.
    terminal->SetSelectedPage(mTab);
    terminal->BuildEntryList(avatar);
    for (const TerminalItem* row : terminal->GetResultRows()) {
        if (row != nullptr) {
            // The terminal hands out pointers, which may be null; copying the items lets the
            // caller keep the list while the terminal goes on to build another.
            entries.push_back(*row);
        }
    }
    return entries;
}

ClientTerminal* TerminalListScreen::GetClientTerminal() const {
    // Only the session's own client objects are known to be client objects.
    SessionFace* game = HUDSession();
    return game != nullptr && GetTerminal() != nullptr
               ? As<ClientTerminal>(game->OwnedClientOf(GetTerminal()))
               : nullptr;
}

// Tries the most specific picture first and stops at the first style the page has. For "medkit"
// with empire code "e" and sex "m" the order is medkit_e_m, medkit_e, medkit. Without an avatar or
// an empire code just the plain name is tried. On false the icon is left untouched.
bool TerminalListScreen::FindItemIcon(StringRef name, ItemIcon& icon) const {
    if (mPage == nullptr || name.c_str() == nullptr) {
        return false;
    }
    const std::string base = std::string("/ItemIcons1GridHigh.") + name.c_str();
    std::vector<std::string> paths;
    if (Avatar* avatar = GetAvatar(); avatar != nullptr && avatar->GetEmpireCode() != nullptr) {
        const std::string empire = base + "_" + avatar->GetEmpireCode();
        if (const char* sex = GetSexAbbreviation(avatar->GetSex())) {
            paths.push_back(empire + "_" + sex);
        }
        paths.push_back(empire);
    }
    paths.push_back(base);
    for (const std::string& path : paths) {
        if (auto* style = static_cast<UIImageStyle*>(
                mPage->GetObjectFromPathTyped(path, UITypeId::ImageStyle))) {
            icon.path = path;
            icon.width = style->GetWidth();
            icon.height = style->GetHeight();
            return true;
        }
    }
    return false;
}

// An avatar is required unless an entry source stands in for the terminal's list, so the callbacks
// below have to cope with a null avatar.
void TerminalListScreen::FillItemGrid() {
    if (mItemDataSource == nullptr || (GetAvatar() == nullptr && !mEntrySource)) {
        return;
    }
    ItemGridRules rules = mLayout.grid;
    rules.findIcon = [this](StringRef name, ItemIcon& icon) { return FindItemIcon(name, icon); };
    rules.delayLeft = [this](StringRef name) -> uint32_t {
        Avatar* avatar = GetAvatar();
        const uint32_t now = Context().clock.wallSeconds;
        const uint32_t end = avatar != nullptr ? avatar->GetPurchaseTimer(name) : 0;
        // The comparison comes before the unsigned subtraction: an end of 100 at time 130 gives 0,
        // where the bare difference would wrap to 4294967266.
        return end > now ? end - now : 0;
    };
    rules.available = [this](const TerminalItem& entry, UIData& row) {
        return IsEntryAvailable(entry, row);
    };
    (void)::FillItemGrid(*mItemDataSource, BuildEntries(), rules);
}

UIData* TerminalListScreen::GetSelectedRow() const {
    return mItemListbox != nullptr ? mItemListbox->GetSelectedItem() : nullptr;
}

// The listbox tells which row is selected, and the stored mouse x tells which item within it. Item
// 1, when present, matches wherever the mouse is, and a later item replaces it when the mouse lies
// over that item. With item 1 at x 0 and item 2 at x 50, both 40 wide, a mouse x of 60 picks item
// 2 and 45 picks item 1.
void TerminalListScreen::UpdateSelection() {
    if (mSelectionMarker != nullptr) {
        mSelectionMarker->SetVisible(false);
    }
    UIData* row = GetSelectedRow();
    // The row's own name stands until a matched item supplies a name of its own.
    mSelectedItem = row != nullptr ? row->GetName() : std::string();
    int32_t matched = 0;
    if (row != nullptr && mItemListbox != nullptr) {
        const UITemplate* rowTemplate = mItemListbox->GetRowTemplate();
        const int32_t rowHeight = rowTemplate != nullptr ? rowTemplate->GetSize().y : 0;
        const int32_t index = mItemListbox->GetSelectedItemIndex();
        for (int32_t n = 1; n <= FILE_LOCAL::kIconsPerRow; ++n) {
            const std::string number = std::to_string(n);
            if (!terminalwidgets::ReadFlag(row, ("HasItem" + number).c_str(), false)) {
                continue;
            }
            int32_t x = 0, w = 0;
            (void)FILE_LOCAL::ReadInt(*row, "item" + number + ".x", x);
            (void)FILE_LOCAL::ReadInt(*row, "item" + number + ".w", w);
            // Both edges count as inside, and the loop does not stop at a hit, so where two items
            // touch the later one wins.
            if (n > 1 && (mMouseX < x || mMouseX > x + w)) {
                continue;
            }
            matched = n;
            std::string name;
            if (row->GetPropertyNarrow("item" + number + ".name", name)) {
                mSelectedItem = name;
            }
            if (mSelectionMarker != nullptr) {
                const UIPoint at = mItemListbox->GetLocation();
                // The rows share one height, so the top follows from the index: a listbox at y
                // 100, rows of 40, index 3 and a scroll of 60 give 100 + 120 - 60 = 160.
                mSelectionMarker->SetLocation(UIPoint(
                    at.x + x, at.y + rowHeight * index - mItemListbox->GetScrollLocation().y));
                mSelectionMarker->SetSize(UIPoint(w + 1, rowHeight + 1));
                mSelectionMarker->SetVisible(true);
            }
        }
    }
    // Item 1 counts as the row itself, so this is true just for items 2 to 9.
    mSubItemSelected = matched > 1;
    UpdateBuyButton();
    // The info key is built from mSelectedItem, so this must come after the scan above.
    UpdateItemInfo();
}

void TerminalListScreen::UpdateItemInfo() {
    if (mItemInfoText == nullptr) {
        return;
    }
    UIData* row = GetSelectedRow();
    // A row without a readable "IsHeading" is taken for a heading and gets an empty text.
    if (row == nullptr || terminalwidgets::ReadFlag(row, "IsHeading", true)) {
        mItemInfoText->SetText(std::u16string());
    } else {
        mItemInfoText->SetText(Context().strings.Lookup("@" + mSelectedItem + "_info"));
    }
    mItemInfoText->SetScrollLocation(UIPoint(0, 0));
}

// OnListboxDoubleClick takes the enabled state as its permission to buy, so a condition changed
// here changes both ways of buying.
void TerminalListScreen::UpdateBuyButton() {
    if (mBuyButton != nullptr) {
        mBuyButton->SetEnabled(GetAvatar() != nullptr && GetSelectedRow() != nullptr &&
                               !IsFavoritesTab());
    }
}

bool TerminalListScreen::IsRowRefused(const UIData* row) const {
    return row == nullptr || terminalwidgets::ReadFlag(row, "IsHeading", true);
}

void TerminalListScreen::ShowError(int32_t code) {
    std::u16string text;
    if (code != 0 && GetTerminalErrorText(code, text) && !text.empty()) {
        if (KorvaneUI* ui = Context().ui) {
            ui->ShowOKDialog(text);
        }
    }
}

void TerminalListScreen::PlayUISound(const std::string& name) {
    if (UIManager* manager = UIManager::Find(); manager != nullptr && !name.empty()) {
        manager->PlaySound(name);
    }
}

// A refusal from CheckPurchase is shown at once and nothing is sent. Otherwise a connected world
// gets the transaction, and the purchase is made locally when there is no such connection and the
// client is offline.
void TerminalListScreen::Buy(bool byDoubleClick) {
    GameObject* terminal = GetTerminal();
    if (terminal == nullptr || GetSelectedRow() == nullptr || IsFavoritesTab()) {
        return;
    }
    if (const int32_t code = CheckPurchase(); code != 0) {
        ShowError(code);
        return;
    }
    if (KorvaneComm* world = ConnectedWorld()) {
        // The last argument carries the guid of the held object in Sell; a purchase has none and
        // passes 0.
        world->SendItemTransaction(terminal->GetGuid(), kTransactionBuy, TransactionListIndex(),
                                   mSelectedItem.c_str(), PurchaseValue(), 0);
    } else if (IsOffline()) {
        BuyOffline();
    }
    if (byDoubleClick) {
        PlayUISound(mBuySound);
    }
}

void TerminalListScreen::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox == nullptr) {
        return;
    }
    if (listbox == mFavoritesListbox) {
        UIData* row = GetSelectedFavorite();
        int32_t slot = -1;
        if (row != nullptr && row->GetPropertyInteger("slotIndex", slot)) {
            (void)ChooseFavoriteRow(row);
        }
        return;
    }
    if (listbox != mItemListbox) {
        return;
    }
    if (mBuyButton != nullptr && mBuyButton->IsEnabled()) {
        Buy(true);
    } else if (mLayout.errorSoundOnRefusedDoubleClick && !IsRowRefused(GetSelectedRow())) {
        // Reached with the Buy button disabled or missing, and just for a real item row: a double
        // click on a heading stays silent.
        PlayUISound(kErrorSound);
    }
}

void TerminalListScreen::Sell() {
    GameObject* terminal = GetTerminal();
    GameObject* held = GetHeldObject();
    if (terminal == nullptr || held == nullptr) {
        return;
    }
    // A sale goes to the session whatever its state: it queues while the
    // link is down.
    if (KorvaneComm* world = WorldSession()) {
        world->SendItemTransaction(terminal->GetGuid(), kTransactionSell, TransactionListIndex(),
                                   "", 0, held->GetGuid());
    }
    // Not an alternative to the send above: offline, the held object is destroyed whether or not a
    // session took the message. It comes last because the message needs the object's guid.
    if (IsOffline()) {
        if (GameObjectManager* objects = SessionObjects()) {
            objects->DestroyGameObject(held, true);
        }
    }
}

void TerminalListScreen::OnTransactionResult(const ItemTransactionResultMessage& message) {
    if (message.mSuccess == 0) {
        ShowError(static_cast<int32_t>(message.mErrorCode));
        return;
    }
    // Loading a favourite is the one success acted on here; other successful transactions leave
    // the screen open and unchanged.
    if (message.mTransactionType == kTransactionLoadFavorite) {
        HUD* hud = GetOwningHUD();
        CloseAllViews();
        if (hud != nullptr && mLayout.loadedKey[0] != '\0') {
            hud->PrintChatLineWide(Context().strings.Lookup(mLayout.loadedKey));
        }
    }
}
