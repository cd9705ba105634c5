/*
 * Answers the use prompt of a dispenser and picks the item it hands out from the record's sale
 * list.
 */
#include "knobjects/shared/terminals/DispenserTerminal.h"

#include <cstring>

#include "knobjects/shared/terminals/TerminalProperties.h"

uint32_t DispenserTerminal::GetUseAction(GameObject* user) const {
    if (user == nullptr || user->GetParent() != nullptr || !IsWithinUseRadius(user)) {
        return 0;
    }
    const uint32_t base = Terminal::GetUseAction(user);
    return base != 0 ? base : 26;
}

StringRef DispenserTerminal::GetItemName() const {
    const TerminalProperties* record = GetTerminalProperties();
    if (record == nullptr || record->saleList.empty()) {
        return StringRef::EmptyName();
    }
    // Interned names sort by address; the list is shown in name order.
    StringRef first = record->saleList.begin()->first;
    // The whole list is walked because its own first entry is merely the lowest address. With "b"
    // stored before "a", strcmp replaces "b" and "a" is returned.
    for (const auto& [name, info] : record->saleList) {
        if (std::strcmp(name.c_str(), first.c_str()) < 0) {
            first = name;
        }
    }
    return first;
}
