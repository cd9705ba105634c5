#pragma once
#include <cstdint>

class TimedEvent;

// Process-wide values that other parts of the client keep current so that the
// crash log can say what the game was doing.  Texts are kept in fixed buffers
// so that the crash handler reads them without allocating.
class CrashContext {
public:
    static constexpr uint32_t kTextCapacity = 256;

    // Fills type and class name of a timed event for the crash log; the
    // timed-event manager registers it.  className may be left null.
    using TimedEventDescriber = void (*)(const TimedEvent* event, int32_t& type,
                                         const char*& className);

    static inline volatile bool shuttingDown = false;
    static inline float positionLastFrame[3] = {0.0f, 0.0f, 0.0f};
    static inline char mapName[kTextCapacity] = "none";
    static inline int64_t mapEntryTime = 0;  // calendar seconds
    static inline char previousMapName[kTextCapacity] = "none";
    static inline const TimedEvent* volatile lastTimedEvent = nullptr;
    static inline TimedEventDescriber describeTimedEvent = nullptr;
    static inline volatile bool audioMemoryMapped = false;
    static inline char currentMission[kTextCapacity] = "";
    static inline char currentMissionStep[kTextCapacity] = "";

    // The last 3-D sample the audio system played (none until set).
    static inline volatile bool hasLastSample3d = false;
    static inline char lastSample3dName[kTextCapacity] = "";
    static inline uintptr_t lastSample3dData = 0;
    static inline uint32_t lastSample3dLength = 0;

    // A map load was requested: the current name becomes the previous one.
    static void EnterMap(const char* name, int64_t now);
    static void SetMission(const char* mission, const char* step);
    static void SetLastSample3d(const char* name, const void* data, uint32_t length);
    static void ClearLastSample3d();
    // Back to the values of a fresh process.
    static void Reset();

    // Copies text into a fixed buffer, cut to fit and always terminated.
    static void CopyText(char (&target)[kTextCapacity], const char* text);
};
