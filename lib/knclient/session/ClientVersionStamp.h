#pragma once
#include <cstdint>

#include "core/ClientVersion.h"

// Puts the running client's version words and build date into a request that
// carries them (the login and the world connect request).
template <class Request>
void StampClientVersion(Request& request) {
    request.SetVersion(static_cast<uint32_t>(ClientVersion.major),
                       static_cast<uint32_t>(ClientVersion.minor),
                       static_cast<uint32_t>(ClientVersion.build));
    request.SetBuildDate(ClientVersion.buildDate);
}
