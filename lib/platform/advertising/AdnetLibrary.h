#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The in-game advertising library: eleven operations the advertising manager
// and the billboards' creative states call, plus the zone handle, which only
// an enabled program asks for.  Handles are the library's 32-bit values and a
// result of 0 means success.  No advertising service exists for this client,
// so the program runs the offline form; the scripted form serves tests.
namespace adnet {

// Results of the calls (0 = success).
enum Result : int32_t {
    kOk = 0,
    kFailed = 1,
    kInvalidParameter = 6,
    kNoCreativeExecution = 7,
    kNetworkError = 11,
};

// Status values answered by GetStatus.
enum Status : int32_t {
    kStatusComplete = 1,
    kStatusPending = 2,
    kStatusNoObjects = 3,  // a zone with no advertising objects
    kStatusRotate = 6,     // an element asks for its next creative
};

// Media types answered by GetType.
enum MediaType : int32_t {
    kMediaImage = 7,
    kMediaVideo = 0x401,
};

// What a billboard reports about how it is seen.
struct Impression {
    int32_t inView = 0;  // 1 after an unobstructed occlusion test
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t projectedSize = 0;  // pixels
    float facing = -1.0f;       // cosine of the billboard normal to the eye; -1 until measured
};

class AdnetLibrary {
public:
    virtual ~AdnetLibrary() = default;

    // The zone's handle for the named zone; 0 when advertising is off.
    virtual uint32_t OpenZone(const std::string& zone) = 0;

    virtual int32_t NetUpdate() = 0;
    virtual int32_t GetStatus(uint32_t handle, int32_t& status) = 0;
    virtual int32_t GetInventoryElementHandle(const std::string& element, uint32_t& handle) = 0;
    virtual int32_t GetCurrentCrexForInventoryElement(uint32_t element, uint32_t& creative) = 0;
    virtual int32_t GetNextCrexForInventoryElement(uint32_t element, uint32_t& creative) = 0;
    virtual uint32_t GetID(uint32_t creative) = 0;
    virtual int32_t GetCrex(uint32_t creative) = 0;
    virtual int32_t GetBinaryData(uint32_t creative, const uint8_t*& data, uint32_t& size) = 0;
    virtual int32_t GetType(uint32_t creative) = 0;
    // Null when the library has no name for the creative.
    virtual const char* GetName(uint32_t creative) = 0;
    virtual int32_t UpdateInventoryElement(uint32_t element, uint32_t creative,
                                           const Impression& impression) = 0;
};

// The program's form: no service, no socket, file or thread.  The frame's
// update succeeds, every request fails and every status query reports a
// failed call, so a billboard shows its own base texture.
class OfflineAdnetLibrary final : public AdnetLibrary {
public:
    uint32_t OpenZone(const std::string&) override { return 0; }
    int32_t NetUpdate() override { return kOk; }
    int32_t GetStatus(uint32_t, int32_t& status) override;
    int32_t GetInventoryElementHandle(const std::string&, uint32_t& handle) override;
    int32_t GetCurrentCrexForInventoryElement(uint32_t, uint32_t& creative) override;
    int32_t GetNextCrexForInventoryElement(uint32_t, uint32_t& creative) override;
    uint32_t GetID(uint32_t) override { return 0; }
    int32_t GetCrex(uint32_t) override { return kFailed; }
    int32_t GetBinaryData(uint32_t, const uint8_t*& data, uint32_t& size) override;
    int32_t GetType(uint32_t) override { return 0; }
    const char* GetName(uint32_t) override { return nullptr; }
    int32_t UpdateInventoryElement(uint32_t, uint32_t, const Impression&) override {
        return kFailed;
    }
};

// The tests' form: answers come from queues per operation (an empty queue
// gives the default), data lives in memory, and every call and impression
// is kept for reading back.
class ScriptedAdnetLibrary final : public AdnetLibrary {
public:
    struct Creative {
        uint32_t id = 0;
        int32_t type = kMediaImage;
        std::string name;  // empty: GetName answers null
        std::vector<uint8_t> data;
    };

    uint32_t OpenZone(const std::string& zone) override;
    int32_t NetUpdate() override;
    int32_t GetStatus(uint32_t handle, int32_t& status) override;
    int32_t GetInventoryElementHandle(const std::string& element, uint32_t& handle) override;
    int32_t GetCurrentCrexForInventoryElement(uint32_t element, uint32_t& creative) override;
    int32_t GetNextCrexForInventoryElement(uint32_t element, uint32_t& creative) override;
    uint32_t GetID(uint32_t creative) override;
    int32_t GetCrex(uint32_t creative) override;
    int32_t GetBinaryData(uint32_t creative, const uint8_t*& data, uint32_t& size) override;
    int32_t GetType(uint32_t creative) override;
    const char* GetName(uint32_t creative) override;
    int32_t UpdateInventoryElement(uint32_t element, uint32_t creative,
                                   const Impression& impression) override;

    // --- script ---
    uint32_t zoneHandle = 0;
    // Element name -> handle; an unknown name fails.
    std::map<std::string, uint32_t> elements;
    // Element handle -> the creatives handed out in turn (current, next, …).
    std::map<uint32_t, std::deque<uint32_t>> rotations;
    std::map<uint32_t, Creative> creatives;
    // Status answers per handle; an empty queue answers "complete".
    std::map<uint32_t, std::deque<int32_t>> statuses;
    // Results of the calls that may fail, taken in turn; empty = success.
    std::deque<int32_t> netUpdateResults;
    std::deque<int32_t> getStatusResults;
    std::deque<int32_t> crexResults;
    std::deque<int32_t> updateResults;

    // --- record ---
    std::vector<std::string> calls;
    std::vector<Impression> impressions;

    int32_t CountCalls(const std::string& name) const;
};

}  // namespace adnet
