#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// The process's resident-memory quota.  Linux keeps no per-process minimum
// or maximum, so the program's form grants every request and changes
// nothing; tests script a ceiling to drive the callers' step-down.
namespace platform::os {

class WorkingSet {
public:
    // The request that trims the set to what is in use.
    static constexpr int64_t kTrim = -1;

    virtual ~WorkingSet() = default;
    // Asks the system to keep between minimum and maximum bytes resident.
    [[nodiscard]] virtual bool SetSize(int64_t minimum, int64_t maximum) = 0;
};

class ProcessWorkingSet final : public WorkingSet {
public:
    bool SetSize(int64_t, int64_t) override { return true; }
};

// Grants a minimum up to the ceiling (and every trim); keeps each request.
class ScriptedWorkingSet final : public WorkingSet {
public:
    explicit ScriptedWorkingSet(int64_t ceiling) : ceiling_(ceiling) {}
    bool SetSize(int64_t minimum, int64_t maximum) override {
        requests.emplace_back(minimum, maximum);
        return minimum == kTrim || minimum <= ceiling_;
    }
    std::vector<std::pair<int64_t, int64_t>> requests;

private:
    int64_t ceiling_;
};

}  // namespace platform::os
