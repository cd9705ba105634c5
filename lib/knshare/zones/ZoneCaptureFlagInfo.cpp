/*
 * Keeps a capture flag's deadline as an absolute time on the game clock, so the remaining time
 * falls by itself without any update step. Both constructors and SetTimeLeft turn a duration into
 * that deadline, and GetTimeLeft turns it back.
 */
#include "knshare/zones/ZoneCaptureFlagInfo.h"

#include "core/FileLocal.h"
#include "core/GameClock.h"

namespace {
namespace FILE_LOCAL {
uint32_t Now() {
    return GameClock::Get()->now;
}
}  // namespace FILE_LOCAL
}  // namespace

ZoneCaptureFlagInfo::ZoneCaptureFlagInfo(uint32_t zone, int32_t empire, uint32_t firstGuid,
                                         uint32_t secondGuid, float x, float y, uint32_t timeLeft,
                                         bool marker)
    : zone_(zone),
      empire_(empire),
      firstGuid_(firstGuid),
      secondGuid_(secondGuid),
      x_(x),
      y_(y),
      marker_(marker) {
    endTime_ = FILE_LOCAL::Now() + timeLeft;
}

ZoneCaptureFlagInfo::ZoneCaptureFlagInfo(const ZoneCaptureFlagInfo& other)
    : zone_(other.zone_),
      empire_(other.empire_),
      firstGuid_(other.firstGuid_),
      secondGuid_(other.secondGuid_),
      x_(other.x_),
      y_(other.y_),
      marker_(other.marker_) {
    // An expired source gives 0 here, so its copy ends now rather than at the old end time.
    endTime_ = FILE_LOCAL::Now() + other.GetTimeLeft();
}

ZoneCaptureFlagInfo::~ZoneCaptureFlagInfo() = default;

uint32_t ZoneCaptureFlagInfo::SetTimeLeft(uint32_t timeLeft) {
    endTime_ = FILE_LOCAL::Now() + timeLeft;
    return endTime_;
}

uint32_t ZoneCaptureFlagInfo::GetTimeLeft() const {
    const uint32_t now = FILE_LOCAL::Now();
    // Signed distance on the wrapping millisecond clock.
    const int32_t left = static_cast<int32_t>(endTime_ - now);
    // With the end at 100 and now at 4294967196, the difference wraps to 200 ms left; an end 50 ms
    // past gives -50 and returns 0.
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}
