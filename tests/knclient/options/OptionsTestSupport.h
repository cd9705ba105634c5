#pragma once
#include <memory>
#include <string>

#include "core/Services.h"
#include "knclient/input/KeyMapTestSupport.h"
#include "knclient/options/RecordingOptionsHost.h"
#include "knclient/options/Settings.h"

// A console, an asset database and a key-map manager over a temp folder (the
// key-map fixture), the recording host installed for the process-wide
// options, and the log recorded.
class OptionsFixture {
public:
    OptionsFixture() : scoped(&host) {
        host.folder = keys.folder.Path();
        host.clientSettings.SetFilePaths(keys.folder.Join("machine.ini"),
                                         keys.folder.Join("client.ini"));
        Settings::DestroyInstance();
    }
    ~OptionsFixture() { Settings::DestroyInstance(); }

    Settings& Make() {
        settings = std::make_unique<Settings>(host);
        return *settings;
    }
    // Writes the lines (each ending CR LF) as a file of the folder.
    void WriteOptions(const std::string& name, const std::string& lines) {
        keys.folder.Write(name, lines);
    }
    std::string Read(const std::string& name) const { return keys.ReadFile(name); }

    RecordedLog log;
    KeyMapFixture keys;
    RecordingOptionsHost host;
    ScopedService<OptionsHost> scoped;
    std::unique_ptr<Settings> settings;
};
