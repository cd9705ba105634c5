#include <gtest/gtest.h>

#include <fstream>

#include "core/engine3d/CommandParser.h"
#include "core/memory/MemoryLog.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

std::vector<std::string> ReadDataLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

class PerformanceMonitorTest : public ::testing::Test {
protected:
    PerformanceMonitorTest() {
        PerformanceMonitor::Links links;
        links.core = &core;
        links.counter = [this] { return cycles; };
        monitor = std::make_unique<PerformanceMonitor>(folder.Path(), links);
    }
    ~PerformanceMonitorTest() override { gRenderFrameCount = 0; }

    // One frame of the given rate at the given frame number (default clock:
    // 2,000,000,000 cycles a second).
    void Frame(uint32_t number, float fps) {
        cycles += static_cast<uint64_t>(2.0e9 / fps);
        gRenderFrameCount = number;
        monitor->FrameHousekeeping();
    }
    std::vector<std::string> FileLines() {
        monitor.reset();  // closes the file
        return ReadDataLines(folder.Join(PerformanceMonitor::kDataFileName));
    }

    CommandParser parser;
    TempFolder folder;
    RenderCore core;
    uint64_t cycles = 1000;
    std::unique_ptr<PerformanceMonitor> monitor;
};

TEST_F(PerformanceMonitorTest, SteadyEightyFramesWritesOnlyTheStartLines) {
    monitor->EnableLogging();
    for (uint32_t f = 0; f <= 2100; ++f) {
        Frame(f, 80.0f);
    }
    EXPECT_NEAR(monitor->GetFrameRate(), 80.0f, 0.5f);
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               "Running a RELEASE executable!",
                               "FRAME:    0 : PerformanceMonitor::SetLogThreshold(60)",
                               "FRAME:    0 : PerformanceMonitor::SetLogDelay(1000)",
                               "FRAME: 1000 : Monitoring started.",
                           }));
}

TEST_F(PerformanceMonitorTest, SlowFrameWritesAHeaderAndEightRows) {
    monitor->EnableLogging();
    for (uint32_t f = 0; f < 2000; ++f) {
        Frame(f, 80.0f);
    }
    Frame(2000, 20.0f);
    for (uint32_t f = 2001; f < 2020; ++f) {
        Frame(f, 80.0f);
    }
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u + 2u + 8u);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5].rfind("FrameNo,FrameRate,EffectsCPU,", 0), 0u);
    EXPECT_NE(lines[5].find(",TriCount,EffTotal,CreateVertexBufferCPU,"), std::string::npos);
    EXPECT_EQ(lines[6].rfind("2000,20.00,", 0), 0u);
    EXPECT_EQ(lines[13].rfind("2007,", 0), 0u);
    // Every row has as many columns as the header.
    const auto commas = [](const std::string& s) { return std::count(s.begin(), s.end(), ','); };
    EXPECT_EQ(commas(lines[6]), commas(lines[5]));
}

TEST_F(PerformanceMonitorTest, SecondSlowFrameInABurstExtendsItWithoutAHeader) {
    monitor->EnableLogging();
    for (uint32_t f = 0; f < 2000; ++f) {
        Frame(f, 80.0f);
    }
    for (uint32_t f = 2000; f < 2020; ++f) {
        Frame(f, f == 2000 || f == 2003 ? 20.0f : 80.0f);
    }
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u + 2u + 11u);
    EXPECT_EQ(lines.back().rfind("2010,", 0), 0u);
}

TEST_F(PerformanceMonitorTest, GameObjectColumnsNameEveryRowValue) {
    struct Options : RenderOptions {
        uint32_t GetOptionFlags() const override { return 0x70; }  // all three profile bits
    } options;
    PerformanceMonitor::Links links;
    links.counter = [this] { return cycles; };
    links.options = &options;
    monitor = std::make_unique<PerformanceMonitor>(folder.Path(), links);
    monitor->EnableLogging();
    for (uint32_t f = 0; f < 1001; ++f) {
        Frame(f, 80.0f);
    }
    Frame(1001, 10.0f);
    const auto lines = FileLines();
    ASSERT_GE(lines.size(), 7u);
    const auto commas = [](const std::string& s) { return std::count(s.begin(), s.end(), ','); };
    EXPECT_EQ(commas(lines[6]), commas(lines[5]));
    EXPECT_NE(lines[5].find("UI_VersionInfo,GenericCPU,"), std::string::npos);
    EXPECT_NE(lines[5].find("MineCPU,GameObject88CPU,Comm,"), std::string::npos);
}

