/*
 * Computes response curves as lookup tables with matching display points. ResponseSet gives each
 * function its base sign and calls Build, which chooses the axis or slider shape by function
 * number. The sign is stored beside the table and not worked into it. A changed parameter shows in
 * the table only after another Build.
 */
#include "knclient/input/AxisResponse.h"

#include <algorithm>

ResponseSet::ResponseSet() {
    for (int32_t f = 0; f < AxisResponse::kFunctions; ++f) {
        axes[static_cast<size_t>(f)].sign = AxisResponse::kBaseSign[f];
        axes[static_cast<size_t>(f)].Build(f);
    }
}

void AxisResponse::Build(int32_t function) {
    if (IsSlider(function)) {
        BuildSlider();
    } else {
        BuildAxis();
    }
}

void AxisResponse::BuildAxis() {
    const double S = sensitivity;
    const double A = curvature;
    const double D = deadZone;
    const double T = saturation;
    // Written as negations so that a NaN parameter also returns here and keeps the old curve.
    if (!(S > 0.0) || !(A > 0.0) || !(D < T)) {
        return;
    }
    const double s = S / (T - D);
    const double K = D + A * (T - D);
    // The quadratic meets the straight part at K with equal height and slope and reaches 1 at T.
    // The defaults give s about 0.37, K = 0.55, a height at K of about 0.167 and a2 about 3.29.
    // The test avoids dividing by zero when K equals T.
    const double a2 = (T - K) > 0.0 ? (1.0 - S) / ((T - K) * (T - K)) : 0.0;
    const double a1 = s - 2.0 * a2 * K;
    const double a0 = s * (K - D) - a2 * K * K - a1 * K;
    auto curve = [&](double x) {
        if (x <= D) {
            return 0.0;
        }
        if (x <= K) {
            return s * (x - D);
        }
        if (x < T) {
            return a2 * x * x + a1 * x + a0;
        }
        return 1.0;
    };
    for (int32_t i = 0; i < kTableSize; ++i) {
        const int32_t hundredths = i - 100;
        const double x = hundredths / 100.0;
        double y;
        if (hundredths == 0) {
            y = 0.0;
        } else if (hundredths == 100 || hundredths == -100) {
            // The ends are fixed at full output whatever the curve gives there.
            y = hundredths > 0 ? 1.0 : -1.0;
        } else {
            y = hundredths > 0 ? curve(x) : -curve(-x);
        }
        input[static_cast<size_t>(i)] = static_cast<float>(x);
        output[static_cast<size_t>(i)] = static_cast<float>(y);
    }
    std::vector<std::pair<float, float>> half;
    half.emplace_back(0.0f, 0.0f);
    if (D > 0.0) {
        half.emplace_back(static_cast<float>(D), 0.0f);
    }
    if (K > D) {
        half.emplace_back(static_cast<float>(K), static_cast<float>(s * (K - D)));
    }
    // Each point left out adds a step to even out the count: T below 1 has 14 steps and its own
    // point, T at 1 has 15 steps.
    const int32_t n = 14 + (D <= 0.0 ? 1 : 0) + (K <= D ? 1 : 0) + (T >= 1.0 ? 1 : 0);
    const double step = (T - K) / n;
    for (int32_t k = 0; k <= n && step > 0.0; ++k) {
        const double x = K + step * k;
        if (x >= T) {
            break;
        }
        half.emplace_back(static_cast<float>(x), static_cast<float>(curve(x)));
    }
    if (T < 1.0) {
        half.emplace_back(static_cast<float>(T), 1.0f);
    }
    half.emplace_back(1.0f, 1.0f);
    points.clear();
    // The mirrored half is written backwards so x rises from -1 to 1; skipping x = 0 keeps the
    // origin single.
    for (auto it = half.rbegin(); it != half.rend(); ++it) {
        if (it->first > 0.0f) {
            points.emplace_back(-it->first, -it->second);
        }
    }
    points.insert(points.end(), half.begin(), half.end());
}

void AxisResponse::BuildSlider() {
    // The defaults give a zero band from about -0.9 to -0.7; x = 0 then yields 0.7 / 1.7, about
    // 0.41.
    const double L = centrePoint - deadZone;
    const double U = centrePoint + deadZone;
    for (int32_t i = 0; i < kTableSize; ++i) {
        const double x = (i - 100) / 100.0;
        double y = 0.0;
        if (x < L) {
            y = L > -1.0 ? (x - L) / (L + 1.0) : 0.0;
        } else if (x > U) {
            y = U < 1.0 ? (x - U) / (1.0 - U) : 0.0;
        }
        input[static_cast<size_t>(i)] = static_cast<float>(x);
        output[static_cast<size_t>(i)] = static_cast<float>(std::clamp(y, -1.0, 1.0));
    }
    points = {
        {-1.0f, -1.0f}, {static_cast<float>(L), 0.0f}, {static_cast<float>(U), 0.0f}, {1.0f, 1.0f}};
}
