/*
 * Moves shortcut and shortcut bank messages between their members and the wire. One TransferFields
 * per message serves both reading and writing, so the order of its calls is the wire layout. A
 * kind of -1 stands for an empty slot, which travels as guid, slot and a cleared flag.
 */
#include "knclient/messages/CreateShortcutMessage.h"

#include "knclient/messages/MessageFieldCodecs.h"

CreateShortcutMessage::CreateShortcutMessage(const Shortcut& shortcut) : mShortcut(shortcut) {}

void CreateShortcutMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    uint32_t position = mShortcut.position;
    fields.Unsigned("slot", position, 16);
    if (fields.IsReading()) {
        mShortcut.position = static_cast<uint16_t>(position);
        // Reset before the flag is read, so an empty slot comes out with kind -1 and not with the
        // kind of an earlier read.
        mShortcut.kind = -1;
    }
    uint8_t present = mShortcut.kind != -1 ? 1 : 0;
    fields.Flag("present", present);
    if (present != 1) {
        return;
    }
    uint32_t type = static_cast<uint32_t>(mShortcut.kind);
    fields.Unsigned("type", type, 2);
    if (fields.IsReading()) {
        mShortcut.kind = static_cast<int32_t>(type);
    }
    // The first text travels from a fixed buffer of 256 bytes.
    MessageFieldCodecs::BufferedText(fields, "text1", mShortcut.name, kText1Capacity);
    fields.WideString("text2", mShortcut.label);
    fields.WideString("text3", mShortcut.text);
    if (fields.IsReading()) {
        // Trimmed only on reading: a label of 5 characters is written whole but received as its
        // first 3.
        if (mShortcut.label.size() > kLabelKept) {
            mShortcut.label.resize(kLabelKept);
        }
        if (mShortcut.text.size() > kTextKept) {
            mShortcut.text.resize(kTextKept);
        }
    }
}

void ChangeShortcutBankMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("bank", mBank, 4);
}
