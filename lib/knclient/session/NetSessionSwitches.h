#pragma once

// Process-wide switches the server sessions read: the network-traffic log
// switch of the client settings and the input system's playback flag.  The
// settings and the input system set them; the sessions only read them.
class NetSessionSwitches {
public:
    static bool IsTrafficLogOn() { return sTrafficLog; }
    static void SetTrafficLog(bool on) { sTrafficLog = on; }
    // While recorded input plays back, the sessions send nothing.
    static bool IsPlayback() { return sPlayback; }
    static void SetPlayback(bool on) { sPlayback = on; }
    // The client settings' switch that keeps weather effects off after a zone
    // change.
    static bool AreWeatherEffectsOff() { return sWeatherEffectsOff; }
    static void SetWeatherEffectsOff(bool off) { sWeatherEffectsOff = off; }

private:
    static inline bool sTrafficLog = false;
    static inline bool sPlayback = false;
    static inline bool sWeatherEffectsOff = false;
};
