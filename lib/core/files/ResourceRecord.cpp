/*
 * Stores a record's properties and resolves a key through its parents. The typed getters share
 * FindValues for the search and differ in how they convert the words found; all but
 * GetPropertyValues use just the first word.
 */
#include "core/files/ResourceRecord.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/diagnostics/Log.h"

void ResourceRecord::Clear() {
    properties_.clear();
    parent_ = nullptr;
}

void ResourceRecord::SetProperty(StringRef key, std::vector<StringRef> values) {
    properties_[key] = std::move(values);
}

// Walks from this record towards the root, so a child's own values hide its parent's. The pointer
// returned leads into the owning record's map and lasts until that key is set again or the record
// is cleared.
const std::vector<StringRef>* ResourceRecord::FindValues(StringRef key) const {
    const ResourceRecord* record = this;
    for (int depth = 0; record != nullptr; ++depth) {
        // Depth 0 is this record, so up to 65 records are searched before a loop is reported.
        if (depth > kMaxParentDepth) {
            klog::Error("ResourceRecord", "GetProperty",
                        "Parent chain of %s is too long or loops; %s not found", name_.c_str(),
                        key.c_str());
            return nullptr;
        }
        auto it = record->properties_.find(key);
        // An empty list doesn't hide the parent's values; the search goes on as if the key were
        // absent.
        if (it != record->properties_.end() && !it->second.empty()) {
            return &it->second;
        }
        record = record->parent_;
    }
    return nullptr;
}

bool ResourceRecord::GetProperty(StringRef key, StringRef& value) const {
    const std::vector<StringRef>* values = FindValues(key);
    if (!values) {
        return false;
    }
    value = values->front();
    return true;
}

bool ResourceRecord::GetIntProperty(StringRef key, int& value) const {
    const std::vector<StringRef>* values = FindValues(key);
    if (!values) {
        return false;
    }
    // Decimal with optional sign; 0 without digits; out-of-range values are
    // held at the int limits.
    errno = 0;
    const long long parsed = std::strtoll(values->front().c_str(), nullptr, 10);
    // The wide parse lets an oversized number be seen before narrowing: "3000000000" gives
    // 2147483647.
    value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    return true;
}

bool ResourceRecord::GetFloatProperty(StringRef key, float& value) const {
    const std::vector<StringRef>* values = FindValues(key);
    if (!values) {
        return false;
    }
    value = std::strtof(values->front().c_str(), nullptr);
    return true;
}

bool ResourceRecord::GetStringProperty(StringRef key, std::string& value) const {
    const std::vector<StringRef>* values = FindValues(key);
    if (!values) {
        return false;
    }
    value = values->front().c_str();
    return true;
}

bool ResourceRecord::GetPropertyValues(StringRef key, std::vector<StringRef>& values) const {
    const std::vector<StringRef>* found = FindValues(key);
    if (!found) {
        return false;
    }
    // Appends, so words already in the caller's vector stay in front.
    values.insert(values.end(), found->begin(), found->end());
    return true;
}
