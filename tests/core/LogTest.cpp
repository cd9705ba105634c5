/*
 * Follows log lines from the formatting call to the device that receives them, and checks the
 * manager that creates, names and replaces those devices. Devices are made from a numeric type and
 * a property list, and the manager reports its own errors as log lines on the default device, so
 * several tests first make a recorder the default. Fixture tests each start with a fresh manager.
 * The last two tests use no manager and check lines logged from destructors while a thread or the
 * process is ending.
 */
#include "core/diagnostics/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/GameClock.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "core/diagnostics/LogDevices.h"
#include "core/diagnostics/MemoryLogDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/File.h"
#include "platform/os/MessageBox.h"
#include "support/TempFolder.h"

namespace log_test_detail {

// Records every message it is given.
class RecordingLogDevice : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        // The fields are joined into one string so that a single comparison covers level,
        // category, source and text. levelName is used, so a level without a name appears as its
        // number.
        lines.push_back(message.levelName + "|" + message.category + "|" + message.source + "|" +
                        message.text);
    }
    std::vector<std::string> lines;
};

class RecordingFactory : public LogDeviceFactory {
public:
    std::unique_ptr<LogDevice> Create(const LogDeviceProperties&) override {
        return std::make_unique<RecordingLogDevice>();
    }
};

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        // Drops any manager left from before, so that no device, default or factory carries over
        // into this test.
        LogDeviceManager::Destroy();
        manager = LogDeviceManager::Get();
        manager->RegisterFactory(9001, std::make_unique<RecordingFactory>());
    }
    void TearDown() override { LogDeviceManager::Destroy(); }

    RecordingLogDevice* MakeRecorder(const std::string& name) {
        EXPECT_TRUE(manager->CreateLogDevice(name, 9001, {}));
        // The cast holds because type 9001 was registered in SetUp with a factory that makes just
        // this class. The pointer is good until the device is replaced under its name or TearDown
        // destroys the manager.
        return static_cast<RecordingLogDevice*>(manager->FindLogDevice(name));
    }

    LogDeviceManager* manager = nullptr;
};

}  // namespace log_test_detail

using log_test_detail::LogTest;
using log_test_detail::RecordingLogDevice;

TEST_F(LogTest, ThresholdFiltersByLevelAndNamesLevels) {
    RecordingLogDevice* device = MakeRecorder("rec");
    device->threshold = LogLevel::Error;
    device->Log(LogLevel::Info, "C", "S", "dropped %d", 1);
    device->Log(LogLevel::Error, "C", "S", "kept %d", 2);
    device->threshold = LogLevel::Debug;
    // A level without a name is still compared by number: 12345 passes the Debug threshold and is
    // written as "12345".
    device->Log(12345, "C", "S", "odd");
    const std::pair<int32_t, const char*> levels[] = {
        {LogLevel::Debug, "Debug"},       {LogLevel::Info, "Info"},   {LogLevel::Error, "Error"},
        {LogLevel::Security, "Security"}, {LogLevel::Fatal, "Fatal"}, {-7, "-7"},
        {LogLevel::Warning, "Warning"}};
    for (const auto& [level, name] : levels) {
        EXPECT_EQ(GetLogLevelName(level), name);
    }
    // 9999 is under the Debug threshold, so the recorder keeps its two lines.
    device->Log(9999, "C", "S", "below Debug");
    ASSERT_EQ(device->lines.size(), 2u);
    EXPECT_EQ(device->lines[0], "Error|C|S|kept 2");
    EXPECT_EQ(device->lines[1], "12345|C|S|odd");
}

TEST_F(LogTest, LongTextIsCutAt65536Characters) {
    RecordingLogDevice* device = MakeRecorder("rec");
    const std::string longText(70000, 'y');
    device->Log(LogLevel::Info, "C", "S", "%s", longText.c_str());
    ASSERT_EQ(device->lines.size(), 1u);
    // The limit applies to the formatted text alone. The recorder adds its 9-character prefix
    // afterwards, giving 9 + 65536 = 65545.
    EXPECT_EQ(device->lines[0].size(), std::string("Info|C|S|").size() + 65536);
}

