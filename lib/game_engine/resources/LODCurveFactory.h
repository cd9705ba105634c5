#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/engine3d/CommandParser.h"
#include "core/text/StringRef.h"
#include "game_engine/resources/LODCurve.h"

namespace engine3d {

class AsciiDatabase;

// Level-of-detail curves of the "lodcurve" database (lod_begin, lod_curve).
class LODCurveFactory : public CommandParserInterface {
public:
    LODCurveFactory();
    ~LODCurveFactory() override;

    // The curve, loaded from the database on a miss; with create set an
    // unknown name gives a curve that answers level 0 up to 2048 units.
    LODCurve* LocateCurve(StringRef name, bool create);
    // Advanced by every lod_begin, so instances re-evaluate their level.
    uint32_t GetStamp() const { return stamp_; }

    // Fills the curve's table from thresholds (made non-decreasing); false,
    // and the curve unchanged, when there are none or the last is not above 0.
    static bool Build(LODCurve& curve, std::vector<float> thresholds);
    // The level of an instance at squaredDistance: the approximate distance
    // times the projection's field of view and the instance's distance scale,
    // looked up again with the adaptive scale when the first answer is not 0.
    static int32_t Level(const LODCurve& curve, float squaredDistance, float fieldOfView,
                         float distanceScale, float adaptiveScale);

    void HandleToken(int id, int count, const char* const* tokens) override;

private:
    LODCurve* Make(StringRef name, std::vector<float> thresholds);

    std::unique_ptr<AsciiDatabase> database_;
    std::map<StringRef, std::unique_ptr<LODCurve>> curves_;
    LODCurve* current_ = nullptr;
    uint32_t stamp_ = 0;
};

}  // namespace engine3d
