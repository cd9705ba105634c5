#pragma once
#include "knobjects/shared/Properties.h"

// The property record of award statistics.  It adds no keys of its own yet: every key
// of its entry reaches the base parts.
class AwardStatisticProperties : public Properties {
public:
    AwardStatisticProperties() = default;
    ~AwardStatisticProperties() override = default;
};
