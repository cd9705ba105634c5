#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/text/StringRef.h"

// The catalogue of experience (first-time) events that the game_objects
// records declare with "xp_" keys. Made on first use; lives for the process.
class Resource;

class EventManager {
public:
    struct Event {
        StringRef name;
        StringRef checklistDescription;
        StringRef message;
        int32_t empire = 3;  // 0..2, or 3 for every empire
    };
    using PropertyMap = std::map<StringRef, std::vector<StringRef>>;

    static EventManager* Get();
    // Deletes the process-wide instance (tests and shut-down).
    static void DestroyInstance();

    EventManager() = default;
    virtual ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    void Clear() { mEvents.clear(); }
    // Empties the catalogue and fills it from the records of the
    // "game_objects" database; with no database it stays empty.
    void Build();
    void Build(const Resource* resource);
    // Catalogues one record's properties (first value of each key): an active
    // record with an event, a description and a message enters under its
    // event name unless the name is already there; "expansion" 0 drops it.
    bool AddRecord(const PropertyMap& properties);

    // In the catalogue, or the name contains "xpe_" or "map".
    bool IsValidEvent(StringRef name) const;
    const Event* FindEvent(StringRef name) const;
    const std::map<StringRef, Event>& GetEvents() const { return mEvents; }

private:
    std::map<StringRef, Event> mEvents;
};
