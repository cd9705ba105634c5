/*
 * Looks up and replaces shortcut entries in a map; reading an absent key adds nothing to it.
 */
#include "knobjects/shared/ShortcutTable.h"

const Shortcut& ShortcutTable::Get(uint32_t key) const {
    // One empty entry serves every miss, so its key field reads 0 whatever key was asked for.
    static const Shortcut empty;
    auto found = mEntries.find(key);
    return found != mEntries.end() ? found->second : empty;
}

const Shortcut& ShortcutTable::Set(uint32_t key, const Shortcut& shortcut) {
    mEntries.erase(key);
    Shortcut& stored = mEntries[key];
    stored = shortcut;
    stored.key = static_cast<uint16_t>(key);
    return stored;
}
