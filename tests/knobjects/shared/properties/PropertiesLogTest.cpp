/*
 * Checks what the properties code reports to the log, by putting a capturing device in place of
 * the default one for the length of each test. SetUp registers and selects that device and empties
 * its list, the test then triggers a report, and the captured lines are compared as text. TearDown
 * selects the usual default device again, so that later tests do not write into the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/diagnostics/LogDeviceManager.h"
#include "support/GameObjectsFixture.h"

namespace {

// Keeps every line the default device receives while a test runs.
class CapturingLogDevice : public LogDevice {
public:
    void Write(const LogMessage& message) override {
        Lines().push_back(std::to_string(message.level) + " " + message.category + " " +
                          message.source + " " + message.text);
    }
    // Static because the log manager makes the device through a factory and the tests never hold
    // the instance. The list therefore outlives each test and has to be cleared in SetUp.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
};

class PropertiesLogTest : public PropertiesTestBase {
protected:
    static constexpr int32_t kCaptureType = 91501;

    void SetUp() override {
        LogDeviceManager* logs = LogDeviceManager::Get();
        logs->RegisterFactory(kCaptureType,
                              std::make_unique<NoPropsLogDeviceFactory<CapturingLogDevice>>());
        // The device may still exist from an earlier test, so it is created only when the name is
        // not found.
        if (logs->FindLogDevice("properties-capture") == nullptr) {
            ASSERT_TRUE(logs->CreateLogDevice("properties-capture", kCaptureType, {}));
        }
        ASSERT_TRUE(logs->SetDefaultDevice("properties-capture"));
        // Cleared last, so that anything logged during the set-up does not count as output of the
        // test.
        CapturingLogDevice::Lines().clear();
    }
    void TearDown() override {
        LogDeviceManager* logs = LogDeviceManager::Get();
        if (logs->FindLogDevice(LogDeviceManager::kDefaultDeviceName) != nullptr) {
            logs->SetDefaultDevice(LogDeviceManager::kDefaultDeviceName);
        }
        PropertiesTestBase::TearDown();
    }
};

TEST_P(PropertiesLogTest, VectorParsersReportAListThatIsNotEmpty) {
    std::vector<int32_t> ints{1};
    // The parsers append to what the caller passes in: a vector that already holds 1 ends as 1 2
    // 3. The report warns of this but does not stop the parse. The last argument only names the
    // caller in the message and reads as <unknown> when left out.
    Properties::ParseIntegerVector("2 3", ints, "lib/knobjects/shared/WeaponProperties");
    std::vector<float> floats{1.0f};
    Properties::ParseFloatVector("2", floats);
    const auto& lines = CapturingLogDevice::Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "20000 Properties ParseIntegerVector Vector not empty before parse.  Parsing string "
              "'2 3' from source code file 'lib/knobjects/shared/WeaponProperties'");
    EXPECT_EQ(lines[1],
              "10000 Properties ParseFloatVector Vector not empty before parse.  Parsing string "
              "'2' from source code file '<unknown>'");
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 2, 3}));
}

TEST_P(PropertiesLogTest, MoreTypesThanTheWireCarriesIsAnError) {
    // 2049 entries: the last type number needs a twelfth bit.
    for (int i = 0; i <= static_cast<int>(PropertiesManager::kMaxWireTypeCount); ++i) {
        database.Add("t" + std::to_string(i), GameObjectsDatabase::Entry{});
    }
    Open();
    EXPECT_EQ(manager->GetTypeCount(), 2049u);
    EXPECT_EQ(manager->GetTypeNumberWidth(), 12u);
    bool reported = false;
    for (const std::string& line : CapturingLogDevice::Lines()) {
        // rfind with position 0 tests whether the line starts with the text. Other lines may be
        // logged during Open, so one match anywhere is enough.
        reported |= line.rfind("20000 Properties BuildTypeList", 0) == 0;
    }
    EXPECT_TRUE(reported);
}

// Runs for compiled files only, so each test in this suite runs once.
INSTANTIATE_TEST_SUITE_P(Compiled, PropertiesLogTest, ::testing::Values(false),
                         [](const auto&) { return std::string("Compiled"); });

}  // namespace