TEST_F(LogTest, KlogCallsWriteOnTheDefaultDeviceByLevel) {
    RecordingLogDevice* device = MakeRecorder("rec");
    ASSERT_TRUE(manager->SetDefaultDevice("rec"));
    device->threshold = LogLevel::Info;
    klog::Debug("C", "S", "dropped %d", 0);
    klog::Info("C", "S", "info %d", 1);
    klog::Error("C", "S", "error %s", "two");
    klog::Security("C", "S", "security %u", 3u);
    klog::Fatal("C", "S", "fatal %.1f", 4.0);
    klog::Log(16000, "C", "S", "level %d", 5);
    // Logging straight to the device must give the same line as klog::Error did, so the klog call
    // adds nothing of its own.
    device->Log(LogLevel::Error, "C", "S", "error %s", "two");
    const std::vector<std::string> expected = {"Info|C|S|info 1",         "Error|C|S|error two",
                                               "Security|C|S|security 3", "Fatal|C|S|fatal 4.0",
                                               "16000|C|S|level 5",       "Error|C|S|error two"};
    EXPECT_EQ(device->lines, expected);
}

TEST_F(LogTest, ManagerStartsWithNullDefaultAndReportsUnknownNames) {
    LogDevice* initial = manager->GetDefaultDevice();
    ASSERT_NE(initial, nullptr);
    // The initial default is also registered under a name of its own.
    EXPECT_EQ(manager->FindLogDevice("Default Device"), initial);
    EXPECT_NE(dynamic_cast<NullLogDevice*>(initial), nullptr);

    RecordingLogDevice* device = MakeRecorder("rec");
    EXPECT_TRUE(manager->SetDefaultDevice("rec"));
    // Unlike FindLogDevice, GetLogDevice falls back to the default for an unknown name and logs an
    // error there. The recorder has to be the default by now, or these lines would go to the null
    // device.
    EXPECT_EQ(manager->GetLogDevice(""), device);
    EXPECT_EQ(manager->GetLogDevice("NetToServerLog"), device);
    // A failed change leaves the previous default in place and logs one line, the third after the
    // two failed lookups.
    EXPECT_FALSE(manager->SetDefaultDevice("nope"));
    EXPECT_EQ(manager->GetDefaultDevice(), device);
    ASSERT_EQ(device->lines.size(), 3u);
    EXPECT_EQ(device->lines[0],
              "Error|Logging|LogDeviceManager|Log device with name: '' not found.  Default "
              "device used instead.");
    EXPECT_EQ(device->lines[1],
              "Error|Logging|LogDeviceManager|Log device with name: 'NetToServerLog' not "
              "found.  Default device used instead.");
    EXPECT_EQ(device->lines[2],
              "Error|Logging|LogDeviceManager|Log device with name: 'nope' not found when "
              "trying to set default device.");
}

TEST_F(LogTest, UnknownTypeRegistersANullDevice) {
    RecordingLogDevice* device = MakeRecorder("rec");
    manager->SetDefaultDevice("rec");
    // An unregistered type is no failure for the caller: the name gets a null device, and the one
    // sign of trouble is the error line on the default device.
    EXPECT_TRUE(manager->CreateDevice(4000, "odd", {}));
    EXPECT_NE(dynamic_cast<NullLogDevice*>(manager->FindLogDevice("odd")), nullptr);
    ASSERT_EQ(device->lines.size(), 1u);
    EXPECT_EQ(device->lines[0],
              "Error|Logging|LogDeviceManager|Invalid log device type for device named: 'odd' "
              "was requested.");
}

