// The per-user passes of a terminal's catalogue: filters, marks, the exempt
// items of other empires and the two row sorts.
#include <algorithm>

#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/objects/terminals/ClientTerminal.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/items/InventoryObjectProperties.h"
#include "knobjects/shared/items/ItemProperties.h"
#include "knobjects/shared/properties/GameProperties.h"

namespace {
namespace FILE_LOCAL {

bool IsBlackOps(const Avatar& user) {
    return user.TestFlag(GameObject::kFlagPrivileged);
}

// A row without a record fails every flag test, so the filters that ask for a flag drop it.
bool HasItemFlag(const TerminalItem* row, uint32_t bit) {
    return row->typeProperties != nullptr && row->typeProperties->TestItemFlag(bit);
}

// Folds A to Z only; other letters, accented ones included, compare by their code unit.
char16_t Fold(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// A strict case-blind order: a library sort needs "less", never "not greater".
bool NameLess(const TerminalItem* a, const TerminalItem* b) {
    const std::u16string& x = a->displayName;
    const std::u16string& y = b->displayName;
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char16_t l, char16_t r) { return Fold(l) < Fold(r); });
}

// Compares pointers, not names: two different items of the same type name count as two rows.
bool Contains(const ClientTerminal::Rows& rows, const TerminalItem* row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

}  // namespace FILE_LOCAL
}  // namespace

// A row stays only when its record carries both flags; the user plays no part.
void ClientTerminal::FilterPurchasable(Avatar* user, Rows& rows) {
    (void)user;
    std::erase_if(rows, [](const TerminalItem* row) {
        return !FILE_LOCAL::HasItemFlag(row, ItemProperties::kAllowed) ||
               !FILE_LOCAL::HasItemFlag(row, ItemProperties::kCanBuy);
    });
}

// Without a user every row ends up locked. Mark sets one of the two flags and clears the other, so
// marks from an earlier user do not linger.
void ClientTerminal::MarkUsableItems(Avatar* user, Rows& rows) {
    for (TerminalItem* row : rows) {
        row->Mark(row->typeProperties != nullptr && user != nullptr &&
                  user->CanUseObject(row->typeProperties));
    }
}

// Leaves the list untouched for an ordinary user; for black ops it also drops rows that have no
// record.
void ClientTerminal::FilterBlackOps(Avatar* user, Rows& rows) {
    if (user == nullptr || !FILE_LOCAL::IsBlackOps(*user)) {
        return;
    }
    std::erase_if(rows, [](const TerminalItem* row) {
        return !FILE_LOCAL::HasItemFlag(row, ItemProperties::kBlackopsCompatible);
    });
}

// Appends items from the other empires' lists, skipping those already in rows, so a second call
// adds no duplicates. A null orderType matches every item. The new rows go to the end, so sorting
// and filtering belong after this call.
void ClientTerminal::AddExemptItems(Avatar* user, Rows& rows, StringRef orderType) {
    if (user == nullptr) {
        return;
    }
    auto matches = [&](const TerminalItem* item) {
        return orderType.IsNull() || item->orderType == orderType;
    };
    auto add = [&](TerminalItem* item) {
        if (!FILE_LOCAL::Contains(rows, item)) {
            rows.push_back(item);
        }
    };
    // The empire field says black ops; the reported empire is the home one.
    const int32_t field = user->GameObject::GetEmpire();
    // The qualified call above names GameObject's own version, this one the avatar's. The first
    // picks the branch, the second names the list to skip.
    const int32_t own = user->GetEmpire();
    // With a neutral field the other empires' lists are taken whole, recordless items included;
    // flags and exemptions are not looked at here.
    if (field == GameObject::kNeutralEmpire) {
        for (int32_t empire = 0; empire < 3; ++empire) {
            if (empire == own) {
                continue;
            }
            for (TerminalItem* item : empireItems[static_cast<size_t>(empire)]) {
                if (matches(item)) {
                    add(item);
                }
            }
        }
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    GameProperties* game = manager != nullptr ? manager->GetGameProperties() : nullptr;
    // own serves as a shift count and a lookup key below, so a value outside 0 to 2 must stop
    // here.
    if (game == nullptr || own < 0 || own > 2) {
        return;
    }
    const std::vector<StringRef>& exempt = game->GetPurchaseExemptItems(own);
    // An empty exempt list ends the pass, even for items whose purchaseEmpires bit would admit
    // them.
    if (exempt.empty()) {
        return;
    }
    const bool blackOps = FILE_LOCAL::IsBlackOps(*user);
    for (int32_t empire = 0; empire < 3; ++empire) {
        if (empire == own) {
            continue;
        }
        for (TerminalItem* item : empireItems[static_cast<size_t>(empire)]) {
            const ItemProperties* record = item->typeProperties;
            if (record == nullptr || !matches(item)) {
                continue;
            }
            if (blackOps && !record->TestItemFlag(ItemProperties::kBlackopsCompatible)) {
                continue;
            }
            // One bit per empire: with own = 2 and purchaseEmpires = 5 (binary 101), 5 >> 2 is 1,
            // so the item is sold. With own = 1 the bit is 0 and the exempt names decide.
            const bool sold =
                ((record->purchaseEmpires >> own) & 1u) != 0 ||
                std::find(exempt.begin(), exempt.end(), item->typeName) != exempt.end();
            if (sold) {
                add(item);
            }
        }
    }
}

void ClientTerminal::SortRowsByName(Rows& rows) {
    std::stable_sort(rows.begin(), rows.end(), FILE_LOCAL::NameLess);
}

// Being stable, it keeps the earlier order inside a category: sort by name first, then by
// category, to get names in order within each one.
void ClientTerminal::SortRowsByCategory(Rows& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const TerminalItem* a, const TerminalItem* b) {
        return a->subtype < b->subtype;
    });
}

// A null type fails the cast too, so callers may pass a row's record unchecked.
void ClientTerminal::AppendSubRows(const ItemProperties* type, bool available) {
    const auto* inventory = dynamic_cast<const InventoryObjectProperties*>(type);
    if (inventory == nullptr) {
        return;
    }
    ClientGameObjectManager* manager = GetClientManager();
    Rows& into = available ? availableRows : lockedRows;
    for (const StringRef& entry : inventory->useableObjectTypes) {
        TerminalItem row;
        row.typeName = entry;
        row.displayName = Localize(std::string("@") + entry.c_str());
        // Carries neither kAvailable nor kLocked; the list it is put in says which it is.
        row.flags = TerminalItem::kSubItem;
        // The record lets a screen buy the ammunition from the sub-row.
        row.typeProperties = manager != nullptr ? manager->GetGameObjectProperties(entry) : nullptr;
        into.push_back(AddRequestRow(row));
    }
}

// The row must have been marked already. Its sub-rows go into the same list right behind it, so
// sorting that list afterwards would part them.
void ClientTerminal::AppendWithSubRows(TerminalItem* row) {
    const bool available = row->Test(TerminalItem::kAvailable);
    (available ? availableRows : lockedRows).push_back(row);
    AppendSubRows(row->typeProperties, available);
}

// Replaces the former result, available rows first.
void ClientTerminal::JoinResultRows() {
    resultRows = availableRows;
    resultRows.insert(resultRows.end(), lockedRows.begin(), lockedRows.end());
}
