/*
 * Turns short files of word pairs into lists of statistic entries, and those lists into the rows
 * of a UI data source. LoadAll fills one list per file and then joins them into the combined list;
 * all of them live in function-local statics shared by the whole process, so loading has to come
 * before a list is used for filling rows. RowId ties the two ends together: a row gets its id
 * here, and code that later updates its counts computes the same id from kind and type.
 */
#include "knclient/hud/views/StatisticsDisplayLists.h"

#include <algorithm>
#include <cctype>

#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "core/text/StringRef.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/AwardTables.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kTypeMask = 0xFFFFFFu;
constexpr const char* kCountProperties[] = {"totalold",   "totalnew",   "empire0old", "empire1old",
                                            "empire2old", "empire3old", "empire0new", "empire1new",
                                            "empire2new", "empire3new"};

// Whitespace-separated words of the file's bytes.
std::vector<std::string> Words(const uint8_t* data, size_t size) {
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        // The byte is unsigned here because std::isspace is undefined for negative values, which a
        // plain char above 127 can give. A run of several whitespace bytes adds no empty words.
        if (std::isspace(c) != 0) {
            if (!word.empty()) {
                words.push_back(std::move(word));
                // A moved-from string holds an unspecified value, so it is emptied before the next
                // word is collected.
                word.clear();
            }
        } else {
            word.push_back(static_cast<char>(c));
        }
    }
    // Catches the last word when the file ends without whitespace after it.
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace FILE_LOCAL
}  // namespace

std::array<StatisticsDisplayList, StatisticsDisplayLists::kListCount>&
StatisticsDisplayLists::Lists() {
    static std::array<StatisticsDisplayList, kListCount> lists;
    return lists;
}

StatisticsDisplayList& StatisticsDisplayLists::Combined() {
    static StatisticsDisplayList combined;
    return combined;
}

bool& StatisticsDisplayLists::Loaded() {
    static bool loaded = false;
    return loaded;
}

void StatisticsDisplayLists::Unload() {
    for (StatisticsDisplayList& list : Lists()) {
        list.clear();
    }
    Combined().clear();
    Loaded() = false;
}

void StatisticsDisplayLists::LoadAll(const PropertiesManager* records) {
    if (Loaded()) {
        return;
    }
    // Set before reading, so a file that fails is not tried again by later calls; the flag goes
    // back to false in Unload.
    Loaded() = true;
    for (size_t list = 0; list < kListCount; ++list) {
        (void)LoadFile(kFileNames[list], records, Lists()[list]);
    }
    // Joined in the order of the List enum. A pair that stands in two files stands here twice.
    for (const StatisticsDisplayList& list : Lists()) {
        Combined().insert(Combined().end(), list.begin(), list.end());
    }
}

bool StatisticsDisplayLists::LoadFile(const char* fileName, const PropertiesManager* records,
                                      StatisticsDisplayList& list) {
    AssetFile file(InternName(fileName), false);
    if (!file.IsLoaded()) {
        // The window shows the tab empty; the log says why.
        klog::Warning("StatisticsDisplayLists", "LoadFile",
                      "Cannot read the statistics display list \"%s\": its rows stay empty",
                      fileName);
        return false;
    }
    // Fewer than two words give no row. The loop tests i + 1 against the size because size() - 1
    // would wrap round for an empty file.
    const std::vector<std::string> words = FILE_LOCAL::Words(file.GetData(), file.GetSize());
    // Pairs only: a trailing odd word is no row.
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        StatisticsDisplayEntry entry;
        entry.kind = static_cast<uint32_t>(AwardStatisticFromName(words[i].c_str()));
        // Without records the type is 0 whatever the word, and entries of one kind then share one
        // row id.
        entry.type =
            records != nullptr ? records->GetTypeIndex(InternName(words[i + 1].c_str())) : 0;
        list.push_back(entry);
    }
    return true;
}

std::string StatisticsDisplayLists::MakeLabelKey(uint32_t kind, uint32_t type,
                                                 const PropertiesManager* records) {
    const char* kindName = AwardStatisticName(static_cast<int32_t>(kind));
    StringRef typeName;
    // The tests run left to right: no lookup without records, and no null text reaches the string
    // concatenation below. The words "kill" and "lightning" give "@Stat_kill_lightning" when both
    // tables spell them that way.
    const bool known =
        records != nullptr && records->FindTypeName(type, typeName) && typeName.c_str() != nullptr;
    return std::string("@Stat_") + (*kindName != '\0' ? kindName : "none") + "_" +
           (known ? typeName.c_str() : "null");
}

int32_t StatisticsDisplayLists::RowId(uint32_t kind, uint32_t type) {
    // The shift binds tighter than the or: kind 2 and type 5 give (2 | 1280) + 1 = 1283. Adding 1
    // keeps kind 0 with type 0 away from id 0. A kind above 255 would run into the type's bits.
    return static_cast<int32_t>((kind | (type & FILE_LOCAL::kTypeMask) << 8) + 1u);
}

// Adds to what the source already holds, so a caller that wants a fresh table clears the source
// first.
void StatisticsDisplayLists::FillDataSource(UIDataSource* source, const StatisticsDisplayList& list,
                                            bool sortByLabel, const PropertiesManager* records) {
    if (source == nullptr || list.empty()) {
        return;
    }
    struct Row {
        StatisticsDisplayEntry entry;
        std::u16string label;
    };
    std::vector<Row> rows;
    rows.reserve(list.size());
    for (const StatisticsDisplayEntry& entry : list) {
        // Labels are looked up before sorting, because the order follows the displayed text and
        // not the key.
        rows.push_back({entry, StringTable::GetInstance().GetString(
                                   MakeLabelKey(entry.kind, entry.type, records).c_str())});
    }
    if (sortByLabel) {
        // A stable sort leaves rows with equal labels in list order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.label < b.label; });
    }
    for (const Row& row : rows) {
        UIRef<UIData> data = MakeUIRef<UIData>();
        data->SetId(RowId(row.entry.kind, row.entry.type));
        (void)data->SetProperty("Internationalize", row.label);
        // Each count property has to exist from the start: the statistics window writes a count
        // only where it can already read a number.
        for (const char* property : FILE_LOCAL::kCountProperties) {
            (void)data->SetProperty(property, u"0");
        }
        (void)source->AddChild(data.Get());
    }
}

void StatisticsDisplayLists::AddSeparator(UIDataSource* source) {
    if (source != nullptr) {
        UIRef<UIData> separator = MakeUIRef<UIData>();
        (void)source->AddChild(separator.Get());
    }
}
