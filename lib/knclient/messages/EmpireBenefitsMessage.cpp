#include "knclient/messages/EmpireBenefitsMessage.h"

// ---------------------------------------------------------------- EmpireIncentivesMessage

uint32_t EmpireIncentivesMessage::GetFigure(int figure, int empire) const {
    if (figure < 0 || figure >= kFigureCount || empire < 0 || empire >= kEmpireCount) {
        return 0;
    }
    return mFigures[figure][empire];
}

void EmpireIncentivesMessage::SetFigure(int figure, int empire, uint32_t value) {
    if (figure < 0 || figure >= kFigureCount || empire < 0 || empire >= kEmpireCount) {
        return;
    }
    mFigures[figure][empire] = value;
    ClearPacked();
}

void EmpireIncentivesMessage::AddZone(const EmpireIncentivesZone& zone) {
    mZones.push_back(zone);
    ClearPacked();
}

void EmpireIncentivesMessage::TransferBlock(NetMessageFields& fields, const char* name,
                                            uint32_t (&block)[kFigureCount][kEmpireCount]) {
    for (int empire = 0; empire < kEmpireCount; ++empire) {
        for (int figure = 0; figure < kFigureCount; ++figure) {
            fields.Unsigned(name, block[figure][empire], 32);
        }
    }
}

void EmpireIncentivesMessage::TransferFields(NetMessageFields& fields) {
    TransferBlock(fields, "figures", mFigures);
    const bool reading = fields.IsReading();
    if (reading) {
        mZones.clear();
    }
    uint32_t count = static_cast<uint32_t>(mZones.size());
    fields.Count("zoneCount", count, 32, 706);
    for (uint32_t i = 0; i < count; ++i) {
        EmpireIncentivesZone incoming;
        EmpireIncentivesZone& zone = reading ? incoming : mZones[i];
        fields.Unsigned("zoneId", zone.mZoneId, 32);
        fields.Flag("flag1", zone.mFlag1);
        fields.Flag("flag2", zone.mFlag2);
        TransferBlock(fields, "zoneFigures", zone.mFigures);
        if (reading) {
            mZones.push_back(incoming);
        }
    }
}

// ---------------------------------------------------------------- EmpireChangeTimeMessage

void EmpireChangeTimeMessage::SetChange(uint32_t state, uint32_t timeLeft, uint32_t empire) {
    mState = state;
    mTimeLeft = timeLeft;
    mEmpire = empire;
    ClearPacked();
}

void EmpireChangeTimeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("state", mState, 2);
    fields.Unsigned("timeLeft", mTimeLeft, 32);
    fields.Unsigned("empire", mEmpire, 2);
}

// ---------------------------------------------------------------- EmpireBenefitsMessage

void EmpireBenefitsMessage::AddFacility(uint32_t empire, const std::string& facility) {
    mFacilities.push_back(EmpireFacilityEntry{empire, facility});
    ClearPacked();
}

void EmpireBenefitsMessage::AddBenefit(uint32_t empire, uint32_t benefit) {
    mBenefits.push_back(EmpireBenefitEntry{empire, benefit});
    ClearPacked();
}

void EmpireBenefitsMessage::TransferFields(NetMessageFields& fields) {
    const bool reading = fields.IsReading();
    if (reading) {
        mFacilities.clear();
        mBenefits.clear();
    }
    uint32_t facilityCount = static_cast<uint32_t>(mFacilities.size());
    fields.Count("facilityCount", facilityCount, 32, 10);
    for (uint32_t i = 0; i < facilityCount; ++i) {
        EmpireFacilityEntry incoming;
        EmpireFacilityEntry& entry = reading ? incoming : mFacilities[i];
        fields.Unsigned("empire", entry.mEmpire, 2);
        // A name longer than the bytes left reads as empty; the entry still counts.
        fields.Text("facility", entry.mFacility);
        if (reading) {
            mFacilities.push_back(std::move(incoming));
        }
    }
    uint32_t benefitCount = static_cast<uint32_t>(mBenefits.size());
    fields.Count("benefitCount", benefitCount, 32, 18);
    for (uint32_t i = 0; i < benefitCount; ++i) {
        EmpireBenefitEntry incoming;
        EmpireBenefitEntry& entry = reading ? incoming : mBenefits[i];
        fields.Unsigned("empire", entry.mEmpire, 2);
        fields.Unsigned("benefit", entry.mBenefit, 16);
        if (reading && incoming.mBenefit < kBenefitLimit) {
            mBenefits.push_back(incoming);
        }
    }
}

// ---------------------------------------------------------------- ForceEmpireMessage

void ForceEmpireMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("empire", mEmpire, 2);
}
