#pragma once
#include "knobjects/shared/ItemProperties.h"

// The property record of exo-suits.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ArmorProperties : public ItemProperties {
public:
    ArmorProperties() = default;
    ~ArmorProperties() override = default;
    const StringRef& GetName() const override { return armorName; }

    StringRef armorName;
};
