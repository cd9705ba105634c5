#pragma once

// Process-wide facts the login learns and the rest of the client reads.
class KorvaneGlobals {
public:
    // Set when the login reports game-master privileges; the program never
    // clears it (tests do).
    bool GetGMClient() const { return mGMClient; }
    void SetGMClient(bool on) { mGMClient = on; }

private:
    bool mGMClient = false;
};

extern KorvaneGlobals gKorvaneGlobals;
