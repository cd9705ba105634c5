#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The per-account file "characters_<account>.txt" in the working folder: the
// account's characters of every world it has seen, one "world display name,
// character name, empire id, played last (1 or 0), world name" line each.
class CharacterCache {
public:
    static constexpr size_t kMaxLine = 1023;
    static constexpr size_t kMaxAccountName = 32;
    // A file larger than this is no character cache of ours.
    static constexpr uint64_t kMaxFileBytes = 1u << 20;

    // One character of the current world's list.
    struct Row {
        std::string name;
        int32_t empire = 3;
        uint32_t characterId = 0;
    };
    // One line of the file split at its commas.
    struct Line {
        std::vector<std::string> fields;
    };

    // 1 to 32 letters, digits, '_' or '-': an account name that may name
    // the file.
    static bool IsSafeAccountName(const std::string& account);
    // The fields of a line (empty fields skipped); false for a line that is
    // too long or has fewer than five fields.
    static bool ParseLine(const std::string& text, Line& out);
    // A name as it may stand in a field: characters past 8 bits become '?',
    // and so do commas and control characters, which would break the line.
    static std::string FieldText(const std::u16string& text);
    // The same for 8-bit text.
    static std::string CleanField(const std::string& text);

    // Rewrites the file of the account in the folder: the other worlds'
    // lines kept, then the current world's rows; `playedId` (0: none) marks
    // the character played now, else the mark of the file stays.  False for
    // an unsafe account name (the caller logs it), or a file that is there
    // but cannot be read, or cannot be written (both logged; the file is left
    // as it was).  The new text replaces the file through a temporary file.
    static bool Update(const std::string& folder, const std::string& account,
                       const std::string& worldDisplayName, const std::string& worldName,
                       const std::vector<Row>& rows, uint32_t playedId);
    // The file's text after the update (the file's current text in).
    static std::string Rewrite(const std::string& current, const std::string& worldDisplayName,
                               const std::string& worldName, const std::vector<Row>& rows,
                               uint32_t playedId);
};
