#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class PropertiesManager;
class UIDataSource;

// One row of the statistics window: a statistic kind and an object type
// number.
struct StatisticsDisplayEntry {
    uint32_t kind = 0;
    uint32_t type = 0;
};
using StatisticsDisplayList = std::vector<StatisticsDisplayEntry>;

// Which rows the statistics window shows, in which tab and order: eight small
// files of word pairs ("kill lightning"), read once per process through the
// asset database, and the combined list the window refreshes its counts from.
class StatisticsDisplayLists {
public:
    enum List : size_t {
        kArmor,
        kVehicle,
        kOccupant,
        kSupportAssist,
        kDriverAssist,
        kCapture,
        kFacility,
        kSupport,
        kListCount
    };
    static constexpr const char* kFileNames[kListCount] = {
        "statistics_display_armor.lst",        "statistics_display_vehicle.lst",
        "statistics_display_occupant.lst",     "statistics_display_supportassist.lst",
        "statistics_display_driverassist.lst", "statistics_display_capture.lst",
        "statistics_display_facility.lst",     "statistics_display_support.lst"};

    // Reads the eight files (type names through the records) and builds the
    // combined list; only the first call of the process reads.
    static void LoadAll(const PropertiesManager* records);
    // Appends the file's pairs; a file that cannot be read adds nothing and
    // is logged.  False for such a file.
    static bool LoadFile(const char* fileName, const PropertiesManager* records,
                         StatisticsDisplayList& list);
    // "@Stat_<kind>_<type>" in the spelling of the kind table and the records
    // ("none" for kind 0, "null" for a type number the records lack).
    static std::string MakeLabelKey(uint32_t kind, uint32_t type, const PropertiesManager* records);
    // Row id of an entry: (kind | type << 8) + 1 (type masked to 24 bits);
    // separators have id 0.
    static int32_t RowId(uint32_t kind, uint32_t type);
    // One row per entry, labelled from the string table, counts "0";
    // sorted by label (UTF-16 code units, a proper prefix first) when asked.
    static void FillDataSource(UIDataSource* source, const StatisticsDisplayList& list,
                               bool sortByLabel, const PropertiesManager* records);
    static void AddSeparator(UIDataSource* source);

    static const StatisticsDisplayList& Get(List list) { return Lists()[list]; }
    static const StatisticsDisplayList& GetCombined() { return Combined(); }
    static bool IsLoaded() { return Loaded(); }
    // Forgets the lists, so the next LoadAll reads again (tests).
    static void Unload();

private:
    static std::array<StatisticsDisplayList, kListCount>& Lists();
    static StatisticsDisplayList& Combined();
    static bool& Loaded();
};