TEST_F(LogTest, CompositeForwardsByItsOwnThresholdAndBuildsFromNames) {
    RecordingLogDevice* fallback = MakeRecorder("fallback");
    manager->SetDefaultDevice("fallback");
    RecordingLogDevice* a = MakeRecorder("a");
    RecordingLogDevice* b = MakeRecorder("b");
    RecordingLogDevice* c = MakeRecorder("c");
    // The wrappers differ in threshold alone. An Info line passes 10000 and 15000 but not 20000,
    // so it reaches a and b and stops before c.
    const std::pair<const char*, int32_t> wraps[] = {{"wa", 10000}, {"wb", 15000}, {"wc", 20000}};
    const char* targets[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // Type 5000 takes the property names as the names of its members and looks them up while
        // it is being created, so the targets have to exist first.
        ASSERT_TRUE(manager->CreateLogDevice(wraps[i].first, 5000, {{targets[i], ""}}));
        manager->FindLogDevice(wraps[i].first)->threshold = wraps[i].second;
    }
    ASSERT_TRUE(
        manager->CreateLogDevice("all", 5000, {{"wa", ""}, {"wb", ""}, {"wc", ""}, {"zz", ""}}));
    // The unknown member logged the not-found line and became the default.
    ASSERT_EQ(fallback->lines.size(), 1u);
    auto* all = static_cast<CompositeLogDevice*>(manager->FindLogDevice("all"));
    ASSERT_EQ(all->GetMembers().size(), 4u);
    EXPECT_EQ(all->GetMembers()[3], fallback);

    all->Log(LogLevel::Info, "Cat", "Src", "hello");
    EXPECT_EQ(a->lines.size(), 1u);
    EXPECT_EQ(b->lines.size(), 1u);
    EXPECT_EQ(c->lines.size(), 0u);
    // One line is the not-found error from creation, the other is "hello", forwarded because the
    // fallback is the fourth member.
    EXPECT_EQ(fallback->lines.size(), 2u);
    all->threshold = LogLevel::Fatal;
    // Calling Write directly skips Log, yet the line must not arrive: the composite compares its
    // threshold in Write as well. Wrapper "wa" would have let an Error line through, so the stop
    // is in the composite.
    all->Write(LogMessage(LogLevel::Error, "C", "S", "below the composite"));
    EXPECT_EQ(a->lines.size(), 1u);
}

TEST_F(LogTest, ReplacingADeviceRepointsDefaultAndComposites) {
    RecordingLogDevice* old = MakeRecorder("net");
    manager->SetDefaultDevice("net");
    // The composite holds a pointer to the device "net", so replacing "net" has to update that
    // pointer as well as the default.
    ASSERT_TRUE(manager->CreateLogDevice("group", 5000, {{"net", ""}}));
    auto* group = static_cast<CompositeLogDevice*>(manager->FindLogDevice("group"));
    const std::string replaced =
        "Error|Logging|LogDeviceManager|Log device with name: 'net' already existed.  It will "
        "be replaced with the new log device.";
    // The old device hears the line just before it goes.
    old->lines.clear();
    ASSERT_TRUE(manager->CreateLogDevice("net", 9001, {}));
    auto* fresh = static_cast<RecordingLogDevice*>(manager->FindLogDevice("net"));
    // From here on old serves just as an address to compare, because its device has been replaced.
    ASSERT_NE(fresh, old);
    EXPECT_EQ(manager->GetDefaultDevice(), fresh);
    ASSERT_EQ(group->GetMembers().size(), 1u);
    EXPECT_EQ(group->GetMembers()[0], fresh);
    // The new device carries the replacement line too, and just once although it is also the
    // default.
    ASSERT_EQ(fresh->lines.size(), 1u);
    EXPECT_EQ(fresh->lines[0], replaced);
    group->Log(LogLevel::Info, "C", "S", "through the group");
    EXPECT_EQ(fresh->lines.size(), 2u);
}

TEST_F(LogTest, ReplacedDeviceHearsTheLineBeforeItGoes) {
    // A composite around a recorder sees the "already existed" line that the
    // old composite receives.
    RecordingLogDevice* sink = MakeRecorder("sink");
    ASSERT_TRUE(manager->CreateLogDevice("wrap", 5000, {{"sink", ""}}));
    ASSERT_TRUE(manager->CreateLogDevice("wrap", 5000, {{"sink", ""}}));
    // The default is still the null device in this test, so both lines must have come through the
    // composites themselves.
    ASSERT_EQ(sink->lines.size(), 2u);  // once from the old, once from the new
    EXPECT_EQ(sink->lines[0], sink->lines[1]);
    EXPECT_NE(sink->lines[0].find("'wrap' already existed."), std::string::npos);
}

TEST_F(LogTest, CompositeThatReachesItselfDoesNotRecurse) {
    RecordingLogDevice* sink = MakeRecorder("sink");
    ASSERT_TRUE(manager->CreateLogDevice("loop", 5000, {{"sink", ""}}));
    // The new "loop" names the old one, which becomes the new one itself.
    ASSERT_TRUE(manager->CreateLogDevice("loop", 5000, {{"loop", ""}, {"sink", ""}}));
    // Removes the lines that the replacement above produced, so the count below covers the one
    // call.
    sink->lines.clear();
    manager->FindLogDevice("loop")->Log(LogLevel::Info, "C", "S", "once");
    // The composite now holds itself and the sink. The path through itself must add nothing, so
    // the sink sees one line from its direct membership.
    EXPECT_EQ(sink->lines.size(), 1u);
}

