/*
 * Keeps one zone's labelled markers in memory and mirrors them in a text file. LoadZoneMarkers
 * selects the zone and fills the list through ParseLine; the add and remove methods change the
 * list first and then call Save, which writes every marker through FormatLine. A zone must
 * therefore be loaded before changes can reach the disk. ParseLine and FormatLine have to agree on
 * field order and on the line limit, or saved markers would be skipped at the next load.
 */
#include "knclient/hud/radar/ZoneMarkerList.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/diagnostics/Log.h"
#include "core/text/Utf8.h"
#include "platform/os/File.h"

namespace {

// A line feed inside a label would split its marker into two broken lines.
std::u16string Blanked(std::u16string label) {
    for (char16_t& unit : label) {
        if (unit < 0x20 || unit == 0x7F) {
            unit = u' ';
        }
    }
    return label;
}

// Characters (code points) of UTF-8 text: every byte that does not continue
// a sequence starts one.
size_t CountCharacters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char byte : utf8) {
        // Continuation bytes have the bit pattern 10xxxxxx, so a two-byte letter such as C3 A9
        // counts once.
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The first `characters` code points of UTF-8 text.
std::string CutCharacters(const std::string& utf8, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // The cut falls only on a byte that starts a character, so no sequence is split. Cutting
        // "aéb" to 2 characters stops at byte 3, where "b" starts, and keeps the three bytes
        // before it.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && count++ == characters) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// Moves p past the number only on success. strtof skips leading white space itself and also
// accepts "nan" and "inf"; the finite test refuses those, as well as numbers too large for a
// float.
bool ReadFloat(const char*& p, float& out) {
    char* end = nullptr;
    out = std::strtof(p, &end);
    if (end == p || !std::isfinite(out)) {
        return false;
    }
    p = end;
    return true;
}

}  // namespace

std::string ZoneMarkerList::GetFilePath(int32_t zone) const {
    return mFolder + "/paintball_zone" + std::to_string(zone) + ".txt";
}

bool ZoneMarkerList::ParseLine(const std::string& line, ZoneMarker& out) {
    if (CountCharacters(line) > kMaxLineCharacters) {
        return false;
    }
    ZoneMarker marker;
    const char* p = line.c_str();
    if (!ReadFloat(p, marker.x) || !ReadFloat(p, marker.y) || !ReadFloat(p, marker.z)) {
        return false;
    }
    // The colour in any integer notation: decimal, 0x hexadecimal or octal.
    char* end = nullptr;
    // The wide type lets 0xFFFFFFFF through even where long has 32 bits; the cast below then keeps
    // the low 32 bits, so -1 also becomes 0xFFFFFFFF.
    const long long colour = std::strtoll(p, &end, 0);
    if (end == p) {
        return false;
    }
    marker.colour = static_cast<uint32_t>(colour);
    p = end;
    while (IsBlank(*p)) {
        ++p;
    }
    std::string label(p);
    // A line ending in CR LF keeps no CR in its label.
    while (!label.empty() && label.back() == '\r') {
        label.pop_back();
    }
    if (label.empty()) {
        return false;
    }
    marker.label = Blanked(Utf8ToWide(label));
    // The result is handed over only here, so a refused line leaves out untouched.
    out = std::move(marker);
    return true;
}

std::string ZoneMarkerList::FormatLine(const ZoneMarker& marker) {
    // Large enough for the longest case: three floats of up to 43 characters, the colour's 10,
    // four blanks and the terminator make 144. Positions are saved to two decimals, so 1.234 comes
    // back as 1.23.
    char numbers[160];
    std::snprintf(numbers, sizeof(numbers), "%.2f %.2f %.2f 0x%x ", static_cast<double>(marker.x),
                  static_cast<double>(marker.y), static_cast<double>(marker.z),
                  static_cast<unsigned>(marker.colour));
    return numbers + WideToUtf8(Blanked(marker.label));
}

void ZoneMarkerList::LoadZoneMarkers(int32_t zone) {
    mMarkers.clear();
    // Recorded before the file is opened, so a zone without a file can still receive its first
    // marker and be saved.
    mZone = zone;
    // Binary mode hands over line ends as they are stored; ParseLine drops the CR of a CR LF pair.
    std::ifstream file(GetFilePath(zone), std::ios::binary);
    std::string line;
    while (file && std::getline(file, line)) {
        auto marker = std::make_unique<ZoneMarker>();
        if (ParseLine(line, *marker)) {
            mMarkers.push_back(std::move(marker));
        }
    }
}

bool ZoneMarkerList::AddZoneMarker(float x, float y, float z, uint32_t colour,
                                   const std::u16string& label) {
    auto marker = std::make_unique<ZoneMarker>();
    marker->x = x;
    marker->y = y;
    marker->z = z;
    marker->colour = colour;
    marker->label = Blanked(label);
    // A label too long for its line would be skipped when the file is read
    // back; it is cut to what fits instead.
    const std::string line = FormatLine(*marker);
    if (CountCharacters(line) > kMaxLineCharacters) {
        // The prefix is what the numbers take up. "1.00 2.00 3.00 0xff " has 20 characters, which
        // leaves 234 for the label. The test below keeps the unsigned subtraction from wrapping.
        const size_t prefix = CountCharacters(line) - CountCharacters(WideToUtf8(marker->label));
        marker->label = Utf8ToWide(
            CutCharacters(WideToUtf8(marker->label),
                          prefix < kMaxLineCharacters ? kMaxLineCharacters - prefix : 0));
    }
    mMarkers.push_back(std::move(marker));
    return Save();
}

bool ZoneMarkerList::RemoveZoneMarker(const std::u16string& label) {
    for (auto it = mMarkers.begin(); it != mMarkers.end(); ++it) {
        // Compares with the label as stored, after blanking and any cut, so callers should pass
        // one taken from GetMarkers(). Of several equal labels only the earliest goes.
        if ((*it)->label == label) {
            mMarkers.erase(it);
            // Returning at once matters, because the erase has invalidated the iterator.
            return Save();
        }
    }
    return false;
}

bool ZoneMarkerList::RemoveNearestZoneMarker(const Vector3d& position) {
    auto nearest = mMarkers.end();
    float best = kNearestRangeSquared;
    for (auto it = mMarkers.begin(); it != mMarkers.end(); ++it) {
        const Vector3d offset = Vector3d((*it)->x, (*it)->y, (*it)->z) - position;
        const float distanceSquared = offset.Dot(offset);
        // Starting from the range limit makes one comparison serve both tests. An offset of (600,
        // 800, 0) gives exactly 1000000 and is out of range; on a tie the earlier marker wins.
        if (distanceSquared < best) {
            best = distanceSquared;
            nearest = it;
        }
    }
    if (nearest == mMarkers.end()) {
        return false;
    }
    mMarkers.erase(nearest);
    return Save();
}

bool ZoneMarkerList::RemoveAllZoneMarkers() {
    mMarkers.clear();
    return Save();
}

bool ZoneMarkerList::Save() const {
    // Without a loaded zone there is no file to name, so a marker added then lives in memory only
    // and the caller gets false.
    if (mZone == kNoZone) {
        klog::Warning("ZoneMarkerList", "Save", "No zone loaded: the markers are not saved");
        return false;
    }
    std::string text;
    for (const auto& marker : mMarkers) {
        text += FormatLine(*marker);
        text += '\n';
    }
    const std::string path = GetFilePath(mZone);
    if (!platform::os::ReplaceWholeFile(path, text.data(), text.size())) {
        klog::Warning("ZoneMarkerList", "Save", "Cannot write %s: the markers stay unsaved",
                      path.c_str());
        return false;
    }
    return true;
}
