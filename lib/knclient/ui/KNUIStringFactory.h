#pragma once
#include "ui/UILocalizedStringFactory.h"

// The UI manager's localized texts: a markup "@key" is the string table's
// text of that key.  Keys are cut to 127 characters (the "@" and the key fill
// 128) and lose their trailing white space.
class KNUIStringFactory final : public UILocalizedStringFactory {
public:
    static constexpr size_t kKeyBufferSize = 129;
    // Always true: an unknown key shows as the table's rule for it.
    bool CreateLocalizedString(std::string_view key, std::u16string& out) override;
};