TEST_F(LogTest, FileDeviceHoldsPathAndModeAndWritesNothing) {
    TempFolder temp;
    const std::string previous = platform::os::GetCurrentDirectory();
    // A relative file name is resolved against the current directory when the device is created.
    // The directory is therefore changed just around the two creations, and the paths still point
    // into the temporary folder after it is restored.
    ASSERT_EQ(chdir(temp.Path().c_str()), 0);
    ASSERT_TRUE(manager->CreateLogDevice("file", 3000, {}));
    ASSERT_TRUE(manager->CreateLogDevice("named", 3000, {{"filename", "net.log"}, {"mode", "w"}}));
    ASSERT_EQ(chdir(previous.c_str()), 0);
    auto* file = static_cast<FileLogDevice*>(manager->FindLogDevice("file"));
    auto* named = static_cast<FileLogDevice*>(manager->FindLogDevice("named"));
    // The current directory is reported with symbolic links resolved, so the expected path has to
    // be made canonical as well. Without properties the name is temp.log and the mode "a+".
    EXPECT_EQ(file->GetPath(), std::filesystem::canonical(temp.Path()).string() + "/temp.log");
    EXPECT_EQ(named->GetPath(), std::filesystem::canonical(temp.Path()).string() + "/net.log");
    EXPECT_EQ(file->GetMode(), "a+");
    EXPECT_EQ(named->GetMode(), "w");
    EXPECT_FALSE(file->IsOpen());
    // Even a Fatal line leaves the folder empty: the device keeps a path and a mode but creates no
    // file.
    file->Log(LogLevel::Fatal, "C", "S", "nothing");
    EXPECT_TRUE(platform::os::ListDirectory(temp.Path()).empty());
}

TEST_F(LogTest, StdOutDevicePrintsLevelAndTextAndCutsTheDebuggerLine) {
    ASSERT_TRUE(manager->CreateLogDevice("out", 2000, {}));
    std::string debugLine;
    // The sink overwrites debugLine on each call, so it ends up with the last line. It captures a
    // local by reference and must be removed before that local goes out of scope.
    platform::os::SetDebugOutputSink([&](const char* text) { debugLine = text; });
    testing::internal::CaptureStdout();
    const std::string longText(400, 'q');
    manager->FindLogDevice("out")->Log(LogLevel::Error, "Cat", "Src", "%s", longText.c_str());
    manager->FindLogDevice("out")->Log(LogLevel::Info, "Cat", "Src", "short");
    const std::string out = testing::internal::GetCapturedStdout();
    platform::os::SetDebugOutputSink(nullptr);
    // Standard output gets the level and the whole 400-character text, without a source. The
    // debugger line adds the source, and neither shows the category.
    EXPECT_EQ(out, "Error: \t" + longText + "\nInfo: \tshort\n");
    EXPECT_EQ(debugLine, "Info: Src - \tshort\n");
}

TEST_F(LogTest, StdOutDebuggerLineHolds250Characters) {
    ASSERT_TRUE(manager->CreateLogDevice("out", 2000, {}));
    std::string debugLine;
    platform::os::SetDebugOutputSink([&](const char* text) { debugLine = text; });
    testing::internal::CaptureStdout();
    manager->FindLogDevice("out")->Log(LogLevel::Error, "Cat", "Src", "%s",
                                       std::string(400, 'q').c_str());
    testing::internal::GetCapturedStdout();
    platform::os::SetDebugOutputSink(nullptr);
    // The 250 characters include the 14 of the prefix "Error: Src - \t", which leaves 236 for what
    // follows it.
    EXPECT_EQ(debugLine.size(), 250u);
    EXPECT_EQ(debugLine.substr(0, 14), "Error: Src - \t");
}

