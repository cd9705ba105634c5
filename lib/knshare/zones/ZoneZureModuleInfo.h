#pragma once
#include <cstdint>

// A zure module of a zone: its kind (1..9, see ZureModuleTypes), empire, the
// server's tag, where it lies and which module limits it counts against.
class ZoneZureModuleInfo {
public:
    ZoneZureModuleInfo(uint32_t zone, uint32_t moduleType, int32_t empire, uint32_t tag,
                       bool empireLimited, bool zoneLimited, float x, float y);
    ZoneZureModuleInfo(const ZoneZureModuleInfo& other) = default;
    ZoneZureModuleInfo& operator=(const ZoneZureModuleInfo&) = delete;
    virtual ~ZoneZureModuleInfo();

    virtual void SetZone(uint32_t zone) { zone_ = zone; }
    virtual void SetModuleType(uint32_t moduleType) { moduleType_ = moduleType; }
    virtual void SetEmpire(int32_t empire) { empire_ = empire; }
    virtual void SetTag(uint32_t tag) { tag_ = tag; }
    virtual void SetPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    virtual void SetEmpireLimited(bool limited) { empireLimited_ = limited; }
    virtual void SetZoneLimited(bool limited) { zoneLimited_ = limited; }

    uint32_t GetZone() const { return zone_; }
    uint32_t GetModuleType() const { return moduleType_; }
    int32_t GetEmpire() const { return empire_; }
    uint32_t GetTag() const { return tag_; }
    bool IsEmpireLimited() const { return empireLimited_; }
    bool IsZoneLimited() const { return zoneLimited_; }
    float GetX() const { return x_; }
    float GetY() const { return y_; }
    // The map shows an icon for a module that is not empire-limited or is
    // zone-limited.
    bool ShowsMapIcon() const { return !empireLimited_ || zoneLimited_; }

private:
    uint32_t zone_;
    uint32_t moduleType_;
    int32_t empire_;
    uint32_t tag_;
    bool empireLimited_;
    bool zoneLimited_;
    float x_;
    float y_;
};
