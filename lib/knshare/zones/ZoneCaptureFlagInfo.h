#pragma once
#include <cstdint>

// A capture flag of a zone: carried from the building it belongs to (first
// guid) to the other building of its link (second guid) before its time runs
// out.  Times are absolute game-clock milliseconds.
class ZoneCaptureFlagInfo {
public:
    ZoneCaptureFlagInfo(uint32_t zone, int32_t empire, uint32_t firstGuid, uint32_t secondGuid,
                        float x, float y, uint32_t timeLeft, bool marker);
    // Copies every field; the end time is now plus the source's time left.
    ZoneCaptureFlagInfo(const ZoneCaptureFlagInfo& other);
    ZoneCaptureFlagInfo& operator=(const ZoneCaptureFlagInfo&) = delete;
    virtual ~ZoneCaptureFlagInfo();

    virtual void SetZone(uint32_t zone) { zone_ = zone; }
    virtual void SetEmpire(int32_t empire) { empire_ = empire; }
    virtual void SetFirstGuid(uint32_t guid) { firstGuid_ = guid; }
    virtual void SetSecondGuid(uint32_t guid) { secondGuid_ = guid; }
    virtual void SetPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    // End time = now + timeLeft; returns the new end time.
    virtual uint32_t SetTimeLeft(uint32_t timeLeft);
    virtual void SetMarker(bool marker) { marker_ = marker; }

    uint32_t GetZone() const { return zone_; }
    int32_t GetEmpire() const { return empire_; }
    uint32_t GetFirstGuid() const { return firstGuid_; }
    uint32_t GetSecondGuid() const { return secondGuid_; }
    float GetX() const { return x_; }
    float GetY() const { return y_; }
    uint32_t GetEndTime() const { return endTime_; }
    bool GetMarker() const { return marker_; }
    // End time - now, never below 0.
    uint32_t GetTimeLeft() const;

private:
    uint32_t zone_;
    int32_t empire_;
    uint32_t firstGuid_;
    uint32_t secondGuid_;
    float x_;
    float y_;
    uint32_t endTime_ = 0;
    bool marker_;
};
