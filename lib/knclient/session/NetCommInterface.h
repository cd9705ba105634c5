#pragma once
#include <cstdint>

class ServerConnection;

// The owner of a ServerConnection: told about connection events and handed
// every received packet.  The world session and the login session implement it.
class NetCommInterface {
public:
    virtual ~NetCommInterface() = default;

    virtual bool IsConnected() const = 0;
    virtual void OnConnectionClosed() = 0;
    virtual void OnConnectFailed() = 0;
    virtual void OnConnectionOpened() = 0;
    virtual void OnConnectionNotice(int value) { (void)value; }
    // One application packet from the server.
    virtual void OnReceive(const uint8_t* data, uint32_t length) = 0;
    // A packet was held back because delivery is switched off.
    virtual void OnPacketHeld() {}
    virtual bool SendRaw(const uint8_t* data, uint32_t length, bool reliable) = 0;
    // Makes `other` report to the callback object of this owner's connection.
    virtual void AdoptCallback(ServerConnection& other) = 0;
};
