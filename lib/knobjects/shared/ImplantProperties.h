#pragma once
#include "knobjects/shared/Properties.h"

// The property record of implants.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class ImplantProperties : public Properties {
public:
    ImplantProperties() = default;
    ~ImplantProperties() override = default;
};
