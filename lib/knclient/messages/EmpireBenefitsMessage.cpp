/*
 * Stores and transfers empire-wide data: incentive figures, change timers, facility benefits and a
 * forced empire. Methods here that change a message call ClearPacked() afterwards, so that a form
 * packed earlier is not sent with old values. The TransferFields overrides then move the members
 * in either direction, with lists handled entry by entry through a lambda.
 */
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
        // An index out of range changes nothing, so the packed form stays valid and is not
        // cleared.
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
    // The array is indexed by figure first, but the wire runs through all figures of one empire
    // before the next. With 7 figures, block[2][1] is at position 1 * 7 + 2 = 9, counted from 0.
    // Swapping the loops would keep the size but mix up the values.
    for (int empire = 0; empire < kEmpireCount; ++empire) {
        for (int figure = 0; figure < kFigureCount; ++figure) {
            fields.Unsigned(name, block[figure][empire], 32);
        }
    }
}

void EmpireIncentivesMessage::TransferFields(NetMessageFields& fields) {
    TransferBlock(fields, "figures", mFigures);
    // 706 is the size of one zone in bits: 32 for the id, 2 flags and 7 * 3 * 32 = 672 for the
    // figures. Adding a field to the zone changes this number.
    fields.List("zoneCount", mZones, 32, 706, [&](EmpireIncentivesZone& zone) {
        fields.Unsigned("zoneId", zone.mZoneId, 32);
        fields.Flag("flag1", zone.mFlag1);
        fields.Flag("flag2", zone.mFlag2);
        TransferBlock(fields, "zoneFigures", zone.mFigures);
    });
}

// ---------------------------------------------------------------- EmpireChangeTimeMessage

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
    fields.List("facilityCount", mFacilities, 32, 10, [&](EmpireFacilityEntry& entry) {
        fields.Unsigned("empire", entry.mEmpire, 2);
        // A name longer than the bytes left reads as empty; the entry still counts.
        fields.Text("facility", entry.mFacility);
    });
    fields.List("benefitCount", mBenefits, 32, 18, [&](EmpireBenefitEntry& entry) {
        fields.Unsigned("empire", entry.mEmpire, 2);
        fields.Unsigned("benefit", entry.mBenefit, 16);
        // The result tells the list whether to keep the entry: 9 stays, 10 is dropped. Both fields
        // are transferred before this test, so the next entry starts at the right bit.
        return entry.mBenefit < kBenefitLimit;
    });
}

// ---------------------------------------------------------------- ForceEmpireMessage

void ForceEmpireMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("empire", mEmpire, 2);
}
