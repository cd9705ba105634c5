#pragma once
#include <cstdint>
#include <string>

// What the object model asks of the squad records (a main terminal offers
// its squad orders to squad leaders only).  The social side implements it
// and installs it process-wide; without one no squad is known.
class SquadLookup {
public:
    virtual ~SquadLookup() = default;

    // Whether a squad of that id is known.
    virtual bool HasSquad(int32_t squadId) const = 0;
    // Whether the name is that of the squad's leader.
    virtual bool IsSquadLeaderName(int32_t squadId, const std::u16string& name) const = 0;

    static SquadLookup* Get() { return sInstance; }
    // Not owned; null removes it.
    static void Install(SquadLookup* lookup) { sInstance = lookup; }

private:
    static inline SquadLookup* sInstance = nullptr;
};
