#pragma once
#include <cstdint>
#include <memory>

// The enciphered session that may wrap every datagram of a connection once
// the connect handshake is done. The connection drives it through this
// interface; `CreateUdpSession` makes the implementation.
// What one step of a session gives.
enum class SessionResult : int {
    Ok = 0,                    // out holds 0 or more bytes to deliver or send
    InitiatorEstablished = 2,  // initiating end established
    AcceptorEstablished = 3,   // accepting end established; out holds application bytes
    Rejected = 4,              // record rejected
    HandshakeFailure = 5,      // handshake failure
    BufferTooSmall = 6,        // output buffer too small
};

class UdpSession {
public:
    virtual ~UdpSession() = default;

    // Each call takes the output capacity in *outLength and leaves the number
    // of bytes written there.
    [[nodiscard]] virtual SessionResult Start(uint8_t* out, int* outLength) = 0;
    [[nodiscard]] virtual SessionResult ProcessRecord(uint64_t now, const uint8_t* record,
                                                      int length, uint8_t* out, int* outLength) = 0;
    [[nodiscard]] virtual SessionResult WriteData(const uint8_t* data, int length, uint8_t* out,
                                                  int* outLength) = 0;
    [[nodiscard]] virtual SessionResult GiveTime(uint64_t now, uint8_t* out, int* outLength) = 0;
    // Bytes a record adds to a datagram.
    virtual int Overhead() const = 0;
};

// Makes the session of one connection end; null when no session can be made.
std::unique_ptr<UdpSession> CreateUdpSession(bool initiatingEnd, uint16_t rekeyExponent);
