/*
 * Records what the client sessions report and gives tests control over waiting and time. The
 * recording receivers turn most callbacks into short strings, kept in order of arrival, so a test
 * can compare a whole sequence at once. RecordingLogs and ManualClock work on global instances:
 * each installs its own in the constructor and destroys the global one in the destructor, so only
 * one of each should be alive at a time. PumpUntil ties these together by stepping the sessions
 * until the recorded state meets a condition.
 */
#pragma once
// Shared pieces of the session tests: recording receivers and log devices,
// and a pump that runs the client sessions against the loopback test peer.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameClock.h"
#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/session/LoginComm.h"
#include "knclient/session/SessionReceivers.h"

namespace sessiontest {

// Keeps every line written to it.
class RecordingLogDevice : public LogDevice {
public:
    struct Line {
        int32_t level;
        std::string category;
        std::string source;
        std::string text;
    };
    void Write(const LogMessage& message) override {
        // Each line owns its strings, so it can be read after the message itself is gone.
        lines.push_back({message.level, message.category, message.source, message.text});
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const Line& line : lines) {
            // Counts exact matches of the whole text, unlike AnyContains, which accepts a part and
            // looks in the category as well.
            n += line.text == text ? 1 : 0;
        }
        return n;
    }
    bool AnyContains(const std::string& part) const {
        for (const Line& line : lines) {
            if (line.text.find(part) != std::string::npos ||
                line.category.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    std::vector<Line> lines;
};

// Installs recording devices as "NetToClientLog", "NetToServerLog" and the
// default device for the life of the object.
class RecordingLogs {
public:
    static constexpr int32_t kType = 9200;
    RecordingLogs() {
        LogDeviceManager* manager = LogDeviceManager::Get();
        // The factory has to be registered before the three devices are created, because they are
        // made through it by this type number.
        manager->RegisterFactory(kType, std::make_unique<Factory>());
        manager->CreateLogDevice("NetToClientLog", kType, {});
        manager->CreateLogDevice("NetToServerLog", kType, {});
        manager->CreateLogDevice("SessionTestDefault", kType, {});
        // The downcasts hold because the factory under kType makes nothing but RecordingLogDevice.
        // The manager keeps the devices; these pointers are only borrowed.
        toClient = static_cast<RecordingLogDevice*>(manager->GetLogDevice("NetToClientLog"));
        toServer = static_cast<RecordingLogDevice*>(manager->GetLogDevice("NetToServerLog"));
        // Read before the default is replaced, or it would point at the recording device.
        previousDefault = manager->GetDefaultDevice();
        manager->SetDefaultDevice("SessionTestDefault");
        errors = static_cast<RecordingLogDevice*>(manager->GetDefaultDevice());
    }
    // Takes down the whole manager and not just these three devices, so the device pointers must
    // not be used afterwards.
    ~RecordingLogs() { LogDeviceManager::Destroy(); }
    // The texts of the upstream traffic lines, one per message handed to the
    // send path.
    std::vector<std::string> UpstreamTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : toServer->lines) {
            // Both conditions must hold: a line of this category without a parenthesis in its text
            // is left out.
            if (line.category == "Upstream Message" && line.text.find('(') != std::string::npos) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    RecordingLogDevice* toClient = nullptr;
    RecordingLogDevice* toServer = nullptr;
    RecordingLogDevice* errors = nullptr;
    LogDevice* previousDefault = nullptr;

private:
    struct Factory : LogDeviceFactory {
        std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
            return std::make_unique<RecordingLogDevice>();
        }
    };
};

struct RecordingGame : KorvaneGameInterface {
    void OnWorldConnectionOpened() override { events.push_back("world opened"); }
    void ShowTransferFailed(const char* key) override {
        events.push_back(std::string("transfer failed ") + key);
    }
    void OnWorldDisconnected(bool expected, const std::string* text1, const std::string*,
                             const std::string*) override {
        // Only the first text is recorded, and a null one adds nothing: false with the text "bye"
        // gives "world disconnected unexpected bye".
        events.push_back(std::string("world disconnected ") +
                         (expected ? "expected" : "unexpected") +
                         (text1 != nullptr ? " " + *text1 : std::string()));
    }
    void OnBeginZoning() override { events.push_back("begin zoning"); }
    void RequestLoadMap(const LoadMapMessage&) override {
        // Recorded before the hook runs, so whatever the hook sets off lands after "load map" in
        // the list.
        events.push_back("load map");
        if (onLoadMap) {
            onLoadMap();
        }
    }
    void OnActionResultMsg(bool success) override {
        events.push_back(success ? "action ok" : "action failed");
    }
    void OnLoginConnectionOpened() override { events.push_back("login opened"); }
    void OnLoginSucceeded(bool) override { events.push_back("login succeeded"); }
    void OnLoginFailed() override { events.push_back("login failed"); }
    void OnLoginAttempt(int attempt) override {
        events.push_back("login attempt " + std::to_string(attempt));
    }
    void OnLoginConnectionClosed(bool byThisSide) override {
        events.push_back(std::string("login closed ") + (byThisSide ? "here" : "remote"));
    }
    bool Has(const std::string& event) const {
        for (const auto& e : events) {
            if (e == event) {
                return true;
            }
        }
        return false;
    }
    std::function<void()> onLoadMap;
    std::vector<std::string> events;
};

struct RecordingUI : KorvaneUIInterface {
    void OnCharacterNoRecord() override { events.push_back("no character"); }
    void OnCharacterInfo() override { events.push_back("character info"); }
    void ShowLoginMessage(const char* key) override {
        events.push_back(std::string("login ") + key);
    }
    void ShowMessageDialog(const char* key, const char* command) override {
        events.push_back(std::string("dialog ") + key + " " + command);
    }
    // The character list's entries: "id object zone seconds".
    void OnCharacterListEntry(uint32_t id, uint16_t object, uint32_t zone,
                              uint32_t seconds) override {
        // Kept apart from events, so that character list rows do not disturb comparisons of the
        // event sequence.
        entries.push_back(std::to_string(id) + " " + std::to_string(object) + " " +
                          std::to_string(zone) + " " + std::to_string(seconds));
    }
    std::vector<std::string> events;
    std::vector<std::string> entries;
};

struct RecordingServerSelect : ServerSelectInterface {
    void ClearServerList() override { rows.clear(); }
    void AddServerRow(const ServerListRow& row) override { rows.push_back(row); }
    std::string GetSelectedServerName() override { return selectedName; }
    void SelectServerRow(int index) override { selectedIndex = index; }
    void OnPingResult(int worldIndex, uint32_t ms) override { pings.emplace_back(worldIndex, ms); }
    uint32_t GetUITicks() override { return ticks; }
    std::string Get(size_t row, const std::string& name) const {
        // The first matching key wins. A missing key gives "<absent>", which a test can tell from
        // an empty value, while a row out of range throws from at().
        for (const auto& [key, value] : rows.at(row)) {
            if (key == name) {
                return value;
            }
        }
        return "<absent>";
    }
    std::vector<ServerListRow> rows;
    std::string selectedName;
    // Stays at -2 until SelectServerRow is called, which shows whether any selection was made.
    int selectedIndex = -2;
    uint32_t ticks = 0;
    std::vector<std::pair<int, uint32_t>> pings;
};

// Repeats `step` until `done` holds or `realMs` of real time pass.
inline bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      int realMs = 5000) {
    // The steady clock keeps the limit independent of changes to the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    for (;;) {
        step();
        // Asked once after every step and before the time check, so the step runs at least once
        // and a condition met in the last round still counts. A condition may therefore have
        // effects of its own, such as receiving a datagram.
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace sessiontest

namespace sessiontest {

// A game clock the test moves by hand (milliseconds), installed as the global
// clock for the life of the object.
class ManualClock {
public:
    ManualClock() {
        // The counter captures its own share of the tick value and not this object, so the value
        // lives as long as the clock that reads it.
        auto ticks = mTicks;
        GameClock::ReplaceInstance(std::make_unique<GameClock>(
            GameClockCounter{[ticks] { return *ticks; }, 1000}, 0, false));
        // Brings the new clock's stored time up to the counter before anyone reads it.
        GameClock::Get()->Update();
    }
    ~ManualClock() { GameClock::DestroyInstance(); }
    // Raising the counter is not enough: Now reads a stored value, so the clock is updated after
    // each move.
    void Advance(uint32_t ms) {
        *mTicks += ms;
        GameClock::Get()->Update();
    }
    uint32_t Now() const { return GameClock::Get()->now; }

private:
    // Initialised before the constructor body runs, which copies this pointer into the counter.
    std::shared_ptr<uint64_t> mTicks = std::make_shared<uint64_t>(5000);
};

}  // namespace sessiontest
