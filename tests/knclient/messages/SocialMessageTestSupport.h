#pragma once

#include <cstdint>
#include <vector>

#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageTestSupport.h"

// Bits a message writes after its 8-bit opcode.
inline int BitsAfterOpcode(NetMessage& message) {
    message.Write();
    return message.GetStream().GetWritePosition() - 8;
}

// Writes a message and reads it back into `received`; returns the bits the
// reader consumed after the opcode.
inline int RoundTrip(NetMessage& sent, NetMessage& received) {
    const std::vector<uint8_t> bytes = WrittenBytes(sent);
    KorvaneBitStream packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    received.ReadFrom(packet);
    return packet.GetReadPosition() - 8;
}
