#pragma once

#include <cstdint>
#include <vector>

#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessage.h"

// The written form of a message as a byte vector.
inline std::vector<uint8_t> WrittenBytes(NetMessage& message) {
    message.Write();
    return std::vector<uint8_t>(message.GetData(), message.GetData() + message.GetSize());
}

// Reads `message` from a stream that holds exactly `bytes`, as a packet would.
inline void ReadFromBytes(NetMessage& message, const std::vector<uint8_t>& bytes) {
    KorvaneBitStream packet(bytes.data(), static_cast<uint32_t>(bytes.size()));
    message.ReadFrom(packet);
}
