/*
 * Holds one capture flag's data with a countdown stored as an absolute end time on the game clock.
 * Setting the time left adds the current clock, and reading it subtracts the clock again, so
 * nothing has to tick in between.
 */
#include "knshare/ZoneCaptureFlagInfo.h"

#include "core/GameClock.h"

namespace zonecaptureflaginfo_detail {
uint32_t Now() {
    return GameClock::Instance()->now;
}
}  // namespace zonecaptureflaginfo_detail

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
    endTime_ = zonecaptureflaginfo_detail::Now() + timeLeft;
}

ZoneCaptureFlagInfo::ZoneCaptureFlagInfo(const ZoneCaptureFlagInfo& other)
    : zone_(other.zone_),
      empire_(other.empire_),
      firstGuid_(other.firstGuid_),
      secondGuid_(other.secondGuid_),
      x_(other.x_),
      y_(other.y_),
      marker_(other.marker_) {
    // Rebuilt from the time left, so a copy of an expired flag ends now instead of keeping an ever
    // older end time.
    endTime_ = zonecaptureflaginfo_detail::Now() + other.GetTimeLeft();
}

ZoneCaptureFlagInfo::~ZoneCaptureFlagInfo() = default;

uint32_t ZoneCaptureFlagInfo::SetTimeLeft(uint32_t timeLeft) {
    endTime_ = zonecaptureflaginfo_detail::Now() + timeLeft;
    return endTime_;
}

uint32_t ZoneCaptureFlagInfo::GetTimeLeft() const {
    const uint32_t now = zonecaptureflaginfo_detail::Now();
    // Signed distance on the wrapping millisecond clock.
    const int32_t left = static_cast<int32_t>(endTime_ - now);
    // With the clock at 0xFFFFFF00 and 0x200 left, the end wraps to 0x100; at clock 0x10 the
    // difference is still 0xF0. Times left must stay below 2^31, or they read as 0.
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}
