/*
 * Reads the cell list of a tactics line and later packs it into the message's stream. Take lifts
 * the value out of the line's values, splits it at commas into cells and each cell at colons into
 * levels, and keeps the result in mTactics for Write. Text that breaks the form at any point
 * yields an error and no new list.
 */
#include "testpeer/WorldScriptStreams.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "core/BitStream.h"
#include "knshare/zones/TacticsCell.h"

namespace testpeer {

namespace {

constexpr const char* kTacticsMessage = "TacticsMessage";
constexpr const char* kCellsValue = "cells";
// A 40 by 40 grid, the largest a map record gives by default, and more.
constexpr size_t kMostCells = 4096;

// A whole number 0..limit written in decimal.
bool ReadLevel(const std::string& text, uint32_t limit, uint32_t& out) {
    // Two digits are enough for the limits used here, 15 and 1, and keep strtoul far from
    // overflow; "007" is refused for its length.
    if (text.empty() || text.size() > 2) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    out = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    return out <= limit;
}

// One cell "AU:OL:ZU[:1]"; false when it is not that.
bool ReadCell(const std::string& text, TacticsCell& cell) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ':');) {
        parts.push_back(part);
    }
    // getline gives no empty last part, so "1:2:3:" would otherwise pass as three good levels.
    if (!text.empty() && text.back() == ':') {
        return false;
    }
    uint32_t levels[3] = {0, 0, 0};
    uint32_t detected = 0;
    // The part count is tested before any part is indexed. "3:0:15:1" gives levels 3, 0 and 15,
    // detected; without the fourth part `detected` stays 0.
    if (parts.size() < 3 || parts.size() > 4 || !ReadLevel(parts[0], 15, levels[0]) ||
        !ReadLevel(parts[1], 15, levels[1]) || !ReadLevel(parts[2], 15, levels[2]) ||
        (parts.size() == 4 && !ReadLevel(parts[3], 1, detected))) {
        return false;
    }
    cell.mActive.mValue = detected != 0;
    cell.mFirstLevel.mValue = levels[0];
    cell.mSecondLevel.mValue = levels[1];
    cell.mThirdLevel.mValue = levels[2];
    return true;
}

}  // namespace

// Defined here because the header only declares TacticsVector, and unique_ptr needs the whole type
// to delete it.
ScriptStreamTail::ScriptStreamTail() = default;
ScriptStreamTail::~ScriptStreamTail() = default;

std::string ScriptStreamTail::Take(const std::string& message,
                                   std::map<std::string, ScriptValue>& values) {
    if (message != kTacticsMessage) {
        return {};
    }
    const auto found = values.find(kCellsValue);
    if (found == values.end()) {
        return {};
    }
    // Copied because the erase ends the life of the map's entry; the value is gone from `values`
    // even when it is refused below.
    const ScriptValue value = found->second;
    values.erase(found);
    if (!value.repeats.empty()) {
        return "field '" + std::string(kCellsValue) + "' is given twice";
    }
    const std::string wrong = message + " cells='" + value.text +
                              "' is not a list of AU:OL:ZU levels 0-15 (\":1\" for a detected "
                              "cell)";
    if (value.quoted || value.text.empty()) {
        return wrong;
    }
    // Built aside and moved into mTactics only at the end, so a refused list leaves the member as
    // it was.
    auto cells = std::make_unique<TacticsVector>();
    std::stringstream in(value.text);
    for (std::string text; std::getline(in, text, ',');) {
        TacticsCell cell;
        if (!ReadCell(text, cell) || cells->GetCount() >= kMostCells) {
            return wrong;
        }
        cells->Append(cell);
    }
    // As with the colon above, getline hides a trailing comma, so it is looked for by itself.
    if (value.text.back() == ',') {
        return wrong;
    }
    mTactics = std::move(cells);
    return {};
}

void ScriptStreamTail::Write(BitStream& stream) const {
    if (mTactics != nullptr) {
        mTactics->Pack(stream, 0);
    }
}

}  // namespace testpeer
