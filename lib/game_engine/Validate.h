#pragma once
#include "game_engine/EngineHandle.h"

namespace engine3d {

// Checks one handle argument of a facade operation and logs why it is
// refused, with the operation's text:
//   null                "Validate::Get: Null <type> Pointer Passed to <op>"
//   wrong tag           "Validate::Get: <type> Pointer Invalid, bogus type field. <op>"
//   released or reused  "Validate::Get: <type> Pointer Has Empty Contents. <op>."
// (a wrong tag on a released object logs the last two).  An empty
// AnimationSystem handle is reported once per run.  Only the record's words
// are read, never the object.
class Validate {
public:
    static void* Get(E3DHandle handle, HandleTag tag, const char* operation);
    template <class T>
    static T* Get(E3DHandle handle, HandleTag tag, const char* operation) {
        return static_cast<T*>(Get(handle, tag, operation));
    }
    // Runs a row's body on the checked object; false when it is refused.
    template <class T, class Body>
    static bool With(E3DHandle handle, HandleTag tag, const char* operation, Body&& body) {
        T* object = Get<T>(handle, tag, operation);
        if (object == nullptr) {
            return false;
        }
        body(*object);
        return true;
    }
    // An optional argument: null is accepted silently (answers true with
    // out null); otherwise as Get.
    static bool GetOptional(E3DHandle handle, HandleTag tag, const char* operation, void*& out);
    // For tests: the once-only AnimationSystem line may come again.
    static void ResetOnceOnlyWarning();
};

}  // namespace engine3d
