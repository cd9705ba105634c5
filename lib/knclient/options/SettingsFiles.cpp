/*
 * Reads and writes a configuration's options file and looks after the names those files go by.
 * Saving turns the option table into "setoption" lines; loading runs the file as a batch through
 * the global command parser, which hands each line back to HandleCommand. The configuration name
 * decides which file both use, so it has to be set before either is called. mLoadedWhole links the
 * two: a load that could not read its file blocks later saves from replacing it. The name of the
 * last server and of the configuration in use are kept apart from this, in machine.ini.
 */
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/diagnostics/Log.h"
#include "core/files/DataBaseManager.h"
#include "core/files/IniFile.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/QuotedLine.h"
#include "knclient/options/OptionValueText.h"
#include "knclient/options/OptionsHost.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/KorvaneUI.h"
#include "platform/os/File.h"
#include "ui/UIUtils.h"

namespace {

// The length is checked first because a string_view need not end in a null, and the comparison
// must not run past the shorter text.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// One unit per byte with no decoding, which is enough for colour values written in ASCII.
std::u16string Widen(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// Names a number line whose value the option could not take as written,
// with the value it stored instead.
void WarnOfFloat(const std::string& file, const ArgList& args, std::string_view text, float number,
                 bool clamped, float low, float high, float stored) {
    const bool finite = optiontext::IsFiniteFloat(text);
    // Range counts only for a finite number of a clamped option, and the limits themselves are
    // allowed: with 0 to 1, a text of 1 passes and 1.5 is reported.
    const bool outside = finite && clamped && (number < low || number > high);
    if (!finite || outside) {
        klog::Warning("Settings", "HandleCommand", "%s: %s: %s; %s is used", file.c_str(),
                      QuotedLine(args).c_str(),
                      outside ? "the value is out of range" : "the value is no number",
                      optiontext::FormatFloat(stored).c_str());
    }
}

}  // namespace

std::string Settings::QuoteValue(const std::string& value) {
    // Inside quotes the tokenizer takes every character but the quote as it
    // stands, so a quote closes the text, comes escaped, and reopens it.
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '"') {
            // Adds four characters, so a"b becomes a"\""b before the caller puts its own quotes
            // around the whole.
            out += "\"\\\"\"";
        } else {
            out += c;
        }
    }
    return out;
}

// Takes one option line, from a file or typed at the console. Names starting with "joystick" and
// the listed colours are dealt with first, and the rest is looked up in the option table. A number
// that is malformed or out of range does not fail the line: something is stored, a warning names
// it, and the answer is still true.
bool Settings::HandleCommand(int /*id*/, const ArgList& args) {
    // The conditional yields a temporary string, which the reference keeps alive to the end of the
    // function.
    const std::string& file = mCurrentFile.empty() ? std::string("the console") : mCurrentFile;
    // The command itself, the option's name and its value; a value with spaces therefore has to be
    // quoted.
    if (args.size() != 3) {
        // The line is an argument here, never a format.
        klog::Error("Settings", "HandleCommand", "Ignored a line of %s: %s", file.c_str(),
                    QuotedLine(args).c_str());
        return false;
    }
    const std::string& name = args[1];
    const std::string& text = args[2];
    // Any text but "true", in either case, counts as false, "1" and "yes" included, and no warning
    // is given.
    const bool flag = ::strcasecmp(text.c_str(), "true") == 0;
    // The text is read in each form up front; the kind of the option decides which result is used.
    const float number = optiontext::ReadFloat(text);
    const int32_t integer = optiontext::ReadInt(text);
    // Such a name never reaches the option table, whether or not the joystick code knows it.
    if (StartsWithNoCase(name, "joystick")) {
        JoystickTuning tuning;
        if (!HandleJoystickLine(name, text, flag, number, tuning)) {
            klog::Error("Settings", "HandleCommand", "Ignored a line of %s: %s", file.c_str(),
                        QuotedLine(args).c_str());
            return false;
        }
        // Other joystick lines leave no range or stored value to compare with.
        if (tuning.tuned) {
            WarnOfFloat(file, args, text, number, true, tuning.low, tuning.high, tuning.stored);
        }
        return true;
    }
    if (StartsWithNoCase(name, "color ")) {
        for (const ColorOptionRow& row : kColorOptionRows) {
            if (::strcasecmp(row.name, name.c_str()) == 0) {
                UIColor color;
                if (UIUtils::ParseColor(Widen(text), color)) {
                    // Colours are handed to the host, and CollectOptions reads them back from
                    // there, not from mCurrent.
                    mHost.SetColor(row.slot, optiontext::ArgbFromColor(color));
                } else {
                    klog::Error("Settings", "HandleCommand", "Ignored a colour of %s: %s",
                                file.c_str(), QuotedLine(args).c_str());
                }
                // A known colour with an unreadable text ends here too: it is logged, the slot
                // keeps its colour and the line counts as handled. An unknown colour name goes on
                // to the table lookup instead.
                return true;
            }
        }
    }
    const OptionRow* row = FindOptionRow(name);
    if (row == nullptr) {
        klog::Error("Settings", "HandleCommand", "Ignored a line of %s: %s", file.c_str(),
                    QuotedLine(args).c_str());
        return false;
    }
    switch (row->kind) {
        case OptionKind::kBool:
            ApplyBool(*row, flag);
            break;
        case OptionKind::kInt: {
            // Applied before the check, so that the warning can show the value actually stored.
            // For a clamped option of 0 to 100, a line with 150 is reported as out of range along
            // with what replaced it.
            ApplyInt(*row, integer);
            const bool outside = row->clamped && (integer < row->low || integer > row->high);
            if (!optiontext::IsWholeInt(text) || outside) {
                klog::Warning(
                    "Settings", "HandleCommand", "%s: %s: %s; %d is used", file.c_str(),
                    QuotedLine(args).c_str(),
                    outside ? "the value is out of range" : "the value is no whole number",
                    mCurrent.*(row->intField));
            }
            break;
        }
        case OptionKind::kFloat:
            ApplyFloat(*row, number);
            WarnOfFloat(file, args, text, number, row->clamped, row->low, row->high,
                        mCurrent.*(row->floatField));
            break;
        case OptionKind::kText:
            // The one kind whose value can be refused; the refusal is passed on to the parser.
            return ApplyText(*row, text);
        // The block rows only mark a place in the saved order and cannot be set by name.
        default:
            return false;
    }
    return true;
}

