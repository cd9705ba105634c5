#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/CaptureTerminal.h"

class CaptureTerminalProperties;

// The cradle of a zure module.
class ZureCradle : public GameObjectKind<CaptureTerminal, ObjectClassId::ZureCradle> {
public:
    using GameObjectKind::GameObjectKind;
    // While nobody captures it, a soldier near it learns whether the cradle
    // is his empire's (121) or another's (120, unless he works a hacking kit
    // in its hacking mode); otherwise the capture terminal's answer.
    uint32_t GetUseAction(GameObject* user) const override;

private:
    // Whether the held remote electronics kit is in its hacking mode.
    static bool IsHackingWith(const GameObject* held);
};
