#pragma once
#include "knobjects/shared/properties/Properties.h"

// The property record of award statistics.  It parses no key of its own:
// every key of its entry stays as text and is read by name.
class AwardStatisticProperties : public Properties {
public:
    AwardStatisticProperties() = default;
    ~AwardStatisticProperties() override = default;

    bool SetProperty(StringRef key, const char* text) override {
        return Properties::SetProperty(key, text);
    }
};
