/*
 * Opens engine databases below one shared root folder and turns command words into values. The
 * flag word and the root are read at each open, so both must be set beforehand.
 */
#include "game_engine/EngineDatabase.h"

#include <strings.h>

#include <cstdlib>

namespace engine3d {

namespace {
// A function static exists from its first use, so static initialisers elsewhere can call in
// safely.
std::string& Root() {
    static std::string root;
    return root;
}
}  // namespace

std::unique_ptr<AsciiDatabase> OpenEngineDatabase(const char* name) {
    const bool text = (AsciiDatabase::GetEngineFlags() & AsciiDatabase::kTextModeFlag) != 0;
    return std::make_unique<AsciiDatabase>(name, text, Root());
}

void SetEngineDatabaseRoot(std::string root) {
    Root() = std::move(root);
}

namespace words {

// "1aG" gives 26: 1, then 1 * 16 + 10, then G stops it. Beyond eight digits the shift drops the
// leading ones.
uint32_t Hex(const char* word) {
    uint32_t value = 0;
    for (const char* p = word; p != nullptr && *p != 0; ++p) {
        const char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = uint32_t(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = uint32_t(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = uint32_t(c - 'A' + 10);
        } else {
            break;
        }
        value = (value << 4) | digit;
    }
    return value;
}

int32_t Int(const char* word) {
    return word != nullptr ? std::atoi(word) : 0;
}

float Real(const char* word) {
    return word != nullptr ? static_cast<float>(std::atof(word)) : 0.0f;
}

// Null matches nothing, not even another null.
bool Same(const char* a, const char* b) {
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

}  // namespace words
}  // namespace engine3d
