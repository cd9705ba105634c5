#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ui/UIUtils.h"

// How a widget's width or height follows its parent's scroll extent.
struct UIPackSizeRecord {
    enum Mode : int32_t { kFixed = 0, kAbsolute = 1, kProportional = 2, kFactor = 3 };
    int32_t mode = kFixed;
    // The recorded proportion.
    int32_t a = 2;
    int32_t b = 3;
    float factor = 0.5f;
};

// How a widget's x or y follows its parent's scroll extent: the offset of
// one of its own anchors from one of the parent's.
struct UIPackLocationRecord {
    enum Mode : int32_t { kFixed = 0, kProportional = 1, kFactor = 2 };
    enum Anchor : int32_t { kNear = 0, kCenter = 1, kFar = 2 };
    int32_t mode = kFixed;
    int32_t ownAnchor = kNear;
    int32_t parentAnchor = kNear;
    // The recorded offset.
    int32_t num = 1;
    int32_t den = 1;
    float factor = 0.5f;
};

// The names of the pack modes of PackSize and PackLocation (compared without
// regard to case), each with its ready-made record.  The UI manager holds
// the one table.
class UIPackModeTable {
public:
    UIPackModeTable();

    const UIPackSizeRecord* FindSize(std::string_view name) const;
    const UIPackLocationRecord* FindLocation(std::string_view name) const;
    size_t GetLocationNameCount() const { return mLocation.size(); }

private:
    std::map<std::string, UIPackSizeRecord, UINameLess> mSize;
    std::map<std::string, UIPackLocationRecord, UINameLess> mLocation;
};
