#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

// The value types of UI property texts.

// A point or size in whole pixels.
struct UIPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr UIPoint() = default;
    constexpr UIPoint(int32_t px, int32_t py) : x(px), y(py) {}
    constexpr bool operator==(const UIPoint&) const = default;

    // Distances in floating point; the products are taken in double, so no
    // 32-bit coordinate overflows when squared.
    float Length() const {
        return static_cast<float>(
            std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    }
    float DistanceTo(const UIPoint& other) const {
        const double dx = static_cast<double>(other.x) - x;
        const double dy = static_cast<double>(other.y) - y;
        return static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
    constexpr bool IsOrigin() const { return x == 0 && y == 0; }
};

// Four integers in text order; as a rectangle left, top, right, bottom.
struct UIRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr UIRect() = default;
    constexpr UIRect(int32_t l, int32_t t, int32_t r, int32_t b)
        : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const UIRect&) const = default;
};

// Two floats, as the float-pair and point-list properties give them.
struct UIFloatPoint {
    float x = 0.0f;
    float y = 0.0f;

    constexpr UIFloatPoint() = default;
    constexpr UIFloatPoint(float px, float py) : x(px), y(py) {}
    constexpr bool operator==(const UIFloatPoint&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
};

using UIFloatPointList = std::vector<UIFloatPoint>;

// Orientation property values.
enum UIOrientation : int32_t { kUIHorizontal = 0, kUIVertical = 1 };

// Four bytes red, green, blue, alpha, copied by value.
struct UIColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr UIColor() = default;
    constexpr UIColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const UIColor&) const = default;

    void Set(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }
    // 0xAARRGGBB: a number written as 0xRRGGBB therefore has alpha 0.
    void SetFromARGB(uint32_t argb) {
        a = static_cast<uint8_t>(argb >> 24);
        r = static_cast<uint8_t>(argb >> 16);
        g = static_cast<uint8_t>(argb >> 8);
        b = static_cast<uint8_t>(argb);
    }
    constexpr uint32_t GetARGB() const {
        return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | uint32_t{b};
    }

    static const UIColor Green;
    static const UIColor Yellow;
    static const UIColor Red;
    static const UIColor White;
};

inline constexpr UIColor UIColor::Green{0, 255, 0, 255};
inline constexpr UIColor UIColor::Yellow{255, 255, 0, 255};
inline constexpr UIColor UIColor::Red{255, 0, 0, 255};
inline constexpr UIColor UIColor::White{255, 255, 255, 255};
