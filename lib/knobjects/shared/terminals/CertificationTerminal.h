#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// The terminal where certifications are learnt.
class CertificationTerminal : public Terminal {
public:
    static constexpr uint32_t kTypeId = ObjectClassId::CertificationTerminal;

    CertificationTerminal(TerminalProperties* properties, uint16_t guid);
    ~CertificationTerminal() override;
    bool IsKindOf(uint32_t typeId) const override;
    // Within the use radius the base answer, where 0 becomes the info prompt.
    uint32_t GetUseAction(GameObject* user) const override;
};
