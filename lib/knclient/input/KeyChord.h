#pragma once
#include <cstdint>
#include <string>

// A key with modifier keys held: a 16-bit key code and modifier bits.
struct KeyChord {
    static constexpr uint16_t kShift = 1;
    static constexpr uint16_t kCtrl = 2;
    static constexpr uint16_t kAlt = 4;

    uint16_t code = 0;
    uint16_t modifiers = 0;

    // Chords without modifier first, by code, then the shift, ctrl and alt
    // chords, each by code.
    int32_t OrderKey() const {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int16_t>(modifiers)) << 16) +
               code;
    }
    bool operator<(const KeyChord& other) const { return OrderKey() < other.OrderKey(); }
    bool operator==(const KeyChord& other) const = default;

    // The file form: at most one modifier prefix (shift, else ctrl, else alt)
    // and the key's name, e.g. "Shift+W".
    void GetText(std::string& out) const;
    std::string GetText() const {
        std::string text;
        GetText(text);
        return text;
    }
};

// Key codes beyond the keyboard's scan codes.
namespace keycode {
inline constexpr uint16_t kLeftShift = 42;
inline constexpr uint16_t kRightShift = 54;
inline constexpr uint16_t kLeftCtrl = 29;
inline constexpr uint16_t kRightCtrl = 157;
inline constexpr uint16_t kLeftAlt = 56;
inline constexpr uint16_t kRightAlt = 184;
inline constexpr uint16_t kMouseButton1 = 255;
inline constexpr uint16_t kMouseWheelUp = 263;
inline constexpr uint16_t kMouseWheelDown = 264;
inline constexpr uint16_t kJoystickButton1 = 265;
inline constexpr uint16_t kJoystickHat1Up = 285;
inline constexpr uint16_t kHighest = 296;
inline constexpr int32_t kCount = 297;

// Right shift, ctrl and alt count as the left keys wherever a key enters a
// key map.
inline uint32_t Fold(uint32_t code) {
    switch (code) {
        case kRightShift:
            return kLeftShift;
        case kRightCtrl:
            return kLeftCtrl;
        case kRightAlt:
            return kLeftAlt;
        default:
            return code;
    }
}
inline bool IsModifier(uint32_t code) {
    return code == kLeftShift || code == kLeftAlt || code == kLeftCtrl;
}
}  // namespace keycode
