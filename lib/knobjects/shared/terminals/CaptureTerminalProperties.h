#pragma once
#include "knobjects/shared/terminals/TerminalProperties.h"

// The record of capture terminals and zure cradles: a terminal record with
// the times that capturing the facility takes.
class CaptureTerminalProperties : public virtual TerminalProperties {
public:
    CaptureTerminalProperties();
    ~CaptureTerminalProperties() override;

    // The two capture times stop here; every other key goes to the terminal
    // part.
    bool SetProperty(StringRef key, const char* text) override;

    float captureTimeSeconds = 900.0f;
    float blackopsCaptureTimeSeconds = 300.0f;
};
