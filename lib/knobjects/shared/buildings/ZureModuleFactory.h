#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal that makes zure modules.
class ZureModuleFactory : public Terminal {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::ZureModuleFactory;

    ZureModuleFactory(TerminalProperties* properties, uint16_t guid);
    ~ZureModuleFactory() override;
    bool IsKindOf(uint32_t typeId) const override;

    // Kept for the client's factory logic; false after construction.
    bool GetFactoryFlag() const { return mFactoryFlag; }
    void SetFactoryFlag(bool on) { mFactoryFlag = on; }

private:
    bool mFactoryFlag = false;
};
