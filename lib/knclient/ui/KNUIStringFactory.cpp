/*
 * Turns a markup key into "@key" and lets the string table write that key's text to out.
 */
#include "knclient/ui/KNUIStringFactory.h"

#include <string>

#include "knclient/ui/StringTable.h"

bool KNUIStringFactory::CreateLocalizedString(std::string_view key, std::u16string& out) {
    std::string text = "@";
    // substr takes at most 129 - 2 = 127 characters, so a 200-character key loses its last 73.
    text.append(key.substr(0, kKeyBufferSize - 2));
    // Trailing white space goes, never the "@" itself.
    while (text.size() > 1 && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                               text.back() == '\n')) {
        text.pop_back();
    }
    StringTable::GetInstance().CopyString(text.c_str(), out);
    return true;
}
