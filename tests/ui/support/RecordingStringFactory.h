#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UILocalizedStringFactory.h"

namespace uitest {

// Knows the keys of its table and records every key it was asked for.
class RecordingStringFactory : public UILocalizedStringFactory {
public:
    bool CreateLocalizedString(std::string_view key, std::u16string& out) override {
        asked.emplace_back(key);
        auto found = texts.find(std::string(key));
        if (found == texts.end()) {
            return false;
        }
        out = found->second;
        return true;
    }

    std::map<std::string, std::u16string> texts;
    std::vector<std::string> asked;
};

}  // namespace uitest
