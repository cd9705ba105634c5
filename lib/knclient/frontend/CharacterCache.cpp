#include "knclient/frontend/CharacterCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/diagnostics/Log.h"
#include "platform/os/File.h"
#include "ui/UIUtils.h"

namespace {
namespace FILE_LOCAL {

// The text without blanks at either end.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace FILE_LOCAL
}  // namespace

bool CharacterCache::IsSafeAccountName(const std::string& account) {
    if (account.empty() || account.size() > kMaxAccountName) {
        return false;
    }
    for (char c : account) {
        if (!FILE_LOCAL::IsNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

bool CharacterCache::ParseLine(const std::string& text, Line& out) {
    out.fields.clear();
    if (text.size() > kMaxLine) {
        return false;
    }
    std::string field;
    for (char c : text) {
        // A control character (a NUL above all) would cut or split the
        // field when written back: such a line is no record.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n') {
            out.fields.clear();
            return false;
        }
        if (c == ',') {
            if (!field.empty()) {
                out.fields.push_back(field);
            }
            field.clear();
        } else if (c != '\r' && c != '\n') {
            field.push_back(c);
        }
    }
    if (!field.empty()) {
        out.fields.push_back(field);
    }
    return out.fields.size() >= 5;
}

std::string CharacterCache::CleanField(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == ',' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return out;
}

std::string CharacterCache::FieldText(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        const bool plain = c >= 0x20 && c < 0x100 && c != u',' && c != 0x7F;
        out.push_back(plain ? static_cast<char>(c) : '?');
    }
    return out;
}

std::string CharacterCache::Rewrite(const std::string& current,
                                    const std::string& worldDisplayNameText,
                                    const std::string& worldNameText, const std::vector<Row>& rows,
                                    uint32_t playedId) {
    // The world's names come from the server and the string table: a comma
    // or line break in them would shift every field after it.
    const std::string worldDisplayName = CleanField(worldDisplayNameText);
    const std::string worldName = CleanField(worldNameText);
    std::vector<Line> lines;
    const Line* lastPlayed = nullptr;
    std::istringstream in(current);
    std::string text;
    while (std::getline(in, text)) {
        Line line;
        if (ParseLine(text, line)) {
            lines.push_back(std::move(line));
        }
    }
    for (const Line& line : lines) {
        if (line.fields[3].rfind('1', 0) == 0) {
            lastPlayed = &line;
        }
    }
    auto listed = [&rows](const std::string& name) {
        for (const Row& row : rows) {
            if (row.name == name) {
                return true;
            }
        }
        return false;
    };
    // The rows come one by one as the list arrives; the line of the
    // character played last stays until its own row is there, so a listing
    // keeps the mark wherever that character stands in the list.
    std::vector<const Line*> kept;
    for (const Line& line : lines) {
        // The same world under another display name (a language without
        // the world's entry shows its name and a blank) is still this world:
        // its lines are replaced, never doubled.
        const bool thisWorld =
            UIUtils::EqualsNoCase(FILE_LOCAL::Trimmed(line.fields[0]),
                                  FILE_LOCAL::Trimmed(worldDisplayName)) ||
            (!FILE_LOCAL::Trimmed(worldName).empty() &&
             FILE_LOCAL::Trimmed(line.fields[4]) == FILE_LOCAL::Trimmed(worldName));
        const bool keepMark = playedId == 0 && &line == lastPlayed && !listed(line.fields[1]);
        if (!thisWorld || keepMark) {
            kept.push_back(&line);
        }
    }
    const bool havePlayed = lastPlayed != nullptr;
    auto wasPlayed = [&](const std::string& world, const std::string& name) {
        return playedId == 0 && havePlayed && lastPlayed->fields[0] == world &&
               lastPlayed->fields[1] == name;
    };
    std::string out;
    char buffer[4 * (kMaxLine + 1) + 64];
    for (const Line* line : kept) {
        const std::vector<std::string>& f = line->fields;
        std::snprintf(buffer, sizeof buffer, "%s,%s,%s,%d,%s\n", f[0].c_str(), f[1].c_str(),
                      f[2].c_str(), wasPlayed(f[0], f[1]) ? 1 : 0, f[4].c_str());
        out += buffer;
    }
    for (const Row& row : rows) {
        const bool played =
            playedId != 0 ? row.characterId == playedId : wasPlayed(worldDisplayName, row.name);
        std::snprintf(buffer, sizeof buffer, "%s,%s,%d,%d,%s\n", worldDisplayName.c_str(),
                      row.name.c_str(), row.empire, played ? 1 : 0, worldName.c_str());
        out += buffer;
    }
    return out;
}

bool CharacterCache::Update(const std::string& folder, const std::string& account,
                            const std::string& worldDisplayName, const std::string& worldName,
                            const std::vector<Row>& rows, uint32_t playedId) {
    // The caller logs the refusal once.
    if (!IsSafeAccountName(account)) {
        return false;
    }
    const std::string path =
        (folder.empty() ? std::string(".") : folder) + "/characters_" + account + ".txt";
    // The other worlds' rows are kept from the file as it stands, so only a
    // file read whole (or none yet) is rewritten; the new text is renamed
    // over the old, so a crash part-way leaves the old one.
    std::string current;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec) {
        std::vector<uint8_t> bytes;
        if (!platform::os::ReadWholeFile(path, bytes, kMaxFileBytes)) {
            klog::Warning("CharacterCache", "Update", "Could not read %s; it is left as it is",
                          path.c_str());
            return false;
        }
        current.assign(bytes.begin(), bytes.end());
    }
    const std::string rewritten = Rewrite(current, worldDisplayName, worldName, rows, playedId);
    if (!platform::os::ReplaceWholeFile(path, rewritten.data(), rewritten.size())) {
        klog::Warning("CharacterCache", "Update", "Could not write %s", path.c_str());
        return false;
    }
    return true;
}