TEST_F(PerformanceMonitorTest, ConsoleTokens) {
    Frame(10, 60.0f);
    parser.ExecuteText("pf_threshold 0.5");
    EXPECT_FLOAT_EQ(monitor->GetThreshold(), 60.0f);
    parser.ExecuteText("pf_threshold 45");
    EXPECT_FLOAT_EQ(monitor->GetThreshold(), 45.0f);
    parser.ExecuteText("pf_event big,bang now");
    std::string message;
    ASSERT_TRUE(monitor->PopMessage(message));
    EXPECT_EQ(message, "LogThreshold Changed To: 45.00");
    ASSERT_TRUE(monitor->PopMessage(message));
    EXPECT_EQ(message, "UserEvent: big_bang now ");
    const auto lines = FileLines();
    EXPECT_EQ(lines.back(), "FRAME:   10 : UserEvent: big_bang now ");
}

TEST_F(PerformanceMonitorTest, BarToggleTwicePostsOnThenOff) {
    Frame(10, 60.0f);
    core.HandleKey('|');  // the core's own link, not this monitor
    monitor->ToggleLogging();
    monitor->ToggleLogging();
    std::string message;
    ASSERT_TRUE(monitor->PopMessage(message));
    EXPECT_EQ(message, "PerformanceMonitor: ON");
    ASSERT_TRUE(monitor->PopMessage(message));
    EXPECT_EQ(message, "PerformanceMonitor: OFF");
    EXPECT_FALSE(monitor->PopMessage(message));
}

TEST_F(PerformanceMonitorTest, MessagesAreCutAt2047) {
    monitor->AddMessage("%s\n", std::string(3000, 'x').c_str());
    std::string message;
    ASSERT_TRUE(monitor->PopMessage(message));
    EXPECT_EQ(message.size(), 2047u);
}

TEST_F(PerformanceMonitorTest, LayersPostOnceAndSwitchTheRenderCore) {
    Frame(10, 60.0f);
    monitor->DisableLayer(0x1);
    monitor->DisableLayer(0x1);
    monitor->DisableLayer(0x80000);
    EXPECT_EQ(core.GetDebugFlags() & dbgflag::kWireFrame, dbgflag::kWireFrame);
    monitor->EnableLayer(0x80000);
    EXPECT_EQ(core.GetDebugFlags() & dbgflag::kWireFrame, 0u);
    monitor->DisableLayer(0x10000);
    EXPECT_TRUE(core.IsScreenDrawOff());
    EXPECT_FALSE(monitor->IsLayerEnabled(0x1));
    std::vector<std::string> messages;
    for (std::string m; monitor->PopMessage(m);) {
        messages.push_back(m);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Sky: OFF", "WireFrame: ON", "WireFrame: OFF",
                                                  "ScreenDraw: OFF"}));
}

TEST_F(PerformanceMonitorTest, LayerSwitchRecomputesTheMeanAtTheFourthUpdate) {
    Frame(10, 60.0f);
    Frame(11, 60.0f);  // the 5-second window stays open from here
    const float before = monitor->GetMeanFrameRate();
    monitor->DisableLayer(0x1);
    Frame(12, 30.0f);
    Frame(13, 30.0f);
    Frame(14, 30.0f);
    EXPECT_FLOAT_EQ(monitor->GetMeanFrameRate(), before);
    Frame(15, 30.0f);
    EXPECT_NE(monitor->GetMeanFrameRate(), before);
}

TEST_F(PerformanceMonitorTest, CountersNeedProfilingAndCountPositiveSpans) {
    monitor->StartCounter(5);
    cycles += 100;
    monitor->StopCounter(5);     // profiling off: nothing
    Frame(1, 60.0f);             // profiling starts
    monitor->StartCounter(999);  // out of range: ignored
    monitor->SetLogDelay(1);
    monitor->EnableLogging();
    monitor->StartCounter(5);
    cycles += 16666667;  // half a sixtieth of a second
    monitor->StopCounter(5);
    Frame(2, 10.0f);  // slow: the row shows the counter
    const auto lines = FileLines();
    // The counter's span is part of the frame: 9.23 frames a second.
    EXPECT_EQ(lines.back().rfind("2,9.23,0.000,0.000,0.000,0.000,0.000,50.000,1,", 0), 0u)
        << lines.back();
}

TEST_F(PerformanceMonitorTest, WarningWriterLivesWithTheMonitor) {
    EXPECT_NE(memory_log::CurrentWarningWriter(), nullptr);
    Frame(7, 60.0f);
    memory_log::CurrentWarningWriter()(1, "MEMWARN: 1, 2\n");
    monitor.reset();
    EXPECT_EQ(memory_log::CurrentWarningWriter(), nullptr);
    const auto lines = ReadDataLines(folder.Join(PerformanceMonitor::kDataFileName));
    EXPECT_EQ(lines.back(), "FRAME:    7 : MEMWARN: 1_ 2");
}

}  // namespace
}  // namespace engine3d
