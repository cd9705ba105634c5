#pragma once
#include "knobjects/shared/Properties.h"

// The property record of maps.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class MapProperties : public Properties {
public:
    MapProperties() = default;
    ~MapProperties() override = default;
};
