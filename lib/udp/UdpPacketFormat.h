#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes on the wire of the transport: packet types, compact numbers, the
// checksum footer and the built-in encode methods. Transport fields are
// big-endian.
namespace UdpPacketFormat {

enum PacketType : uint8_t {
    kEscapedData = 0,
    kConnectRequest = 1,
    kConnectConfirm = 2,
    kBatch = 3,
    kTerminate = 5,
    kKeepAlive = 6,
    kClockSyncRequest = 7,
    kClockSyncReply = 8,
    kReliableData0 = 9,
    kReliableFragment0 = 13,
    kAck0 = 17,
    kAckThrough0 = 21,
    kGroup = 25,
    kOrderedData = 26,
    kOrderedData2 = 27,
    kPortProbe = 28,
    kNotConnected = 29,
    kAddressRemap = 30,
};

constexpr int kConnectRequestBytes = 14;
constexpr int kConnectConfirmBytes = 21;
constexpr int kConnectConfirmMinBytes = 17;  // without the protocol value
constexpr int kTerminateBytes = 8;
constexpr int kTerminateMinBytes = 6;
constexpr int kClockSyncBytes = 40;
constexpr int kAddressRemapBytes = 10;
constexpr uint32_t kProtocolValue = 2;

enum EncodeMethod : int32_t {
    EncodeNone = 0,
    EncodeCustom1 = 1,
    EncodeCustom2 = 2,
    EncodeKeyStream = 3,
    EncodeXorChain = 4,
};

// Types handled before any footer, decoding or session step.
inline bool IsControlType(uint8_t type) {
    return type == kConnectRequest || type == kConnectConfirm || type == kNotConnected ||
           type == kAddressRemap;
}

inline void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}
inline void Put32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
inline void Put64(uint8_t* p, uint64_t v) {
    Put32(p, static_cast<uint32_t>(v >> 32));
    Put32(p + 4, static_cast<uint32_t>(v));
}
inline uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
inline uint32_t Get32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
inline uint64_t Get64(const uint8_t* p) {
    return (static_cast<uint64_t>(Get32(p)) << 32) | Get32(p + 4);
}

// Compact number: below 254 one byte; below 65535 0xFF then 16 bits (3
// bytes); otherwise 0xFF 0xFF 0xFF then 32 bits (7 bytes).
int WriteCompactNumber(uint8_t* buffer, uint32_t value);
// Reads a compact number from at most `available` bytes; returns the bytes
// read, or 0 when the number runs past them.
int ReadCompactNumber(const uint8_t* buffer, int available, uint32_t* value);

// CRC-32 (IEEE 802.3) over the seed's four bytes (least significant first)
// followed by the data.
uint32_t ChecksumOf(const uint8_t* data, int length, uint32_t seed);

// Encode method 4 (chained XOR) over `length` bytes.
void XorChainEncode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed);
void XorChainDecode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed);

// Encode method 3: key bytes from the 31-bit sequence seeded with the
// checksum seed, then XOR with the key and the previous word.
std::vector<uint8_t> MakeKeyStream(uint32_t seed, int bytes);
void KeyStreamEncode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed,
                     const uint8_t* key);
void KeyStreamDecode(uint8_t* dest, const uint8_t* source, int length, uint32_t seed,
                     const uint8_t* key);

// Bytes at the start of a packet that encode stages leave alone.
inline int UntouchedPrefix(const uint8_t* data, int length) {
    if (length <= 0) {
        return 0;
    }
    return (data[0] == 0x00 && length >= 2) ? 2 : 1;
}

}  // namespace UdpPacketFormat
