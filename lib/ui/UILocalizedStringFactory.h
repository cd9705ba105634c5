#pragma once
#include <string>
#include <string_view>

// Turns string keys (the text of a "@key" after the '@') into texts; the
// client registers its string table's factory with the UI manager.
class UILocalizedStringFactory {
public:
    virtual ~UILocalizedStringFactory() = default;
    // True when the factory knows the key and has written its text.
    virtual bool CreateLocalizedString(std::string_view key, std::u16string& out) = 0;
};
