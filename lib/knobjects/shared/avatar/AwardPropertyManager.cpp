/*
 * Loads the award records when it is constructed and then answers lookups by number, name or
 * colour index. The reader's commands build the records: a begin command picks the current award,
 * and the property commands after it go to that award until another begin. Once loading is done
 * the names are sorted, and a name's place in that order becomes its number. The records belong to
 * the manager, so pointers to them end with it.
 */
#include "knobjects/shared/avatar/AwardPropertyManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/files/AsciiDatabaseReader.h"

namespace {
namespace FILE_LOCAL {
// A decimal number with an optional sign; no digits gives 0.  Numbers beyond
// the 32-bit range saturate.
int64_t ReadLeadingNumber(const std::string& text) {
    errno = 0;
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    // For text beyond 64 bits strtoll returns its own largest or smallest value, which this clamp
    // then brings to the 32-bit limit.
    return std::clamp<long long>(n, INT32_MIN, INT32_MAX);
}
}  // namespace FILE_LOCAL
}  // namespace

AwardPropertyManager* AwardPropertyManager::Get() {
    return &Services::Require<AwardPropertyManager>();
}

AwardPropertyManager* AwardPropertyManager::CreateInstance(const std::string& rootDirectory) {
    // The old one goes before the new one reads its files.
    Services::Destroy<AwardPropertyManager>();
    return Services::Install(std::make_unique<AwardPropertyManager>(rootDirectory));
}

void AwardPropertyManager::DestroyInstance() {
    Services::Destroy<AwardPropertyManager>();
}

AwardPropertyManager::AwardPropertyManager(const std::string& rootDirectory)
    : emptyName_(StringRef::EmptyName()) {
    // The commands must be registered before the load below, because records_ and colors_ are
    // filled only by their handlers.
    RegisterCommand("award_begin", kAwardBegin);
    RegisterCommand("award_property", kAwardProperty);
    RegisterCommand("award_color", kAwardColor);
    reader_ = std::make_unique<AsciiDatabaseReader>(InternName("awards"), rootDirectory);
    reader_->LoadAllRecords();
    // No award is open after the load, so a stray property command can't change the last one read.
    current_ = nullptr;

    for (const auto& entry : records_) {
        names_.push_back(entry.first);
    }
    // Uses the same comparison as the numbers_ map, so sorting and lookup agree on case: "Beta"
    // and "alpha" give alpha number 0 and Beta number 1.
    std::stable_sort(names_.begin(), names_.end(), [](StringRef a, StringRef b) {
        return NameLess::Compare(a.c_str(), b.c_str()) < 0;
    });
    for (size_t n = 0; n < names_.size(); ++n) {
        // emplace keeps an existing entry, so if two names compared equal, both would look up to
        // the lower number.
        numbers_.emplace(names_[n].c_str(), static_cast<int32_t>(n));
    }
    for (auto& entry : records_) {
        // Numbers depend on the complete sorted list, so they can't be given while the records are
        // still being read.
        entry.second->awardNumber = GetAwardNumber(entry.first);
    }
}

AwardPropertyManager::~AwardPropertyManager() = default;

bool AwardPropertyManager::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kAwardBegin:
            BeginAward(args);
            return true;
        case kAwardProperty:
            AddAwardProperty(args);
            return true;
        case kAwardColor:
            SetAwardColor(args);
            return true;
        default:
            return false;
    }
}

void AwardPropertyManager::BeginAward(const ArgList& args) {
    if (args.size() != 2) {
        return;
    }
    const StringRef name = InternName(args[1].c_str());
    // This entry holds the colour table and is no award. With current_ null, any property command
    // under it is ignored, while colour commands work without a current award.
    if (name == InternName("award_colors")) {
        current_ = nullptr;
        return;
    }
    auto it = records_.find(name);
    if (it == records_.end()) {
        it = records_.emplace(name, std::make_unique<AwardProperties>(name)).first;
    } else {
        // A repeated award is reset in place. The object and its number stay, so pointers already
        // handed out remain valid, but values from the earlier definition don't mix with the new
        // ones.
        it->second->ResetFields();
    }
    current_ = it->second.get();
}

void AwardPropertyManager::AddAwardProperty(const ArgList& args) {
    if (current_ == nullptr || args.size() < 2) {
        return;
    }
    // Joins the words after the key with single spaces: the words Gold and Star give "Gold Star".
    // A key with no words after it is still set, with an empty text.
    std::string value;
    for (size_t i = 2; i < args.size(); ++i) {
        if (i > 2) {
            value.push_back(' ');
        }
        value += args[i];
    }
    current_->SetProperty(InternName(args[1].c_str()), value.c_str());
}

void AwardPropertyManager::SetAwardColor(const ArgList& args) {
    if (args.size() != 3) {
        return;
    }
    const int64_t index = FILE_LOCAL::ReadLeadingNumber(args[1]);
    // Valid indexes run from 0 to 1023. An overlong number saturates to the 32-bit limit and is
    // turned away here as well.
    if (index < 0 || index >= static_cast<int64_t>(kColorCount)) {
        return;
    }
    const int64_t value = FILE_LOCAL::ReadLeadingNumber(args[2]);
    colors_[index] = static_cast<int32_t>(value);
}

AwardProperties* AwardPropertyManager::GetAwardProperties(int32_t number) {
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    // While the constructor is still loading, the name list is empty and every number gives null.
    if (number < 0 || static_cast<size_t>(number) >= names_.size()) {
        return nullptr;
    }
    const StringRef name = names_[static_cast<size_t>(number)];
    auto it = records_.find(name);
    if (it == records_.end()) {
        reader_->LoadRecord(name);
        current_ = nullptr;
        it = records_.find(name);
        if (it == records_.end()) {
            return nullptr;
        }
        it->second->awardNumber = number;
    }
    return it->second.get();
}

const StringRef& AwardPropertyManager::GetAwardName(int32_t number) const {
    if (number < 0 || static_cast<size_t>(number) >= names_.size()) {
        // Returned by reference, so the empty name is kept as a member; a local one would be gone
        // when the caller reads it.
        return emptyName_;
    }
    return names_[static_cast<size_t>(number)];
}

int32_t AwardPropertyManager::GetAwardNumber(StringRef name) const {
    return GetAwardNumber(name.c_str());
}

int32_t AwardPropertyManager::GetAwardNumber(const char* name) const {
    // A std::string can't be made from a null pointer, so null is answered before the key is
    // built.
    if (name == nullptr) {
        return -1;
    }
    auto it = numbers_.find(std::string(name));
    return it == numbers_.end() ? -1 : it->second;
}
