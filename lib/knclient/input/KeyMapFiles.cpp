/*
 * Loads, merges and saves the key-map files, one per set, by running them as console scripts.
 * Initialize points mLoadTarget at a KeyMap, RunScript executes a file through the global
 * CommandParser, and the km_ lines come back through KeyMapCommands::HandleCommand into that
 * target's CommandCallback. Plain loading takes the user's file and falls back on the default one;
 * with mMerging set, MergeDefaults first brings the user's map into line with the defaults and
 * saves it if it changed. These steps share mLoadTarget, so it must point at a live map before a
 * script runs.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/DataBaseManager.h"
#include "core/text/TextConversion.h"
#include "knclient/input/KeyMapCommands.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/input/QuotedLine.h"
#include "platform/os/File.h"

namespace {

// Indexed by set id, in the same order as kSetRows in KeyMapManager.cpp. A user name or "default"
// goes in front: set 3 of user bob is bob_soldier_keymap.lst.
constexpr const char* kSuffixes[kKeyMapSetCount] = {
    "_global_keymap.lst",  "_overhead_keymap.lst",    "_keymap.lst",
    "_soldier_keymap.lst", "_soldier_max_keymap.lst", "_vehicle_keymap.lst",
    "_ground_keymap.lst",  "_air_keymap.lst",         "_bfm_keymap.lst"};

std::u16string Text(const std::string& key) {
    std::u16string text;
    KeyMapHost* host = KeyMapHost::Get();
    if (host != nullptr && host->LookUpString(key, text)) {
        return text;
    }
    return ToWideString(key);
}

// Without a host the argument is simply appended: "@KeymapModified" and "@KeymapGlobal" give
// "@KeymapModified@KeymapGlobal".
std::u16string Format(const std::u16string& format, const std::u16string& argument) {
    KeyMapHost* host = KeyMapHost::Get();
    return host != nullptr ? host->FormatText(format, argument) : format + argument;
}

}  // namespace

KeyMapCommands& KeyMapCommands::Instance() {
    return Services::Require<KeyMapCommands>();
}

void KeyMapCommands::EnsureRegistered() {
    CommandParser* parser = CommandParser::GetGlobal();
    // A parser made since (tests, a restarted console) lacks them.
    if (parser == nullptr || parser->IsRegistered("km_addbinding")) {
        return;
    }
    // The check above looks for this name only, so the four commands must be registered together.
    // The enum value comes back as the id in HandleCommand.
    parser->AddCommand("km_addbinding", KeyMap::kAddBinding, this);
    parser->AddCommand("km_addstickybinding", KeyMap::kAddStickyBinding, this);
    parser->AddCommand("km_removebinding", KeyMap::kRemoveBinding, this);
    parser->AddCommand("km_unbound", KeyMap::kUnbound, this);
}

bool KeyMapCommands::HandleCommand(int id, const ArgList& args) {
    KeyMap* target = KeyMapManager::GetInstance().GetLoadTarget();
    // Without a load target the command is refused with no log line.
    if (target == nullptr) {
        return false;
    }
    if (!target->CommandCallback(id, args)) {
        // The line is an argument here, never a format.
        klog::Error("KeyMap", "RunScript", "Skipped a line of %s: %s", mCurrentFile.c_str(),
                    QuotedLine(args).c_str());
        return false;
    }
    return true;
}

bool KeyMap::RunScript(const std::string& fileName) {
    CommandParser* parser = CommandParser::GetGlobal();
    if (parser == nullptr) {
        return false;
    }
    KeyMapCommands& commands = KeyMapCommands::Instance();
    commands.EnsureRegistered();
    commands.SetCurrentFile(fileName);
    DataBaseManager& database = DataBaseManager::GetInstance();
    // The former value is put back after the run, so a caller that already had loose reads on
    // keeps them.
    const bool wasLoose = database.allowLooseReads;
    database.allowLooseReads = true;
    bool read = false;
    {
        CommandParser::OwnerRestriction only(*parser, &commands,
                                             KeyMapManager::GetInstance().GetOptionsOwner());
        ArgList tokens;
        tokens.Add("batch");
        tokens.Add(fileName);
        read = parser->ExecuteFile(tokens);
    }
    database.allowLooseReads = wasLoose;
    commands.SetCurrentFile({});
    return read;
}

std::string KeyMapManager::GetWorkingFolder() const {
    // Falls back from the folder set here to the database's, then to ".". The result must not be
    // empty, because callers append "/" and a file name, which would then name a path at the root.
    if (!mWorkingFolder.empty()) {
        return mWorkingFolder;
    }
    const std::string& folder = DataBaseManager::GetInstance().GetWorkingDirectory();
    return folder.empty() ? std::string(".") : folder;
}

void KeyMapManager::GetUserFileName(int32_t set, std::string& out) const {
    // An id out of range gets default_keymap.lst, which is also the default file of set 2.
    out = set >= 0 && set < kKeyMapSetCount ? mUserName + kSuffixes[set] : "default_keymap.lst";
}

std::string KeyMapManager::GetDefaultFileName(int32_t set) {
    return set >= 0 && set < kKeyMapSetCount ? std::string("default") + kSuffixes[set]
                                             : "default_keymap.lst";
}

// Tells a file with content from one that is missing or empty: a missing file sets ec and gives
// false. MergeDefaults uses this to decide whether a failed read left something worth keeping.
bool KeyMapManager::UserFileHoldsBytes(const std::string& fileName) const {
    std::error_code ec;
    const auto size = std::filesystem::file_size(GetWorkingFolder() + "/" + fileName, ec);
    return !ec && size > 0;
}

// Makes the file known to the database as a loose file. A file that does not exist is skipped, so
// this is called before a load and again after a save that may have created it.
void KeyMapManager::RegisterUserFile(const std::string& fileName) const {
    const std::string folder = GetWorkingFolder();
    const std::string path = folder + "/" + fileName;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        DataBaseManager::GetInstance().AddLooseFile(
            InternName(fileName.c_str()), InternName(folder.c_str()), InternName(path.c_str()));
    }
}

bool KeyMapManager::InitializeMerging() {
    // Initialize reads this flag to choose merging over plain loading; it is cleared afterwards so
    // that a later Reload loads plainly.
    mMerging = true;
    const bool ok = InitializeAll();
    mMerging = false;
    return ok;
}

bool KeyMapManager::InitializeAll() {
    bool ok = true;
    for (int32_t set : {0, 1, 2, 3, 4, 5, 7, 6, 8}) {
        // Initialize stands on the left of && so that the remaining sets still load after one has
        // failed.
        ok = Initialize(set) && ok;
    }
    return ok;
}

bool KeyMapManager::Reload() {
    return InitializeAll();
}

// Loads one set. A map already in mSets is refilled in place, so pointers to it stay valid on
// success; a new one enters mSets only once it has bindings. If both files leave the map empty,
// the set is dropped and false is returned.
bool KeyMapManager::Initialize(int32_t set) {
    KeyMap* map = GetKeyMap(set);
    std::unique_ptr<KeyMap> created;
    if (map == nullptr) {
        created = std::make_unique<KeyMap>();
        map = created.get();
    }
    mLoadTarget = map;
    std::string userFile;
    GetUserFileName(set, userFile);
    const std::string defaultFile = GetDefaultFileName(set);
    RegisterUserFile(userFile);
    if (mMerging) {
        MergeDefaults(set, defaultFile, userFile, *map);
    } else {
        map->Clear();
        KeyMap::RunScript(userFile);
    }
    bool ok = true;
    // Reached after both plain loading and merging: the default file is the last resort whenever
    // the target is still empty.
    if (map->IsEmpty()) {
        KeyMap::RunScript(defaultFile);
        if (map->IsEmpty()) {
            klog::Error("KeyMapManager", "Initialize", "Could not find %d keymap script", set);
            mSets.erase(set);
            // The erase has destroyed a map that was in mSets, so the pointer must not be used
            // below.
            map = nullptr;
            ok = false;
        }
    }
    mLoadTarget = nullptr;
    if (map != nullptr) {
        map->Enable();
        if (created) {
            mSets[set] = std::move(created);
        }
    }
    return ok;
}

bool KeyMapManager::MergeDefaults(int32_t set, const std::string& defaultFile,
                                  const std::string& userFile, KeyMap& target) {
    // Both files are read into local maps, with mLoadTarget switched before each run. It must
    // point back at the target before returning, since the locals die here and Initialize may
    // still run the default file.
    KeyMap user;
    KeyMap defaults;
    mLoadTarget = &defaults;
    const bool defaultsRead = KeyMap::RunScript(defaultFile);
    mLoadTarget = &user;
    const bool userRead = KeyMap::RunScript(userFile);
    mLoadTarget = &target;

    // A merge against defaults that could not be read would mark every
    // action of the user's map removed and save that over the user's file
    // (a start without the content pack emptied every key map): the user's
    // map stands as it was read, and nothing is written.  The same holds
    // for a user file that is there but could not be read.
    if (!defaultsRead || defaults.IsEmpty()) {
        klog::Warning("KeyMapManager", "MergeDefaults",
                      "The default key map %s could not be read; %s is left as it is",
                      defaultFile.c_str(), userFile.c_str());
        target.CopyFrom(user);
        return false;
    }
    // A missing or empty user file passes this check and is merged as an empty map, so a new user
    // gets the defaults written to a file of their own.
    if (!userRead && UserFileHoldsBytes(userFile)) {
        klog::Warning("KeyMapManager", "MergeDefaults",
                      "The key map %s could not be read; it is left as it is", userFile.c_str());
        target.CopyFrom(defaults);
        return false;
    }

    std::vector<int32_t> added;
    std::vector<int32_t> removed;
    // A true result means there is nothing to add or remove, so the user's file is not rewritten.
    if (defaults.CompareActions(&user, added, removed)) {
        target.CopyFrom(user);
        return false;
    }
    if (mMerging) {
        if (KeyMapHost* host = KeyMapHost::Get()) {
            host->SetEditorChanged();
        }
        std::string displayKey;
        GetSetDisplayName(set, displayKey);
        std::u16string report = Format(Text("@KeymapModified"), Text(displayKey));
        for (int32_t action : added) {
            std::vector<KeyChord> before;
            user.GetChordsForAction(action, before);
            MergeAction(defaults, user, action);
            std::vector<KeyChord> after;
            user.GetChordsForAction(action, after);
            // Whether the action got a key is read from the chord count: 0 before and 1 after
            // reports it as bound, 0 and 0 as unbound because its default chords were taken.
            AppendChangeLine(user, action,
                             after.size() > before.size() ? kChangeBound : kChangeUnbound, report);
        }
        for (int32_t action : removed) {
            user.RemoveAction(action);
            AppendChangeLine(user, action, kChangeRemoved, report);
        }
        std::string narrow;
        ToNarrowString(report, narrow);
        // Cuts the string at its first NUL, so that its size matches its visible text.
        narrow.resize(std::strlen(narrow.c_str()));
        if (KeyMapHost* host = KeyMapHost::Get()) {
            host->QueueHudText(narrow);
        }
        SaveKeyMap(userFile, user);
    }
    target.CopyFrom(user);
    return true;
}

// Gives the user's map the default chords of an action that are still free there; the user's own
// bindings win. With defaults A and B, and A already used for something else, only B is added.
void KeyMapManager::MergeAction(const KeyMap& defaults, KeyMap& user, int32_t action) {
    std::vector<KeyChord> chords;
    defaults.GetChordsForAction(action, chords);
    std::vector<KeyChord> free;
    for (const KeyChord& chord : chords) {
        int32_t taken = -1;
        if (!user.FindActionForChord(chord, taken)) {
            free.push_back(chord);
        }
    }
    // With no free chord the action is recorded as unbound, which SaveKeyMap writes as a
    // km_unbound line, so the file still mentions it.
    if (free.empty()) {
        user.MarkUnbound(action);
        return;
    }
    for (const KeyChord& chord : free) {
        user.AddBinding(action, chord);
    }
}

void KeyMapManager::AppendChangeLine(const KeyMap&, int32_t action, int32_t kind,
                                     std::u16string& report) {
    static constexpr const char* kTemplates[] = {"@AddedBoundAction", "@AddedUnboundAction",
                                                 "@RemovedAction"};
    // The kind indexes kTemplates, so the order of the templates must follow the values of the
    // kChange constants.
    if (kind < 0 || kind > 2) {
        return;
    }
    std::string name;
    KeyMap::GetActionName(action, name);
    report += Format(Text(kTemplates[kind]), Text(name));
}

// Writes the map as a script that RunScript can read back: one km_addbinding line for each listed
// binding, then one km_unbound line for each action without a key.
bool KeyMapManager::SaveKeyMap(const std::string& fileName, const KeyMap& map) const {
    std::string text;
    std::vector<std::pair<std::string, std::string>> bindings;
    map.ListBindings(bindings);
    for (const auto& [chord, action] : bindings) {
        text += "km_addbinding \"" + chord + "\" \"" + action + "\"\r\n";
    }
    std::vector<int32_t> unbound;
    map.GetUnboundActions(unbound);
    for (int32_t action : unbound) {
        // The action indexes the name table directly, so the unbound list may hold only valid
        // action ids.
        text += std::string("km_unbound \"") + kGameActionNames[action] + "\"\r\n";
    }
    const std::string path = GetWorkingFolder() + "/" + fileName;
    if (!platform::os::ReplaceWholeFile(path, text.data(), text.size())) {
        klog::Error("KeyMapManager", "SaveKeyMap", "Unable to write the key map %s", path.c_str());
        return false;
    }
    // A first save creates the file, which must be registered before the database can find it as a
    // loose file.
    RegisterUserFile(fileName);
    return true;
}
