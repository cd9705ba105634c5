/*
 * Maps places on the shortcut bar to map keys and stores or reads a character's entries under
 * them. The range is checked before a key is formed, because key 0 belongs to the extra entry.
 * Reads return references, either to a stored entry or to one shared empty entry, so a reference
 * to a stored entry ends when its key is stored again or the table is cleared.
 */
#include "knobjects/shared/avatar/ShortcutTable.h"

#include "core/FileLocal.h"

namespace {
namespace FILE_LOCAL {

bool IsPosition(int32_t index) {
    return index >= 0 && index < ShortcutTable::kPositionCount;
}

}  // namespace FILE_LOCAL
}  // namespace

const Shortcut& ShortcutTable::EmptyShortcut() {
    static const Shortcut empty;
    return empty;
}

void ShortcutTable::Store(int32_t key, const Shortcut& shortcut) {
    // emplace leaves an existing entry as it is, so the old one has to go first for the new
    // shortcut to take its place.
    mEntries.erase(key);
    Shortcut& stored = mEntries.emplace(key, shortcut).first->second;
    stored.position = static_cast<uint16_t>(key);
}

const Shortcut& ShortcutTable::Find(int32_t key) const {
    auto found = mEntries.find(key);
    return found != mEntries.end() ? found->second : EmptyShortcut();
}

bool ShortcutTable::SetShortcut(const Shortcut& shortcut, int32_t index) {
    if (!FILE_LOCAL::IsPosition(index)) {
        return false;
    }
    Store(index + 1, shortcut);
    return true;
}

bool ShortcutTable::SetShortcutInBank(const Shortcut& shortcut, int32_t slot) {
    if (slot < 0 || slot >= kSlotCount || mBank < 0 || mBank >= kBankCount) {
        return false;
    }
    // SetBank accepts any number, so the bank is checked above at each use. Bank 2, slot 3 gives
    // key 2 * 8 + 3 + 1 = 20.
    Store(mBank * kSlotCount + slot + 1, shortcut);
    return true;
}

bool ShortcutTable::SetExtraShortcut(const Shortcut& shortcut) {
    Store(0, shortcut);
    return true;
}

const Shortcut& ShortcutTable::GetShortcut(int32_t index) const {
    return FILE_LOCAL::IsPosition(index) ? Find(index + 1) : EmptyShortcut();
}

const Shortcut& ShortcutTable::GetShortcutInBank(int32_t slot) const {
    if (slot < 0 || slot >= kSlotCount || mBank < 0 || mBank >= kBankCount) {
        return EmptyShortcut();
    }
    return Find(mBank * kSlotCount + slot + 1);
}

const Shortcut& ShortcutTable::GetExtraShortcut() const {
    return Find(0);
}
