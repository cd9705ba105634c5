#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageTestSupport.h"

// The written length of a message in bits.
inline int BitsOf(NetMessage& message) {
    message.Write();
    return message.GetStream().GetWritePosition();
}

// `bits` bits at `position` of a written message.
inline uint32_t BitsAt(NetMessage& message, int position, int bits) {
    message.Write();
    KorvaneBitStream copy(message.GetData(), message.GetSize());
    copy.SetReadPosition(position);
    return copy.ReadUnsigned(bits);
}

// Writes `sent` and reads its bytes into `received`, as a packet would.
inline void ReadBack(NetMessage& sent, NetMessage& received) {
    sent.Write();
    ReadFromBytes(received, std::vector<uint8_t>(sent.GetData(), sent.GetData() + sent.GetSize()));
}

// A packet of whole bytes from (value, width) fields in order.
inline std::vector<uint8_t> PackFields(std::initializer_list<std::pair<uint32_t, int>> fields) {
    KorvaneBitStream stream;
    for (const auto& [value, bits] : fields) {
        stream.WriteUnsigned(value, bits);
    }
    return std::vector<uint8_t>(stream.Data(), stream.Data() + stream.WrittenBytes());
}