TEST_F(LogTest, MemoryDeviceBlockLayoutAndLines) {
    ASSERT_TRUE(manager->CreateLogDevice("mem", 8000, {{"storagelength", "0x1000"}}));
    auto* memory = static_cast<MemoryLogDevice*>(manager->FindLogDevice("mem"));
    ASSERT_EQ(memory->GetCapacity(), 4096u);
    // Expected layout for capacity 4096: a zero at 0, the 72-character begin marker at 1 to 72,
    // zeros at 73 and 74, storage from 75 to 4170, a zero at 4171, the end marker from 4172 to
    // 4243, and two closing zeros.
    const char* block = memory->GetBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(std::string(block + 1, 72), MemoryLogDevice::kBeginMarker);
    EXPECT_EQ(std::string(block + 73, 2), std::string(2, '\0'));
    EXPECT_EQ(block[75 + 4096], 0);
    EXPECT_EQ(std::string(block + 76 + 4096, 72), MemoryLogDevice::kEndMarker);
    EXPECT_EQ(std::string(block + 148 + 4096, 2), std::string(2, '\0'));

    // Known wall-clock second: the stamp is that second's local time.
    GameClock::ReplaceInstance(std::make_unique<GameClock>(
        GameClockCounter{[] { return uint64_t{0}; }, 1000}, 1700000000, false));
    std::tm local{};
    ASSERT_TRUE(platform::os::GetLocalTime(1700000000, local));
    char stamp[32];
    // Built from the same local-time call that the test trusts, so the expected stamp fits
    // whatever time zone the machine is set to.
    std::strftime(stamp, sizeof(stamp), "%H:%M:%S", &local);

    memory->Log(LogLevel::Error, "Logging", "LogDeviceManager", "T");
    const std::string first = std::string("Error, ") + stamp + ", Logging, LogDeviceManager, T\n";
    EXPECT_EQ(std::string(memory->GetStorage(), first.size() + 1), first + '\0');
    // The cursor stops after the terminating zero, not on it, so each line in the storage stays a
    // separate C string and the next one doesn't run into it.
    EXPECT_EQ(memory->GetCursorOffset(), first.size() + 1);

    memory->showTime = false;
    memory->Log(LogLevel::Info, "A", "B", "plain");
    // With showTime off the stamp disappears together with its comma, leaving no empty field.
    const std::string second = "Info, A, B, plain\n";
    EXPECT_EQ(std::string(memory->GetStorage() + first.size() + 1, second.size() + 1),
              second + '\0');

    memory->showTime = true;
    memory->showDate = true;
    GameClock::Get()->wallSeconds = 1700000001;  // a new second: new stamp
    // The comma operator fills local for the new second first and then yields its address, so
    // strftime reads the updated time.
    std::strftime(stamp, sizeof(stamp), "%m/%d/%Y %H:%M:%S",
                  (platform::os::GetLocalTime(1700000001, local), &local));
    memory->SetCursorOffset(0);
    memory->Log(LogLevel::Info, "A", "B", "dated");
    EXPECT_EQ(std::string(memory->GetStorage()), std::string("Info, ") + stamp + ", A, B, dated\n");
    // Removes the fixed clock so that later tests don't run on it.
    GameClock::DestroyInstance();
}

TEST_F(LogTest, MemoryDeviceWrapsWhenRoomIsShort) {
    ASSERT_TRUE(manager->CreateLogDevice("mem", 8000, {{"storagelength", "4096"}}));
    auto* memory = static_cast<MemoryLogDevice*>(manager->FindLogDevice("mem"));
    memory->showTime = false;
    // A line starts at the cursor if at least 500 bytes remain, whatever its own length. Both
    // sides of that limit are tried with a short line that would have fitted either way.
    memory->SetCursorOffset(4096 - 500);  // exactly 500 left: the line goes there
    memory->Log(LogLevel::Info, "A", "B", "x");
    EXPECT_EQ(std::string(memory->GetStorage() + 4096 - 500), "Info, A, B, x\n");
    memory->SetCursorOffset(4096 - 499);  // 499 left: start over
    memory->Log(LogLevel::Info, "A", "B", "y");
    EXPECT_EQ(std::string(memory->GetStorage()), "Info, A, B, y\n");
    // "Info, A, B, y\n" is 14 characters, and its terminating zero makes 15.
    EXPECT_EQ(memory->GetCursorOffset(), 15u);

    // A line longer than the room left is cut, the cursor goes back to the
    // start and the end marker is untouched.
    memory->SetCursorOffset(3000);
    // At 3000 there are 1096 bytes left, enough to start here but too few for 2000 characters plus
    // the prefix.
    memory->Log(LogLevel::Info, "A", "B", "%s", std::string(2000, 'z').c_str());
    EXPECT_EQ(memory->GetCursorOffset(), 0u);
    EXPECT_EQ(std::string(memory->GetBlock() + 76 + 4096, 72), MemoryLogDevice::kEndMarker);
}