// The order of the option table is the order of the file. Most rows give one line, while the
// joystick and colour rows each expand into a block at their place.
void Settings::CollectOptions(OptionList& out) const {
    size_t count = 0;
    const OptionRow* rows = GetOptionRows(count);
    for (size_t i = 0; i < count; ++i) {
        const OptionRow& row = rows[i];
        switch (row.kind) {
            case OptionKind::kBool: {
                const bool on = mCurrent.bits.test(static_cast<size_t>(row.bit));
                // Some switches are written only when on. With no line in the file, loading leaves
                // such a switch at the value it had before.
                if (!row.onlyWhenTrue || on) {
                    out.emplace_back(row.name, on ? "true" : "false");
                }
                break;
            }
            case OptionKind::kInt:
                out.emplace_back(row.name, std::to_string(mCurrent.*(row.intField)));
                break;
            case OptionKind::kFloat: {
                float value = mCurrent.*(row.floatField);
                // Saved as callers see it: a negative level is written as 0.
                if (row.effect == OptionEffect::kNiceLevel) {
                    value = GetNiceLevel();
                }
                out.emplace_back(row.name, optiontext::FormatFloat(value));
                break;
            }
            case OptionKind::kText:
                out.emplace_back(row.name, mCurrent.*(row.textField));
                break;
            case OptionKind::kJoystickBlock:
                CollectJoystickOptions(out);
                break;
            case OptionKind::kColorBlock:
                for (const ColorOptionRow& color : kColorOptionRows) {
                    out.emplace_back(color.name,
                                     optiontext::FormatColor(mHost.GetColor(color.slot)));
                }
                break;
        }
    }
}

bool Settings::SaveOptions() {
    const std::string path = mHost.GetWorkingFolder() + "/" + GetOptionsFileName();
    // Options that were not read whole at the last load would be written
    // over the user's file as defaults.  The video settings still go to the
    // engine front, as after a file that cannot be opened.
    if (!mLoadedWhole) {
        klog::Error("Settings", "SaveOptions",
                    "The options %s could not be read when they were loaded; they are not "
                    "written over",
                    path.c_str());
        // The engine front gets the video settings on each way out of this function, whether or
        // not a file was written.
        ApplyVideoSettings();
        return false;
    }
    OptionList options;
    CollectOptions(options);
    std::string text;
    for (const auto& [name, value] : options) {
        // Names such as "voice device" contain a space, so both parts are quoted to give
        // HandleCommand its three arguments. Only the value is escaped.
        text += "setoption \"" + name + "\" \"" + QuoteValue(value) + "\"\r\n";
    }
    // A new file renamed over the old one: a failed write leaves it whole.
    const bool ok = platform::os::ReplaceWholeFile(path, text.data(), text.size());
    if (!ok) {
        klog::Error("Settings", "SaveOptions", "Unable to write the options %s: %s", path.c_str(),
                    std::strerror(errno));
    }
    ApplyVideoSettings();
    return ok;
}

