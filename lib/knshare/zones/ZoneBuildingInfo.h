#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/text/StringRef.h"

class ClientBuildingInfo;

// What the zone data keeps for every building of every zone: identity and
// placement from the map data, and the live state the server reports (owner,
// hacking, claim, zure-module effects, warpgate broadcasts).  Independent of
// the building's game object, so facilities of other zones can be shown.
// Times are game-clock milliseconds; durations from the server become
// absolute times when they are stored.
class ZoneBuildingInfo {
public:
    // Bits of the flag word.
    static constexpr uint32_t kFlagLinked = 1u << 0;
    static constexpr uint32_t kFlagServerA = 1u << 1;
    static constexpr uint32_t kFlagCaptureTheFlag = 1u << 2;
    static constexpr uint32_t kFlagCapitol = 1u << 3;
    static constexpr uint32_t kFlagCapitolFlag = 1u << 4;
    static constexpr uint32_t kFlagHacked = 1u << 5;
    static constexpr uint32_t kFlagStatus = 1u << 6;
    static constexpr uint32_t kFlagServerB = 1u << 7;
    static constexpr uint32_t kFlagServerC = 1u << 8;

    static constexpr int32_t kNoStatus = 8;
    static constexpr uint32_t kModuleTypeCount = 10;
    static constexpr uint16_t kDefaultSoiRadius = 10;

    ZoneBuildingInfo(uint16_t zone, uint16_t guid, StringRef typeName, StringRef objectName,
                     const float position[3], int32_t heading, uint32_t buildingType,
                     bool captureTheFlag, bool capitol, uint16_t soiRadius);
    // Copies the map data and the server state except the claim (id, tag and
    // start are 0) and the module timers.
    ZoneBuildingInfo(const ZoneBuildingInfo& other);
    ZoneBuildingInfo& operator=(const ZoneBuildingInfo&) = delete;
    virtual ~ZoneBuildingInfo();
    // The client's record of the building (its map marks), for a caller in
    // the client; null for the plain record.
    virtual ClientBuildingInfo* AsClientInfo() { return nullptr; }
    virtual const ClientBuildingInfo* AsClientInfo() const { return nullptr; }

    virtual void SetEmpire(int32_t empire);
    virtual void SetHacked(bool hacked);
    virtual void SetHackEmpire(int32_t empire);
    virtual void SetHackTimeLeft(uint32_t milliseconds);
    virtual void SetClaimId(int32_t claimId);
    virtual int32_t GetClaimId() const;
    virtual void SetClaimantName(const std::u16string& name);
    virtual const std::u16string& GetClaimantName() const;
    virtual void SetClaimTag(int32_t tag);
    virtual int32_t GetClaimTag() const;
    // Claim start = now - elapsed while claimed, else 0.
    virtual void SetClaimElapsed(uint32_t milliseconds);
    virtual void SetLevel(int32_t level);
    virtual void SetStateCode(uint32_t code);
    virtual void SetIndicatorBits(uint32_t bits);
    virtual void SetModuleMaskA(uint32_t mask);
    virtual void SetModuleTimer(uint32_t moduleType, uint32_t milliseconds);
    virtual void ClearModuleTimer(uint32_t moduleType);
    // Index 0..3; other indexes are ignored.
    virtual void SetEmpireValueA(uint32_t index, int32_t value);
    virtual void SetEmpireValueB(uint32_t index, int32_t value);
    virtual void SetLinked(bool linked);
    virtual void SetServerFlagA(bool on);
    virtual void SetModuleMaskB(uint32_t mask);
    virtual void SetServerFlagB(bool on);
    virtual void SetServerFlagC(bool on);

    // Hack end - now, at least 0.
    uint32_t GetHackTimeLeft() const;
    // Now - claim start while claimed (at least 0), else 0.
    uint32_t GetClaimDuration() const;
    bool HasModuleTimer(uint32_t moduleType) const;
    // End - now (negative once passed); 0 without a timer.
    int32_t GetModuleTimeLeft(uint32_t moduleType) const;
    // Within the sphere of influence, measured in the plane; the circle
    // itself counts as inside.
    bool ContainsPoint(float x, float y) const;
    bool ContainsPoint(const float point[3]) const { return ContainsPoint(point[0], point[1]); }
    // Empire 0..2; others are ignored.
    void SetBroadcast(int32_t empire, bool on);
    // Not for cavern gates (building type 49).
    bool IsBroadcastFor(int32_t empire) const;
    bool IsBroadcastBitSet(int32_t empire) const;

