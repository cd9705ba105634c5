#pragma once
#include <cstdint>

// Process-wide facts the login learns and the rest of the client reads.
class KorvaneGlobals {
public:
    // Set when the login reports game-master privileges; the program never
    // clears it (tests do).
    bool GetGMClient() const { return mGMClient; }
    void SetGMClient(bool on) { mGMClient = on; }
    // The account's privilege level from the login response.
    uint32_t GetPrivilegeLevel() const { return mPrivilegeLevel; }
    void SetPrivilegeLevel(uint32_t level) { mPrivilegeLevel = level; }

private:
    bool mGMClient = false;
    uint32_t mPrivilegeLevel = 0;
};

extern KorvaneGlobals gKorvaneGlobals;
