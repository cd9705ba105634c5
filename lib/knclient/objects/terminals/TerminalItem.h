#pragma once
#include <cstdint>
#include <string>

#include "core/text/StringRef.h"

class ItemProperties;

// One item of a terminal's catalogue or one row of a terminal screen.
struct TerminalItem {
    // Bits of flags.
    enum Flag : uint32_t {
        kAvailable = 1u << 0,  // the user may take it
        kLocked = 1u << 1,     // shown, but not available
        kHeading = 1u << 2,    // a category heading made for one request
        kSubItem = 1u << 3,    // a sub-item row made for one request
    };
    static constexpr int32_t kNoCost = 9999;
    static constexpr uint8_t kAllEmpires = 7;

    StringRef orderType = StringRef::NullName();
    // The armour number of the sale entry; certification rows keep their
    // category here.
    int32_t subtype = 0;
    int32_t cost = kNoCost;
    uint32_t flags = 0;
    StringRef typeName = StringRef::NullName();
    std::u16string displayName;
    // The type's record; null when no record of that name exists.
    ItemProperties* typeProperties = nullptr;
    // Empires that may buy an item without a record (bit n: empire n).
    uint8_t empireMask = kAllEmpires;

    bool Test(uint32_t bit) const { return (flags & bit) != 0; }
    void Mark(bool available) {
        flags = available ? ((flags | kAvailable) & ~kLocked) : ((flags | kLocked) & ~kAvailable);
    }
};
