#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal that makes zure modules.
class ZureModuleFactory : public GameObjectKind<Terminal, ObjectClassId::ZureModuleFactory> {
public:
    using GameObjectKind::GameObjectKind;

    // Kept for the client's factory logic; false after construction.
    bool GetFactoryFlag() const { return mFactoryFlag; }
    void SetFactoryFlag(bool on) { mFactoryFlag = on; }

private:
    bool mFactoryFlag = false;
};
