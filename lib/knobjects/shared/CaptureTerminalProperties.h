#pragma once
#include "knobjects/shared/TerminalProperties.h"

// The property record of capture terminals and zure cradles.  It adds no keys of its own yet: every
// key of its entry reaches the base parts.
class CaptureTerminalProperties : public virtual TerminalProperties {
public:
    CaptureTerminalProperties() = default;
    ~CaptureTerminalProperties() override = default;
};
