#pragma once
#include <cstdint>
#include <span>
#include <string>

// One INI settings file: "[section]" headings and "key=value" lines.  The
// object is only the path; every operation goes to the file.  Section and
// key names match without regard to letter case.  Values are text; booleans
// are written "true" and "false".
//
// Failures are reported as the result plus errno: EINVAL when the path, the
// section, the key or (for writes) the value is empty, otherwise the system's
// error of the failed file operation.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& GetPath() const { return path_; }

    // Creates the file, the section and the key as needed and replaces an
    // existing value.  A read-only file is made writable first.
    bool WriteString(const char* section, const char* key, const char* value) const;
    bool WriteBool(const char* section, const char* key, bool value) const;
    bool WriteInt(const char* section, const char* key, int32_t value) const;
    // The text of a standard stream with default settings ("0.5", "1e+08").
    bool WriteFloat(const char* section, const char* key, double value) const;
    // Removes every section of that name with its entries; true also when
    // there was none (or no file).
    bool DeleteSection(const char* section) const;

    // The value, or defaultText when the file, section or key is missing.  A
    // null defaultText gives "" with EINVAL.
    std::string ReadString(const char* section, const char* key, const char* defaultText) const;
    // "true", "1", "yes" / "false", "0", "no" in any letter case; anything
    // else gives the default.
    bool ReadBool(const char* section, const char* key, bool defaultValue) const;
    // The number at the start of the text ("12abc" reads 12); the default when
    // there is none.
    int32_t ReadInt(const char* section, const char* key, int32_t defaultValue) const;
    double ReadFloat(const char* section, const char* key, double defaultValue) const;

    // The checked readers take a value only when all of it is what the
    // setting holds: a whole number from low to high, "true"/"false" (or
    // "1"/"0", "yes"/"no"), a finite number from low to high.  A value they
    // cannot take is logged once, naming the file, the line, the entry and
    // the value used instead: the default, or for a number out of range the
    // nearer end of the range.
    int32_t ReadIntInRange(const char* section, const char* key, int32_t defaultValue, int32_t low,
                           int32_t high) const;
    bool ReadBoolChecked(const char* section, const char* key, bool defaultValue) const;
    double ReadFloatInRange(const char* section, const char* key, double defaultValue, double low,
                            double high) const;
    // The index in `names` (lower case) of the entry's word in any letter
    // case, or
    // defaultIndex when there is no entry.  A word none of them is logged
    // like a value the checked readers refuse, and names[defaultIndex] is
    // used.
    int32_t ReadChoice(const char* section, const char* key, std::span<const char* const> names,
                       int32_t defaultIndex) const;
    // The entry's value and its line (from 1); false when there is none.
    bool FindEntry(const char* section, const char* key, std::string& value, int& line) const;

    static std::string FormatInt(int32_t value);
    static std::string FormatFloat(double value);

private:
    bool NamesUsable(const char* section, const char* key) const;

    std::string path_;
};
