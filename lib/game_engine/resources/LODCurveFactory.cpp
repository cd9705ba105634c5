#include "game_engine/resources/LODCurveFactory.h"

#include <cmath>

#include "core/FileLocal.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

enum Token { kBegin = 0, kCurve = 1 };

int32_t Bucket(const LODCurve& curve, float distance) {
    const float scaled = std::rint(distance * curve.scale);
    // Held in float first: a huge or undefined distance never reaches the
    // integer conversion.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    return scaled >= float(LODCurve::kEntries - 1) ? LODCurve::kEntries - 1 : int32_t(scaled);
}

}  // namespace FILE_LOCAL
}  // namespace

LODCurveFactory::LODCurveFactory() {
    AddToken("lod_begin", FILE_LOCAL::kBegin);
    AddToken("lod_curve", FILE_LOCAL::kCurve);
}

LODCurveFactory::~LODCurveFactory() = default;

LODCurve* LODCurveFactory::LocateCurve(StringRef name, bool create) {
    LODCurve* curve = FindOrLoadRecord(curves_, database_, "lodcurve", name);
    if (curve != nullptr || !create) {
        return curve;
    }
    return Make(name, {2048.0f});
}

LODCurve* LODCurveFactory::Make(StringRef name, std::vector<float> thresholds) {
    auto curve = std::make_unique<LODCurve>();
    curve->name = name;
    (void)Build(*curve, std::move(thresholds));
    LODCurve* result = curve.get();
    curves_[name] = std::move(curve);
    return result;
}

bool LODCurveFactory::Build(LODCurve& curve, std::vector<float> thresholds) {
    if (thresholds.empty()) {
        return false;
    }
    for (size_t i = 1; i < thresholds.size(); ++i) {
        if (thresholds[i] < thresholds[i - 1]) {
            thresholds[i] = thresholds[i - 1];
        }
    }
    const float far = thresholds.back();
    // A last threshold of 0 or less would divide by zero below.
    if (!(far > 0.0f)) {
        return false;
    }
    curve.farDistance = far;
    curve.scale = 256.0f / far;
    for (int m = 0; m < LODCurve::kEntries; ++m) {
        const float distance = far * float(m) / 256.0f;
        int32_t level = 0;
        while (size_t(level) < thresholds.size() && !(thresholds[size_t(level)] > distance)) {
            ++level;
        }
        curve.levels[size_t(m)] = level;
    }
    return true;
}

int32_t LODCurveFactory::Level(const LODCurve& curve, float squaredDistance, float fieldOfView,
                               float distanceScale, float adaptiveScale) {
    const float distance = ApproxSqrt(squaredDistance) * fieldOfView * distanceScale;
    const int32_t level = curve.levels[size_t(FILE_LOCAL::Bucket(curve, distance))];
    if (level == 0) {
        return 0;
    }
    return curve.levels[size_t(FILE_LOCAL::Bucket(curve, distance * adaptiveScale))];
}

void LODCurveFactory::HandleToken(int id, int count, const char* const* tokens) {
    if (id == FILE_LOCAL::kBegin) {
        if (count != 2) {
            return;
        }
        const StringRef name = InternName(tokens[1]);
        auto it = curves_.find(name);
        current_ = it != curves_.end() ? it->second.get() : Make(name, {10, 20, 30, 40});
        ++stamp_;
        return;
    }
    if (id != FILE_LOCAL::kCurve || count < 2 || current_ == nullptr) {
        return;
    }
    std::vector<float> thresholds;
    for (int i = 1; i < count; ++i) {
        thresholds.push_back(words::Real(tokens[i]));
    }
    (void)Build(*current_, std::move(thresholds));
}

}  // namespace engine3d
