#pragma once
#include <cstdint>

#include "core/text/StringRef.h"

// The part of a client game object that takes part in the engine's
// sphere-pack searches. RegisterListener makes the object the listener of its
// sphere pack with a category mask computed from the object's type, empire
// and two caller flags.
class KorvaneSearch {
public:
    // The engine facade's registration call (sphere pack handle, listener,
    // 0, 0, mask); its result is handed back to the caller. The engine
    // installs it when it starts.
    using SetSpherePackListenerFunction = int (*)(void* spherePack, KorvaneSearch* listener,
                                                  int32_t a, int32_t b, uint32_t mask);
    static void SetSpherePackListenerHook(SetSpherePackListenerFunction function);

    // Caller flags that take part in the mask; others are dropped.
    static constexpr uint32_t kCallerFlagMask = 0x20040000;

    // The category mask: the kept caller flags, the bits of the type id and,
    // when either gave a bit, the empire's bit; 0 means "do not register".
    static uint32_t ComputeCategoryMask(int32_t typeId, int32_t empire, StringRef typeName,
                                        uint32_t callerFlags);

    // Registers this object with the mask; returns the engine's result, or 0
    // when the mask is 0 or no engine is there to take it.
    int RegisterListener(void* spherePack, int32_t typeId, int32_t empire, StringRef typeName,
                         uint32_t callerFlags);

    // The search callback; the base takes part in no match.
    virtual int Match(void* query);

    // Messages of the object's range search, numbered 1001 + the search's
    // own code: an object entered the range, it left, an object in the
    // results was removed, a new object was registered, a registered one was
    // removed. `value` is the search's value word; `guid` is the other
    // object's (from its data, else the value). The base ignores them.
    static constexpr int32_t kObjectEntered = 1001, kObjectLeft = 1002, kResultRemoved = 1003,
                             kNewObject = 1006, kObjectRemoved = 1007;
    virtual int OnSpherePackMessage(int32_t message, int32_t value, int32_t guid);

protected:
    ~KorvaneSearch() = default;
};
