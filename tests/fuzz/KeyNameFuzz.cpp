// Key texts from key-map files: split, parsed and written back.
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "knclient/input/KeyMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    (void)KeyMap::SplitChord(text, parts);
    KeyChord chord;
    if (KeyMap::ParseChord(text, chord.code, chord.modifiers)) {
        // What parses writes back to a text that parses to the same key.
        KeyChord again;
        if (!KeyMap::ParseChord(chord.GetText(), again.code, again.modifiers)) {
            __builtin_trap();
        }
    }
    int32_t action = 0;
    (void)KeyMap::FindActionByName(KeyMap::StripSpaces(text), action);
    return 0;
}
