#pragma once
// Names the object records give for effects, sounds, bones and meshes: a
// record may leave one unset or empty, and writes "null" where it means none.
#include "core/text/StringRef.h"

namespace contentname {

// A name the record gives: neither unset nor empty.
inline bool IsGiven(StringRef name) {
    return !name.IsNull() && !name.IsEmpty();
}

// A given name other than "null".
inline bool IsSet(StringRef name) {
    return IsGiven(name) && name != StringRef("null");
}

}  // namespace contentname