// Always answers true, even for a missing file; how the read went is kept in mLoadedWhole, for
// SaveOptions to consult. Values the file does not mention stay as they were.
bool Settings::LoadOptions() {
    const std::string fileName = GetOptionsFileName();
    const std::string folder = mHost.GetWorkingFolder();
    const std::string path = folder + "/" + fileName;
    DataBaseManager& database = DataBaseManager::GetInstance();
    std::error_code ec;
    const bool present = std::filesystem::is_regular_file(path, ec);
    if (present) {
        // The batch below is given the bare file name, so the database is told here which folder
        // and path it belongs to.
        database.AddLooseFile(InternName(fileName.c_str()), InternName(folder.c_str()),
                              InternName(path.c_str()));
    }
    const auto bytes = present ? std::filesystem::file_size(path, ec) : 0;
    // A file with something in it that the batch could not read is not
    // loaded whole (an absent or empty one is: there was nothing to read).
    mLoadedWhole = !present || (!ec && bytes == 0);
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        // The switch belongs to the shared database, so its earlier value is put back after the
        // batch.
        const bool wasLoose = database.allowLooseReads;
        database.allowLooseReads = true;
        // Lets HandleCommand name the file in its messages. It is cleared afterwards, or lines
        // typed later would be blamed on the file.
        mCurrentFile = fileName;
        {
            // Only "setoption" runs: an options file can set options and
            // nothing else.
            CommandParser::OwnerRestriction only(*parser, this);
            ArgList tokens;
            tokens.Add("batch");
            tokens.Add(fileName);
            // The call stands on the left of the "or" so that it runs even when the flag is
            // already true. A failed batch then leaves an absent or empty file counted as whole.
            mLoadedWhole = parser->ExecuteFile(tokens) || mLoadedWhole;
        }
        mCurrentFile.clear();
        database.allowLooseReads = wasLoose;
    }
    // Comes after the batch, so mCurrent takes its video values from the engine front last.
    ReadVideoSettings();
    mFlags |= kLive;
    return true;
}

// The name is stored only once it has been accepted. True says that it is in use, not that
// machine.ini could be written.
bool Settings::SetConfigurationName(const std::string& name) {
    if (!UseConfigurationName(name)) {
        return false;
    }
    IniFile machine(mHost.GetMachineIniPath());
    (void)machine.WriteString("user", "configuration", name.c_str());
    return true;
}

// Checks the name before touching anything, then moves the options, the key map and the window
// layout to it together. No options are read here; LoadOptions does that.
bool Settings::UseConfigurationName(const std::string& name) {
    if (!IsValidConfigurationName(name)) {
        klog::Error("Settings", "SetConfigurationName", "Refused the configuration name %s",
                    name.c_str());
        return false;
    }
    mConfiguration = name;
    (void)KeyMapManager::GetInstance().SetUserName(name);
    // The windows' layout file is the user's too, in the folder the UI module
    // keeps it in (the UI may have been pointed elsewhere before the settings
    // first loaded; resetting it to the working folder lost the windows'
    // writes); the old file stays.
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        // A layout path without a folder part gives an empty string, which becomes "." below.
        const std::string folder =
            std::filesystem::path(ui->GetLayoutPath()).parent_path().string();
        (void)ui->SetLayoutConfiguration(folder.empty() ? "." : folder, name);
    }
    return true;
}

std::vector<std::string> Settings::ListConfigurations() const {
    static constexpr std::string_view kSuffix = "_options.lst";
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(mHost.GetWorkingFolder(), ec)) {
        const std::string file = entry.path().filename().string();
        // A length equal to the suffix is turned away as well, since a file called just
        // "_options.lst" has no name in front.
        if (file.size() <= kSuffix.size() ||
            file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
            continue;
        }
        const std::string name = file.substr(0, file.size() - kSuffix.size());
        if (name != "default" && IsValidConfigurationName(name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Settings::ListSavedNames() const {
    static constexpr std::string_view kSuffix = "_options.lst";
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(mHost.GetWorkingFolder(), ec)) {
        const std::string file = entry.path().filename().string();
        // The first match may lie anywhere in the file name: "bob_options.lst" and
        // "bob_options.lst.bak" both give "bob", which is why duplicates are dropped below.
        const size_t at = file.find(kSuffix);
        if (at == std::string::npos || at == 0) {
            continue;
        }
        std::string name = file.substr(0, at);
        // Used only to leave out "default" in any case; the name offered keeps its own spelling.
        // ListConfigurations compares exactly and leaves out only the lower-case form.
        std::string lower = name;
        for (char& c : lower) {
            // The cast matters because tolower is undefined for negative values, which a plain
            // char can hold.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A name the load would refuse as a file name or a batch line is no
        // row to offer.
        if (lower != "default" && IsValidConfigurationName(name) &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The name is checked before it becomes part of a path. Deleting the configuration in use does not
// change mConfiguration, so a later save can create the file again.
bool Settings::DeleteConfiguration(const std::string& name) const {
    if (!IsValidConfigurationName(name) || name == "default") {
        klog::Error("Settings", "DeleteConfiguration", "Refused the configuration name %s",
                    name.c_str());
        return false;
    }
    const std::string path = mHost.GetWorkingFolder() + "/" + name + "_options.lst";
    if (::unlink(path.c_str()) != 0) {
        klog::Error("Settings", "DeleteConfiguration", "Unable to delete %s: %s", path.c_str(),
                    std::strerror(errno));
        return false;
    }
    return true;
}

// Read from the file at each call, with no copy kept; an absent entry gives an empty string.
std::string Settings::GetLastServer() const {
    const IniFile machine(mHost.GetMachineIniPath());
    return machine.ReadString("user", "lastserver", "");
}

// Kept in machine.ini beside the configuration name, so it does not change with the configuration.
// A failed write is not reported.
void Settings::SetLastServer(const std::string& name) {
    IniFile machine(mHost.GetMachineIniPath());
    (void)machine.WriteString("user", "lastserver", name.c_str());
}
