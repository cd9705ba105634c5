#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The incentive figures the world server last sent, per empire (0..2): seven
// values for the whole world and per continent.  Value 0 experience, 1
// maximum health, 2 delay, 3..5 further modifiers, 6 the empire's progress;
// each a fraction (0.1 stands for ten percent).
class EmpireIncentives {
public:
    static constexpr int kValueCount = 7;
    static constexpr int kEmpireCount = 3;

    struct Block {
        bool addWorldValues = true;
        bool hasOwnValues = true;
        float values[kValueCount][kEmpireCount] = {};
    };

    // The message's content as the session decodes it.
    struct ZoneEntry {
        uint32_t zone = 0;
        bool addWorldValues = true;
        bool hasOwnValues = true;
        float values[kValueCount][kEmpireCount] = {};
    };
    struct Update {
        float worldValues[kValueCount][kEmpireCount] = {};
        std::vector<ZoneEntry> zones;
    };

    void Reset();
    // Replaces everything with the update.  Zone entries outside the zone
    // table are dropped with a logged error.
    void ApplyMessage(const Update& update);
    // Zone 0 is the world block; other zones grow the zone blocks.
    void SetValues(uint32_t zone, int32_t empire, const float values[kValueCount]);
    // The combined values: the world's (for 0..5) and the zone's own, as
    // the zone block's flags say.
    void GetValues(uint32_t zone, int32_t empire, float values[kValueCount]) const;
    // Each value x 100 + 0.5, truncated toward zero.
    void GetPercentages(uint32_t zone, int32_t empire, int32_t percentages[kValueCount]) const;
    float GetExperienceModifier(uint32_t zone, int32_t empire) const;
    float GetMaxHealthModifier(uint32_t zone, int32_t empire) const;
    float GetDelayModifier(uint32_t zone, int32_t empire) const;
    // Value 6 of the world block or of the zone's own block, never combined.
    float GetProgress(uint32_t zone, int32_t empire) const;

    size_t GetZoneBlockCount() const { return zones_.size(); }
    // Spelling other parts of the client use.
    void GetZoneIncentives(uint32_t zone, int32_t empire, int32_t percentages[kValueCount]) const {
        GetPercentages(zone, empire, percentages);
    }

private:
    float GetValue(uint32_t zone, int32_t empire, int k) const;

    Block world_;
    std::vector<Block> zones_;
};

// The process-wide record, made on first use.
EmpireIncentives& GetEmpireIncentives();
