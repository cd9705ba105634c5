/*
 * Fetches HUD text by key from the shared string table; both overloads share one path.
 */
#include "knclient/hud/HUDWords.h"

#include "knclient/ui/StringTable.h"

namespace hudwords {

std::u16string Lookup(const char* key) {
    return StringTable::GetInstance().Lookup(key);
}

std::u16string Lookup(const std::string& key) {
    return Lookup(key.c_str());
}

}  // namespace hudwords
