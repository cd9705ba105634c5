#pragma once
#include <cstdint>

// The enciphered session that may wrap every datagram of a connection once
// the connect handshake is done. The connection drives it through this
// interface; `CreateUdpSession` makes the implementation.
class UdpSession {
public:
    enum Result {
        ResultOk = 0,             // out holds 0 or more bytes to deliver or send
        ResultInitiatorDone = 2,  // initiating end established
        ResultAcceptorDone = 3,   // accepting end established; out holds application bytes
        ResultRejected = 4,       // record rejected
        ResultFailed = 5,         // handshake failure
        ResultNoRoom = 6,         // output buffer too small
    };

    virtual ~UdpSession() = default;

    // Each call takes the output capacity in *outLength and leaves the number
    // of bytes written there.
    virtual int Start(uint8_t* out, int* outLength) = 0;
    virtual int ProcessRecord(uint64_t now, const uint8_t* record, int length, uint8_t* out,
                              int* outLength) = 0;
    virtual int WriteData(const uint8_t* data, int length, uint8_t* out, int* outLength) = 0;
    virtual int GiveTime(uint64_t now, uint8_t* out, int* outLength) = 0;
    // Bytes a record adds to a datagram.
    virtual int Overhead() const = 0;
};

// Makes the session of one connection end; null when no session can be made.
UdpSession* CreateUdpSession(bool initiatingEnd, uint16_t rekeyExponent);
