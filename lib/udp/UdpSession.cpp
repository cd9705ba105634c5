#include "udp/UdpSession.h"

UdpSession* CreateUdpSession(bool /*initiatingEnd*/, uint16_t /*rekeyExponent*/) {
    // No session implementation is linked in yet.
    return nullptr;
}
