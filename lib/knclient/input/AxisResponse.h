#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The response curve of one axis function: a dead zone, a straight part up
// to the knee and a quadratic up to saturation, kept as a 201-entry table
// over the inputs -1.00 .. 1.00 and as points for display.
struct AxisResponse {
    static constexpr int32_t kTableSize = 201;
    static constexpr int32_t kFunctions = 9;
    // Slider functions use a centre point and a zero band instead.
    static bool IsSlider(int32_t function) { return function == 6 || function == 7; }
    // Base signs of functions 0..8 (Y and the sliders run the other way).
    static constexpr float kBaseSign[kFunctions] = {1, -1, 1, 1, 1, 1, -1, -1, 1};

    float sensitivity = 1.0f / 3.0f;
    float curvature = 0.5f;
    float deadZone = 0.1f;
    float saturation = 1.0f;
    float centrePoint = -0.8f;
    float sign = 1.0f;
    std::array<float, kTableSize> input{};
    std::array<float, kTableSize> output{};
    std::vector<std::pair<float, float>> points;

    // Rebuilds table and points; an axis curve whose parameters are out of
    // range (S or A not above 0, D not below T) is left as it was.
    void Build(int32_t function);

private:
    void BuildAxis();
    void BuildSlider();
};

// The nine curves a device uses; the options own theirs, each device has
// its own default set.
struct ResponseSet {
    ResponseSet();
    std::array<AxisResponse, AxisResponse::kFunctions> axes;
};
