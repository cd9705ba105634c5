/*
 * Declares messages that carry one shortcut, or the number of the bank in use, through a
 * TransferFields override that works on public members in both directions.
 */
#pragma once

// Shortcut bar messages: a new or changed shortcut and the shortcut bank in use.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"
#include "knobjects/shared/avatar/ShortcutTable.h"

class CreateShortcutMessage : public NetMessageOf<40, kStartsValid> {
public:
    static constexpr int kText1Capacity = 256;
    // This limit and the next count characters and apply after a read; writing does not shorten
    // the strings.
    static constexpr size_t kLabelKept = 3;
    static constexpr size_t kTextKept = 256;

    CreateShortcutMessage() = default;
    explicit CreateShortcutMessage(const Shortcut& shortcut);

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    Shortcut mShortcut;
};

class ChangeShortcutBankMessage : public NetMessageOf<41, kStartsValid> {
public:
    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    uint32_t mBank = 0;
};
