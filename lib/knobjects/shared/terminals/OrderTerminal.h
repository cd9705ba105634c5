#pragma once
#include <cstdint>

#include "knobjects/shared/terminals/Terminal.h"

class TerminalProperties;

// A terminal where equipment is ordered.  An enemy may use one of a base
// whose main terminal carries the hack that opens the base's terminals.
class OrderTerminal : public GameObjectKind<Terminal, ObjectClassId::OrderTerminal> {
public:
    // Bit of mVehicleFlags: the terminal was parented to a vehicle.
    static constexpr uint32_t kParentedToVehicleBit = 1u;
    // The main terminal's hack value that opens the base's order terminals.
    static constexpr int32_t kOpenTerminalsHack = 4;

    using GameObjectKind::GameObjectKind;
    // Nothing for a mounted user or one out of reach (use radius, and no
    // higher than one unit above the terminal); else the base answer, where
    // 0, and a capture refusal in a base opened by its main terminal, become
    // the purchase prompt.
    uint32_t GetUseAction(GameObject* user) const override;
    bool SetParent(GameObject* parent, uint32_t slot) override;
    // The base rules; an empire refusal passes in a base opened by its main
    // terminal.
    uint32_t CheckUser(GameObject* user) const override;

    uint32_t GetVehicleFlags() const { return mVehicleFlags; }

private:
    bool IsOpenedByMainTerminal() const;

    uint32_t mVehicleFlags = 0;
};
