#pragma once

// Empire messages: incentive figures, facility benefits, the empire a
// character is held to and the timer of an empire change.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// One zone's incentive entry.
struct EmpireIncentivesZone {
    uint32_t mZoneId = 0;
    uint8_t mFlag1 = 0;
    uint8_t mFlag2 = 0;
    uint32_t mFigures[7][3] = {};  // figure-major: [figure][empire]
};

// The incentive figures of the three empires, overall and per zone.
class EmpireIncentivesMessage : public NetMessageOf<153, kValidWhenRead> {
public:
    static constexpr int kFigureCount = 7;
    static constexpr int kEmpireCount = 3;

    // Figure 0..6 of empire 0..2 (0 outside).
    uint32_t GetFigure(int figure, int empire) const;
    const std::vector<EmpireIncentivesZone>& GetZones() const { return mZones; }

    void SetFigure(int figure, int empire, uint32_t value);
    void AddZone(const EmpireIncentivesZone& zone);

    void TransferFields(NetMessageFields& fields) override;

private:
    // Each block goes empire by empire: figures 0..6 of column e.
    static void TransferBlock(NetMessageFields& fields, const char* name,
                              uint32_t (&block)[kFigureCount][kEmpireCount]);

    uint32_t mFigures[kFigureCount][kEmpireCount] = {};
    std::vector<EmpireIncentivesZone> mZones;
};

class EmpireChangeTimeMessage : public NetMessageOf<203, kValidWhenRead> {
public:
    uint32_t GetState() const { return mState; }
    uint32_t GetTimeLeft() const { return mTimeLeft; }
    uint32_t GetEmpire() const { return mEmpire; }

    void SetChange(uint32_t state, uint32_t timeLeft, uint32_t empire) {
        Store(std::tie(mState, mTimeLeft, mEmpire), state, timeLeft, empire);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mState = 0;
    uint32_t mTimeLeft = 0;
    uint32_t mEmpire = 0;
};

// An empire holds the benefit of a facility.
struct EmpireFacilityEntry {
    uint32_t mEmpire = 0;
    std::string mFacility;
};

// An empire has a numbered benefit (1..9).
struct EmpireBenefitEntry {
    uint32_t mEmpire = 0;
    uint32_t mBenefit = 0;
};

class EmpireBenefitsMessage : public NetMessageOf<215, kValidWhenRead> {
public:
    // Received benefits at or above this are dropped.
    static constexpr uint32_t kBenefitLimit = 10;

    const std::vector<EmpireFacilityEntry>& GetFacilities() const { return mFacilities; }
    const std::vector<EmpireBenefitEntry>& GetBenefits() const { return mBenefits; }

    void AddFacility(uint32_t empire, const std::string& facility);
    void AddBenefit(uint32_t empire, uint32_t benefit);

    void TransferFields(NetMessageFields& fields) override;

private:
    std::vector<EmpireFacilityEntry> mFacilities;
    std::vector<EmpireBenefitEntry> mBenefits;
};

// The empire the player's characters are held to.
class ForceEmpireMessage : public NetMessageOf<216, kValidWhenRead> {
public:
    ForceEmpireMessage() = default;
    explicit ForceEmpireMessage(uint32_t empire) : mEmpire(empire) {}

    uint32_t GetEmpire() const { return mEmpire; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mEmpire = 3;
};