TEST_F(LogTest, MemoryDeviceCapacityParsing) {
    // The number is read as strtoul does with base 0: "0x" means hexadecimal, a leading 0 means
    // octal (so "010" is 8), reading stops at the first character that doesn't fit, and text
    // without digits gives 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"0x1000", 4096}, {"0X20", 32}, {"010", 8}, {"600abc", 600}, {"junk", 0}};
    int index = 0;
    for (const auto& [text, capacity] : cases) {
        // Each case gets its own name, since reusing one would replace the previous device and log
        // about it.
        const std::string name = "mem" + std::to_string(index++);
        ASSERT_TRUE(manager->CreateLogDevice(name, 8000, {{"storagelength", text}}));
        EXPECT_EQ(static_cast<MemoryLogDevice*>(manager->FindLogDevice(name))->GetCapacity(),
                  capacity)
            << text;
    }
    ASSERT_TRUE(manager->CreateLogDevice("default", 8000, {}));
    // Without the property the capacity is 4 * 1024 * 1024 bytes.
    EXPECT_EQ(static_cast<MemoryLogDevice*>(manager->FindLogDevice("default"))->GetCapacity(),
              4194304u);
    // A zero-capacity device takes lines without writing anywhere.
    manager->FindLogDevice("mem4")->Log(LogLevel::Fatal, "A", "B", "into nothing");
}

namespace log_test_detail {

// Prints every line it is given on stderr, where a death test reads it.
class StderrLogDevice : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        std::fprintf(stderr, "%s\n", message.text.c_str());
    }
};

// Logs one line from its destructor through the device it is given, or its
// own when none.
class LogsWhenDestroyed {
public:
    explicit LogsWhenDestroyed(LogDevice* device = nullptr)
        : device_(device != nullptr ? device : &own_) {}
    // Members are destroyed after this body has run, so own_ can still take the line.
    ~LogsWhenDestroyed() {
        device_->Log(LogLevel::Info, "LogTest", "Teardown", "said while going, %d", 42);
    }
    // Lets a test send its first line through the same device that the destructor will use.
    LogDevice& Device() { return *device_; }

private:
    StderrLogDevice own_;
    LogDevice* device_;
};

}  // namespace log_test_detail

using log_test_detail::LogsWhenDestroyed;

// A thread's objects go in reverse order of their making: one made before
// the thread's first line outlives the line buffer, and its last line is
// still written whole.
TEST(LogTeardown, AThreadObjectMadeBeforeTheFirstLineLogsAfterTheBufferWent) {
    RecordingLogDevice recorder;
    std::thread worker([&recorder] {
        // The constructor logs nothing, so the thread's line buffer first comes into being with
        // the next statement. Being newer than watcher, it is destroyed earlier, and the
        // destructor of watcher then has to log without it.
        thread_local LogsWhenDestroyed watcher(&recorder);
        watcher.Device().Log(LogLevel::Info, "LogTest", "Worker", "first line");
    });
    // join returns after the thread's thread_local objects are destroyed, so the teardown line is
    // already recorded and the lines can be read without a lock.
    worker.join();
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[0], "Info|LogTest|Worker|first line");
    EXPECT_EQ(recorder.lines[1], "Info|LogTest|Teardown|said while going, 42");
    // The thread that keeps its buffer still formats into it.
    recorder.Log(LogLevel::Warning, "LogTest", "Main", "%s", "after");
    EXPECT_EQ(recorder.lines.back(), "Warning|LogTest|Main|after");
}

// At exit the main thread's objects go before those with static storage,
// whose destructors may log.
TEST(LogTeardownDeathTest, AStaticObjectLogsAtExitAfterTheThreadBufferWent) {
    // The statement runs in a child process, whose standard error is matched against the pattern.
    // That is why atExit logs through its own stderr device and not through a recorder, whose
    // contents the parent couldn't see.
    EXPECT_EXIT(
        {
            static LogsWhenDestroyed atExit;
            atExit.Device().Log(LogLevel::Info, "LogTest", "Child", "%s", "first line");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "first line\nsaid while going, 42\n");
}
