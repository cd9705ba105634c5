#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/CommandParser.h"
#include "core/text/NamePool.h"
#include "core/text/StringRef.h"
#include "knobjects/shared/avatar/AwardProperties.h"

class AsciiDatabaseReader;

// Reads the "awards" database once and keeps one record per award.  Awards
// are numbered by their names in case-insensitive alphabetical order; the
// number is what other records and messages carry.  Also holds the table of
// award colours.
class AwardPropertyManager : public CommandParserInterface {
public:
    enum CommandId { kAwardBegin = 0, kAwardProperty = 1, kAwardColor = 2 };
    static constexpr size_t kColorCount = 1024;

    // The process-wide manager, made on first use from the "awards" section
    // below the current directory.
    static AwardPropertyManager* Get();
    // Replaces the process-wide manager with one that reads the section below
    // rootDirectory; returns it.
    static AwardPropertyManager* CreateInstance(const std::string& rootDirectory);
    static void DestroyInstance();

    explicit AwardPropertyManager(const std::string& rootDirectory = {});
    ~AwardPropertyManager() override;

    bool HandleCommand(int id, const ArgList& args) override;

    // Null when number is not below the award count.
    AwardProperties* GetAwardProperties(int32_t number);
    // The empty name when number is not below the award count.
    const StringRef& GetAwardName(int32_t number) const;
    // -1 for a name that is no award; case is ignored.
    int32_t GetAwardNumber(StringRef name) const;
    int32_t GetAwardNumber(const char* name) const;
    int32_t GetAwardColor(size_t index) const { return index < kColorCount ? colors_[index] : 0; }
    size_t GetAwardCount() const { return names_.size(); }

private:
    void BeginAward(const ArgList& args);
    void AddAwardProperty(const ArgList& args);
    void SetAwardColor(const ArgList& args);

    std::map<StringRef, std::unique_ptr<AwardProperties>> records_;
    struct AwardNameLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return NameLess::Compare(a.c_str(), b.c_str()) < 0;
        }
    };

    std::map<std::string, int32_t, AwardNameLess> numbers_;
    std::vector<StringRef> names_;
    std::unique_ptr<AsciiDatabaseReader> reader_;
    AwardProperties* current_ = nullptr;
    int32_t colors_[kColorCount] = {};
    StringRef emptyName_;
};
