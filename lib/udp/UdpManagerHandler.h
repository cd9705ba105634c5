#pragma once

class UdpConnection;

// Interface of an application that accepts connections and may supply the
// two custom encode stages.
class UdpManagerHandler {
public:
    virtual ~UdpManagerHandler() = default;
    // A new accepted connection; keep a reference (AddRef) to keep it.
    virtual void OnConnectRequest(UdpConnection* connection) = 0;
    // Custom stages: each returns the output length or -1.
    virtual int EncodeStage1(UdpConnection*, unsigned char*, const unsigned char*, int) {
        return -1;
    }
    virtual int DecodeStage1(UdpConnection*, unsigned char*, const unsigned char*, int) {
        return -1;
    }
    virtual int EncodeStage2(UdpConnection*, unsigned char*, const unsigned char*, int) {
        return -1;
    }
    virtual int DecodeStage2(UdpConnection*, unsigned char*, const unsigned char*, int) {
        return -1;
    }
};
