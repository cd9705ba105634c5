#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

class Mission;
class MissionTrigger;

// The place, time, interface and combat triggers of the mission factory.
// `built` says whether the keyword is one of them (its line may still be
// invalid: null).
std::unique_ptr<MissionTrigger> MakeFamilyTrigger(StringRef keyword,
                                                  const std::vector<std::string>& args,
                                                  Mission* mission, bool& built);
