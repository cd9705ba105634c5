/*
 * Takes RenderDevice from adapter listing through device creation, loss and reset to screenshots
 * on disk, using scripted adapters instead of real hardware. The fixture hands the device a
 * factory for a recording Direct3D and catches message boxes in a list, so errors can be read as
 * text. Tests call Init first, which builds the mode lists, and then CreateDevice, which picks
 * from them; screenshots also need a folder. Files go to a temporary folder and are judged by
 * name, size and bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "game_engine/render/RenderDevice.h"
#include "platform/device/RecordingDevice.h"
#include "platform/device/RecordingDirect3D.h"
#include "platform/os/MessageBox.h"
#include "support/TempFolder.h"

namespace engine3d {
namespace {

namespace dev = platform::device;

// Returns what the command prints, or an empty string if the pipe cannot be opened. Output longer
// than the buffer arrives in pieces and is joined, so no length limit applies.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

class RenderDeviceTest : public ::testing::Test {
protected:
    // The sink is process-wide and captures this, which is why the destructor has to replace it.
    RenderDeviceTest() {
        platform::os::SetMessageBoxSink([this](const std::string& title, const std::string& text) {
            boxes.push_back(title + "|" + text);
        });
    }
    // Without this, a message box raised after the test would call into a destroyed fixture.
    ~RenderDeviceTest() override { platform::os::SetMessageBoxSink({}); }

    // A device over one scripted adapter; the last made Direct3D is kept for inspection.
    std::unique_ptr<RenderDevice> Make(std::vector<dev::ScriptedAdapter> adapters,
                                       dev::RecordingSwitches switches = {}) {
        // Adapters and switches are captured by value because the factory is stored in the device
        // and may run after Make has returned.
        return std::make_unique<RenderDevice>([this, adapters, switches] {
            auto d3d = std::make_unique<dev::RecordingDirect3D>(adapters);
            d3d->switches = switches;
            // A plain pointer taken before ownership moves to the caller. It is usable only while
            // the object handed to the RenderDevice is alive.
            last = d3d.get();
            return d3d;
        });
    }

    std::vector<std::string> boxes;
    dev::RecordingDirect3D* last = nullptr;
};

// Six modes go in and three stay. 640 x 480 and 800 x 500 are too small, and the 75 Hz entry
// repeats an 800 x 600 mode of the same format. The 16-bit 800 x 600 is kept because its format
// differs.
TEST_F(RenderDeviceTest, ModeListDropsSmallModesAndRefreshDuplicates) {
    dev::ScriptedAdapter adapter = dev::MakeTypicalAdapter();
    adapter.modes = {{640, 480, 60, dev::fmt::kX8R8G8B8},  {800, 600, 60, dev::fmt::kX8R8G8B8},
                     {800, 600, 75, dev::fmt::kX8R8G8B8},  {800, 600, 60, dev::fmt::kR5G6B5},
                     {1024, 768, 60, dev::fmt::kX8R8G8B8}, {800, 500, 60, dev::fmt::kR5G6B5}};
    auto device = Make({adapter});
    ASSERT_EQ(device->Init(true, 1024, 768, 32, true), 0u);
    AdapterRecord info;
    ASSERT_EQ(device->GetAdapterInfo(0, info), 1);
    ASSERT_EQ(info.devices.size(), 1u);
    const DeviceRecord& record = info.devices[0];
    EXPECT_EQ(record.name, "HAL");
    ASSERT_EQ(record.modes.size(), 3u);
    for (const auto& mode : record.modes) {
        EXPECT_GE(mode.width, 800u);
        EXPECT_GE(mode.height, 600u);
        EXPECT_EQ(mode.behaviour, dev::create::kMixedVertexProcessing);
    }
    // The 32-bit 800 x 600 is listed first, yet the 16-bit one is current.
    EXPECT_EQ(record.modes[record.currentMode].format, dev::fmt::kR5G6B5);
    EXPECT_TRUE(record.canRenderWindowed);
    // There is one adapter, so index 1 is out of range and answers 0.
    EXPECT_EQ(device->GetAdapterInfo(1, info), 0);
    EXPECT_TRUE(boxes.empty());
}

// Init returns the error code and also shows it. The box count goes 1, 2, 2: no factory, no usable
// format, then a code that is returned without a box.
TEST_F(RenderDeviceTest, NoBackendOrNoDeviceReportsTheStartupErrors) {
    // An empty factory means there is nothing to make a Direct3D from.
    RenderDevice none(nullptr);
    EXPECT_EQ(none.Init(true, 1024, 768, 32, true), 0x82000001u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              "Korvane|Could not initialize Direct3D. You may\nwant to check that the latest "
              "version of\nDirectX is correctly installed on your\nsystem.\n\nKorvane will now "
              "exit.");

    dev::ScriptedAdapter adapter = dev::MakeTypicalAdapter();
    adapter.displayFormats.clear();  // nothing the hardware type accepts
    auto device = Make({adapter});
    EXPECT_EQ(device->Init(true, 1024, 768, 32, true), 0x82000003u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].find("Could not find any compatible Direct3D\ndevices."), std::string::npos);

    EXPECT_EQ(device->ReportError(0x8200000b, 0), 0x8200000bu);  // not shown
    EXPECT_EQ(boxes.size(), 2u);
}

// With hardware transform switched off, each listed mode falls back from mixed to software vertex
// processing.
TEST_F(RenderDeviceTest, SoftwareVertexProcessingWithoutHardwareTnL) {
    dev::RecordingSwitches switches;
    switches.noHardwareTnL = true;
    auto device = Make({dev::MakeTypicalAdapter()}, switches);
    ASSERT_EQ(device->Init(false, 1024, 768, 32, true), 0u);
    for (const auto& mode : device->GetAdapters()[0].devices[0].modes) {
        EXPECT_EQ(mode.behaviour, dev::create::kSoftwareVertexProcessing);
    }
    // A depth of 24 selects the 32-bit format without alpha, although Init was given 32.
    ASSERT_EQ(device->CreateDevice(nullptr, 1024, 768, 24, false, 2, 1, 1), dev::result::kOk);
    EXPECT_EQ(device->GetPresentParameters().backBufferFormat, dev::fmt::kX8R8G8B8);
}

// The requested depth decides between two modes of equal size: 24 gives the 8-8-8 format and 16
// gives 5-6-5. A size that is not listed is no error: creation still succeeds and the current mode
// becomes entry 0.
TEST_F(RenderDeviceTest, FullScreenPicksTheModeOfTheDepth) {
    auto device = Make({dev::MakeTypicalAdapter()});
    ASSERT_EQ(device->Init(false, 1024, 768, 16, true), 0u);
    struct Case {
        int width, height, depth;
        uint32_t format, expectWidth;
    };
    // A format of 0 marks the row that matches no mode. It comes last, after two successful picks
    // on the same device, so it also shows an earlier choice being replaced.
    for (const Case c : {Case{1024, 768, 24, dev::fmt::kX8R8G8B8, 1024},
                         Case{1024, 768, 16, dev::fmt::kR5G6B5, 1024}, Case{333, 333, 24, 0, 0}}) {
        SCOPED_TRACE(c.width);
        ASSERT_EQ(device->CreateDevice(nullptr, c.width, c.height, c.depth, false, 1,
                                       dev::kPresentIntervalImmediate, 1),
                  dev::result::kOk);
        const auto& record = device->GetAdapters()[0].devices[0];
        const auto& expected = c.format != 0 ? record.modes[record.currentMode] : record.modes[0];
        EXPECT_EQ(record.modes[record.currentMode].width, expected.width);
        if (c.format != 0) {
            EXPECT_EQ(device->GetPresentParameters().backBufferFormat, c.format);
            EXPECT_EQ(device->GetPresentParameters().backBufferWidth, c.expectWidth);
        } else {
            EXPECT_EQ(record.currentMode, 0u);
        }
    }
    // The interval passed to CreateDevice has to arrive in the parameters of the device that was
    // made.
    EXPECT_EQ(last->LastDevice()->Parameters().fullScreenPresentationInterval,
              dev::kPresentIntervalImmediate);
}

// Follows a loss in order: the device reports lost, reset becomes allowed, then Reset takes a new
// size. The new width of 800 is read from the recording device, so the value is known to have got
// through.
TEST_F(RenderDeviceTest, ResetAfterLossAndCursor) {
    auto device = Make({dev::MakeTypicalAdapter()});
    ASSERT_EQ(device->Init(true, 1024, 768, 32, true), 0u);
    ASSERT_EQ(device->CreateDevice(nullptr, 1024, 768, 32, true, 1, 1, 1), dev::result::kOk);
    auto* rec = last->LastDevice();
    rec->Lose();
    EXPECT_EQ(device->TestCooperativeLevel(), dev::result::kDeviceLost);
    rec->AllowReset();
    EXPECT_EQ(device->Reset(800, 600, true, 1, 1), dev::result::kOk);
    EXPECT_EQ(rec->Parameters().backBufferWidth, 800u);
    EXPECT_EQ(device->Present(), dev::result::kOk);
    device->ShowCursor(true);
    device->SetCursorPosition(3, 4, 0);
    EXPECT_TRUE(rec->CursorShown());
    EXPECT_EQ(rec->CursorX(), 3);
}

TEST_F(RenderDeviceTest, ScreenshotsTakeTheNextFreeNameAtTheDisplaySize) {
    TempFolder folder;
    dev::ScriptedAdapter adapter = dev::MakeTypicalAdapter();
    // The desktop is 1280 x 800 while the back buffer is 1024 x 768. The two differ so that the
    // file size tells which one was saved.
    adapter.desktop = {320 * 4, 200 * 4, 60, dev::fmt::kX8R8G8B8};
    auto device = Make({adapter});
    ASSERT_EQ(device->Init(true, 1024, 768, 32, true), 0u);
    ASSERT_EQ(device->CreateDevice(nullptr, 1024, 768, 32, true, 1, 1, 1), dev::result::kOk);
    device->SetScreenshotFolder(folder.Path());
    // Occupies number 1 with five bytes. The first shot takes 0000, and the second has to step
    // over 0001 to 0002.
    std::ofstream(folder.Path() + "/KNScreenShot0001.bmp") << "taken";

    ASSERT_TRUE(device->SaveScreenshot("KNScreenShot", false, 0));
    ASSERT_TRUE(device->SaveScreenshot("KNScreenShot", false, 0));
    namespace fs = std::filesystem;
    EXPECT_TRUE(fs::exists(folder.Path() + "/KNScreenShot0000.bmp"));
    EXPECT_TRUE(fs::exists(folder.Path() + "/KNScreenShot0002.bmp"));
    EXPECT_EQ(fs::file_size(folder.Path() + "/KNScreenShot0001.bmp"), 5u);  // not overwritten
    // 54 bytes of header plus 1280 x 800 pixels of 4 bytes makes 4,096,054.
    EXPECT_EQ(fs::file_size(folder.Path() + "/KNScreenShot0000.bmp"), 54u + 1280u * 800u * 4u);
    // With true, the caller's number goes into the name as _7 and no free one is searched for, so
    // a second call with the same number is refused.
    ASSERT_TRUE(device->SaveScreenshot("shot", true, 7));
    EXPECT_TRUE(fs::exists(folder.Path() + "/shot_7.bmp"));
    EXPECT_FALSE(device->SaveScreenshot("shot", true, 7));  // never overwrites

    // An outside tool reads the picture back, so identify must be installed. Error output is
    // folded into the result, which puts the reason for a failure into the assertion message.
    const std::string identify =
        RunCommand("identify -format '%w %h' '" + folder.Path() + "/KNScreenShot0000.bmp' 2>&1");
    EXPECT_EQ(identify, "1280 800");
}

}  // namespace
}  // namespace engine3d

namespace engine3d {
namespace {

// The search for a free number has to end. With each number up to and including the maximum taken,
// the call answers false and the last file keeps its single byte.
TEST_F(RenderDeviceTest, AllScreenshotNamesTakenWritesNothing) {
    TempFolder folder;
    auto device = Make({platform::device::MakeTypicalAdapter()});
    ASSERT_EQ(device->Init(true, 1024, 768, 32, true), 0u);
    ASSERT_EQ(device->CreateDevice(nullptr, 1024, 768, 32, true, 1, 1, 1),
              platform::device::result::kOk);
    device->SetScreenshotFolder(folder.Path());
    char name[64];
    for (int i = 0; i <= RenderDevice::kMaxScreenshotNumber; ++i) {
        std::snprintf(name, sizeof name, "/S%04d.bmp", i);
        std::ofstream(folder.Path() + name) << "x";
    }
    EXPECT_FALSE(device->SaveScreenshot("S", false, 0));
    EXPECT_EQ(std::filesystem::file_size(folder.Path() + "/S9999.bmp"), 1u);
}

}  // namespace
}  // namespace engine3d

namespace engine3d {
namespace {

// A windowed shot is still as large as the display, but the client area is moved to its top-left
// corner. One marked pixel in the front buffer shows where it went.
TEST_F(RenderDeviceTest, WindowedScreenshotMovesTheClientAreaToTheCorner) {
    TempFolder folder;
    dev::ScriptedAdapter adapter = dev::MakeTypicalAdapter();
    adapter.desktop = {64, 48, 60, dev::fmt::kX8R8G8B8};
    auto device = Make({adapter});
    ASSERT_EQ(device->Init(true, 32, 24, 32, true), 0u);
    ASSERT_EQ(device->CreateDevice(nullptr, 32, 24, 32, true, 1, 1, 1), dev::result::kOk);
    device->SetScreenshotFolder(folder.Path());
    auto* rec = last->LastDevice();
    dev::RecordingSurface& front = rec->FrontBuffer();
    // The client area's top-left pixel sits at (10, 20) of the display.
    std::memcpy(front.Bits() + 20 * front.Pitch() + 10 * 4, "\x11\x22\x33\x44", 4);
    device->SetClientRectSource([](dev::Rect& r) {
        // These are edges, not sizes: 42 - 10 is 32 wide and 44 - 20 is 24 high, the size the
        // device was created with.
        r = {10, 20, 42, 44};
        return true;
    });
    ASSERT_TRUE(device->SaveScreenshot("win", true, 1));
    std::ifstream in(folder.Path() + "/win_1.bmp", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 54u + 64u * 48u * 4u);    // still display-sized
    // A bitmap stores its bottom row first, so the top row of 48 comes after 47 others: 54 + 47 x
    // 64 x 4 = 12,086.
    const size_t topLeft = 54 + size_t(47) * 64 * 4;  // bottom row first
    EXPECT_EQ(std::string(&bytes[topLeft], 4), "\x11\x22\x33\x44");

    device->SetClientRectSource([](dev::Rect& r) {
        // Right and bottom of 100 exceed the 64 x 48 display.
        r = {60, 40, 100, 100};  // beyond the display: the copy fails
        return true;
    });
    EXPECT_FALSE(device->SaveScreenshot("win", true, 2));
}

}  // namespace
}  // namespace engine3d
