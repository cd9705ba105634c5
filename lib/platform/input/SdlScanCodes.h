#pragma once
#include <cstdint>

namespace platform::input {

// The set-1 scan code (the key codes of the key names) of an SDL scan code;
// 0 for a key that has none.  Only the SDL targets include this.
uint8_t SetOneCodeFromSdl(int32_t sdlScanCode);

}  // namespace platform::input
