/*
 * Checks a name's length, then each character against fixed ASCII ranges, so the locale has no
 * influence and accented letters fail.
 */
#include "knclient/input/ConfigurationName.h"

bool IsValidConfigurationName(std::string_view name) {
    if (name.empty() || name.size() > kMaxConfigurationName) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}
