#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/text/StringRef.h"

// One record of a Resource: properties (a key and its list of interned value
// words) and an optional parent that answers the keys this record lacks.
class ResourceRecord {
public:
    // Parent chains longer than this (or looping back) end the lookup.
    static constexpr int kMaxParentDepth = 64;

    explicit ResourceRecord(StringRef name) : name_(name) {}

    StringRef GetName() const { return name_; }
    ResourceRecord* GetParent() const { return parent_; }
    void SetParent(ResourceRecord* parent) { parent_ = parent; }
    // Drops every property and the parent.
    void Clear();

    // Replaces the key's value list (an empty list is kept as such).
    void SetProperty(StringRef key, std::vector<StringRef> values);

    // Each getter answers from the first record up the parent chain whose list
    // for key is not empty; false (out unchanged) when none has one.
    bool GetProperty(StringRef key, StringRef& value) const;
    bool GetIntProperty(StringRef key, int& value) const;
    bool GetFloatProperty(StringRef key, float& value) const;
    bool GetStringProperty(StringRef key, std::string& value) const;
    bool GetPropertyValues(StringRef key, std::vector<StringRef>& values) const;

    const std::map<StringRef, std::vector<StringRef>>& GetProperties() const { return properties_; }

private:
    const std::vector<StringRef>* FindValues(StringRef key) const;

    StringRef name_;
    std::map<StringRef, std::vector<StringRef>> properties_;
    ResourceRecord* parent_ = nullptr;
};
