#pragma once

class UdpConnection;

// What a connection tells its owner.
class UdpConnectionHandler {
public:
    virtual ~UdpConnectionHandler() = default;
    virtual void OnRoutePacket(UdpConnection* connection, const unsigned char* data,
                               int length) = 0;
    virtual void OnConnectComplete(UdpConnection* connection) = 0;
    virtual void OnTerminated(UdpConnection* connection) = 0;
    virtual void OnCrcReject(UdpConnection*, const unsigned char*, int) {}
    virtual void OnPacketCorrupt(UdpConnection*, const unsigned char*, int, int /*reason*/) {}
    virtual void OnLogText(UdpConnection*, const char*) {}
};
