#pragma once
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/EmpireIncentives.h"

class EmpireBenefitsMessage;
class EmpireIncentivesMessage;

// The empire messages as the process-wide empire records take them.
EmpireIncentives::Update MakeEmpireIncentivesUpdate(const EmpireIncentivesMessage& message);
EmpireBenefits::Update MakeEmpireBenefitsUpdate(const EmpireBenefitsMessage& message);

// Replaces the records' content with the message's.
void ApplyEmpireIncentivesMessage(const EmpireIncentivesMessage& message);
void ApplyEmpireBenefitsMessage(const EmpireBenefitsMessage& message);
