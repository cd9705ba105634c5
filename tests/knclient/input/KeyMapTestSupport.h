/*
 * Gives key-map tests a small world to run in: fakes for the host and the player, whose public
 * fields a test sets or reads, a fixture that wires the host and a temp folder to the process-wide
 * managers, and a recorder for log lines. A file written through the fixture lands on disk and is
 * registered with the asset database, so key-map code can load it by name. The fixture does not
 * install a player; a test hands its own to the manager. Both the fixture and the log recorder
 * replace singletons, so two of the same kind must not be alive at once.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/files/DataBaseManager.h"
#include "core/text/CommandParser.h"
#include "core/text/TextConversion.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/KeyMapManager.h"
#include "support/TempFolder.h"

// The UI module's side as the key maps see it: a string table of the given
// texts, "%s" formatting, the queued HUD texts and the editor flag.
class FakeKeyMapHost : public KeyMapHost {
public:
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::string> hudTexts;
    uint32_t flags = 0;
    bool editorChanged = false;

    // The first entry with the key wins if a key was added twice. On a miss the output text is
    // left as it was.
    bool LookUpString(const std::string& key, std::u16string& text) override {
        for (const auto& [k, v] : strings) {
            if (k == key) {
                text = ToWideString(v);
                return true;
            }
        }
        return false;
    }
    // Replaces the first "%s" only: "Hi %s, %s" with "Bo" gives "Hi Bo, %s". A format without a
    // placeholder comes back unchanged and the argument is dropped.
    std::u16string FormatText(const std::u16string& format, const std::u16string& arg) override {
        std::u16string out = format;
        const size_t at = out.find(u"%s");
        if (at != std::u16string::npos) {
            out.replace(at, 2, arg);
        }
        return out;
    }
    void QueueHudText(const std::string& text) override { hudTexts.push_back(text); }
    // One shared bit is enough when the flag argument has several; an argument of 0 is never set.
    bool IsGlobalFlagSet(uint32_t flag) const override { return (flags & flag) != 0; }
    void SetEditorChanged() override { editorChanged = true; }
};

// Returns a reference to its own list, so a test can assign new sets between two lookups without
// setting the player again.
class FakePlayer : public KeyMapPlayer {
public:
    std::vector<int32_t> sets;
    const std::vector<int32_t>& GetActiveKeyMapSets() const override { return sets; }
};

// A console, an asset database over a temp working folder and a fresh
// key-map manager; files are written into the folder.
class KeyMapFixture {
public:
    // The folder and the host are members, so they exist before this body runs. The old manager is
    // destroyed first so that no key maps of an earlier test remain.
    KeyMapFixture() {
        DataBaseManager::CreateInstance(folder.Path());
        KeyMapManager::DestroyInstance();
        KeyMapManager::GetInstance().SetWorkingFolder(folder.Path());
        KeyMapHost::Set(&host);
    }
    // The members die after this body, so the pointer to the host is cleared and both singletons
    // are gone before the host and the folder are destroyed.
    ~KeyMapFixture() {
        KeyMapHost::Set(nullptr);
        KeyMapManager::DestroyInstance();
        DataBaseManager::DestroyInstance();
    }
    KeyMapFixture(const KeyMapFixture&) = delete;
    KeyMapFixture& operator=(const KeyMapFixture&) = delete;

    // Writes a file the asset database can find.
    void WriteFile(const std::string& name, const std::string& text) {
        // The file has to be on disk and also registered; the database gets the bare name, the
        // folder and the full path as interned names.
        const std::string path = folder.Write(name, text);
        DataBaseManager::GetInstance().AddLooseFile(
            InternName(name.c_str()), InternName(folder.Path().c_str()), InternName(path.c_str()));
    }
    // Reads straight from the folder, past the asset database. A file that can't be opened gives
    // "<missing>", which tells it apart from an empty file, which gives "".
    std::string ReadFile(const std::string& name) const {
        std::string text;
        std::FILE* file = std::fopen(folder.Join(name).c_str(), "rb");
        if (file == nullptr) {
            return "<missing>";
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(file);
        return text;
    }

    CommandParser parser;
    TempFolder folder;
    FakeKeyMapHost host;
    KeyMapManager& manager() { return KeyMapManager::GetInstance(); }
};

#include "core/diagnostics/LogDeviceManager.h"

// Makes a recording device the default log device for its lifetime.
class RecordedLog {
public:
    // The order matters: the factory must be known before a device of its type is created, and the
    // device must exist before it is made the default. The cast holds because the factory for this
    // type makes nothing but Device.
    RecordedLog() {
        LogDeviceManager::Destroy();
        LogDeviceManager* manager = LogDeviceManager::Get();
        manager->RegisterFactory(kType, std::make_unique<Factory>());
        manager->CreateLogDevice("recorded", kType, {});
        manager->SetDefaultDevice("recorded");
        device_ = static_cast<Device*>(manager->FindLogDevice("recorded"));
    }
    ~RecordedLog() { LogDeviceManager::Destroy(); }
    RecordedLog(const RecordedLog&) = delete;
    RecordedLog& operator=(const RecordedLog&) = delete;

    // "Class|Method|text" of each Error line.
    std::vector<std::string> Errors() const { return Of("Error|"); }
    // "Class|Method|text" of each Warning line.
    std::vector<std::string> Warnings() const { return Of("Warning|"); }
    void Clear() { device_->lines.clear(); }

private:
    std::vector<std::string> Of(const std::string& level) const {
        std::vector<std::string> out;
        for (const std::string& line : device_->lines) {
            // A search limited to position 0 matches at the start only, so a warning whose text
            // contains "Error|" is not taken for an error.
            if (line.rfind(level, 0) == 0) {
                out.push_back(line.substr(level.size()));
            }
        }
        return out;
    }

    static constexpr int32_t kType = 9702;
    class Device : public LogDevice {
    public:
        void Write(const LogMessage& message) override {
            lines.push_back(message.levelName + "|" + message.category + "|" + message.source +
                            "|" + message.text);
        }
        std::vector<std::string> lines;
    };
    class Factory : public LogDeviceFactory {
    public:
        std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
            return std::make_unique<Device>();
        }
    };
    // Borrowed from the log device manager. If a test destroys that manager itself, this pointer
    // dangles.
    Device* device_;
};
