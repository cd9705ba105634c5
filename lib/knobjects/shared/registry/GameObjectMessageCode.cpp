/*
 * Maps a message code to its enumerator's own spelling, or to null when the list lacks that
 * number.
 */
#include "knobjects/shared/registry/GameObjectMessageCode.h"

const char* GetGameObjectMessageCodeName(uint32_t code) {
    switch (code) {
#define KORVANE_CODE_NAME(name, number) \
    case name:                          \
        return #name;
        KORVANE_GAME_OBJECT_MESSAGE_CODES(KORVANE_CODE_NAME)
#undef KORVANE_CODE_NAME
        default:
            return nullptr;
    }
}
