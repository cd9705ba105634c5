/*
 * Tests a map name's length and then each character against fixed ASCII ranges, so the locale has
 * no influence.
 */
#include "knshare/zones/MapName.h"

bool IsValidMapName(std::string_view name) {
    if (name.empty() || name.size() > kMaxMapNameLength) {
        return false;
    }
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_') {
            return false;
        }
    }
    return true;
}