    // The status the server reports: code 8 is none, and then the flag is
    // clear and the empire 3.
    void SetStatus(int32_t code, bool flag, int32_t empire);
    // Sets or clears bits of the flag word directly (the client's own flags).
    void SetFlags(uint32_t bits, bool on);

    uint32_t GetFlags() const { return flags_; }
    bool HasFlags(uint32_t bits) const { return (flags_ & bits) == bits; }
    bool IsLinked() const { return HasFlags(kFlagLinked); }
    bool IsCapitol() const { return HasFlags(kFlagCapitol); }
    bool IsCaptureTheFlag() const { return HasFlags(kFlagCaptureTheFlag); }
    bool IsHacked() const { return HasFlags(kFlagHacked); }
    uint16_t GetZone() const { return zone_; }
    uint16_t GetGuid() const { return guid_; }
    StringRef GetTypeName() const { return typeName_; }
    StringRef GetObjectName() const { return objectName_; }
    const float* GetPosition() const { return position_; }
    int32_t GetHeading() const { return heading_; }
    uint16_t GetSoiRadius() const { return soiRadius_; }
    uint32_t GetIdentityWord() const { return identity_; }
    uint32_t GetBuildingType() const { return identity_ & 0x3F; }
    int32_t GetEmpire() const { return static_cast<int8_t>((identity_ >> 6) & 0xFF); }
    int32_t GetHackEmpire() const { return static_cast<int8_t>((identity_ >> 14) & 0xFF); }
    uint32_t GetHackEnd() const { return hackEnd_; }
    uint32_t GetClaimStart() const { return claimStart_; }
    int32_t GetLevel() const { return level_; }
    uint32_t GetStateWord() const { return state_; }
    uint32_t GetStateCode() const { return state_ & 0x3; }
    uint32_t GetIndicatorBits() const { return (state_ >> 8) & 0x7F; }
    uint32_t GetModuleMaskB() const { return (state_ >> 15) & 0x3FF; }
    uint32_t GetModuleMaskA() const { return module_ & 0x3FF; }
    bool HasModule(uint32_t moduleType) const;
    const std::map<uint32_t, uint32_t>& GetModuleTimers() const { return moduleTimers_; }
    bool HasEmpireValues() const { return empireValues_ != nullptr; }
    int32_t GetEmpireValueA(uint32_t index) const;
    int32_t GetEmpireValueB(uint32_t index) const;
    int32_t GetStatusCode() const { return statusCode_; }
    int32_t GetStatusEmpire() const { return statusEmpire_; }

    // Spellings other parts of the client use.
    uint32_t GetHackTimeRemaining() const { return GetHackTimeLeft(); }
    int32_t GetModuleTimeRemaining(uint32_t moduleType) const {
        return GetModuleTimeLeft(moduleType);
    }
    bool IsInsideSOI(const float point[3]) const { return ContainsPoint(point); }

private:
    static uint32_t Now();
    static void SetBits(uint32_t& word, int shift, uint32_t width, uint32_t value);
    void SetEmpireValue(uint32_t index, int32_t value);

    uint32_t flags_ = 0;
    uint16_t zone_;
    uint16_t guid_;
    StringRef typeName_;
    StringRef objectName_;
    float position_[3];
    int32_t heading_;
    uint16_t soiRadius_;
    uint32_t identity_ = 0;
    uint32_t hackEnd_ = 0;
    int32_t claimId_ = 0;
    std::u16string claimantName_;
    int32_t claimTag_ = 0;
    uint32_t claimStart_ = 0;
    int32_t level_ = 0;
    uint32_t state_ = 0;
    uint32_t module_ = 0;
    std::map<uint32_t, uint32_t> moduleTimers_;
    std::unique_ptr<std::array<int32_t, 8>> empireValues_;
    int32_t statusCode_ = kNoStatus;
    int32_t statusEmpire_ = 3;
};

// The client's record behind a building record, or null (also for null).
inline ClientBuildingInfo* ClientInfoOf(ZoneBuildingInfo* info) {
    return info != nullptr ? info->AsClientInfo() : nullptr;
}
inline const ClientBuildingInfo* ClientInfoOf(const ZoneBuildingInfo* info) {
    return info != nullptr ? info->AsClientInfo() : nullptr;
}
