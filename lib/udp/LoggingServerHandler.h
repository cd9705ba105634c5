#pragma once
#include <cstdint>

// What a LoggingServerApi reports to its owner.
class LoggingServerHandler {
public:
    virtual ~LoggingServerHandler() = default;
    // A login reply: true when the server accepted the login.
    virtual void LshOnLoginConfirm(bool authenticated) = 0;
    // A notice with three numbers, two texts and the rest of the packet.
    virtual void LshOnNotice(uint32_t a, uint32_t b, uint32_t c, const char* first,
                             const char* second, const uint8_t* rest, int restLength) {
        (void)a, (void)b, (void)c, (void)first, (void)second, (void)rest, (void)restLength;
    }
    // A notice with one text.
    virtual void LshOnNoticeText(const char* text) { (void)text; }
    virtual void LshOnConnectComplete() = 0;
    // The connection ended; reason is its DisconnectReason.
    virtual void LshOnTerminated(uint32_t reason) = 0;
};
