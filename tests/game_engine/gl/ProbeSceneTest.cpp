// The render probe's scene through the render core: the GL device ends in
// the state the recording device reports, and its image is stable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/device/RecordingDirect3D.h"
#include "platform/gl/GlTestSupport.h"
#include "render_probe/PngWriter.h"
#include "render_probe/ProbeScene.h"

namespace platform::device::test {
namespace {

std::string RunScene(Device& device, uint32_t frames, std::vector<uint32_t>* image = nullptr) {
    {
        render_probe::ProbeScene scene(device, 160, 120);
        for (uint32_t f = 0; f < frames; ++f) {
            EXPECT_TRUE(scene.Frame(f));
        }
    }
    if (image != nullptr) {
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(render_probe::ReadFront(device, *image, w, h));
        EXPECT_EQ(w, 160u);
        EXPECT_EQ(h, 120u);
    }
    return render_probe::DumpState(device);
}

TEST(ProbeSceneTest, GlDeviceEndsInTheRecordingDevicesState) {
    auto gl = MakeOffscreenDevice(160, 120);
    ASSERT_NE(gl, nullptr);
    RecordingDirect3D recordingD3d;
    PresentParameters params = OffscreenParameters(160, 120);
    std::unique_ptr<Device> recording;
    ASSERT_EQ(recordingD3d.CreateDevice(0, DeviceType::kHal, nullptr, 0, params, recording),
              result::kOk);
    std::vector<uint32_t> image;
    EXPECT_EQ(RunScene(*gl, 2, &image), RunScene(*recording, 2));
    // The sky is the clear colour; the overlay's left half is cut by the alpha test.
    EXPECT_EQ(image[2 * 160 + 150] & 0xFFFFFF, 0x6574d5u);
    EXPECT_EQ(image[30 * 160 + 20] & 0xFFFFFF, 0x6574d5u);
    EXPECT_EQ(image[30 * 160 + 200 - 60] & 0xFFFFFF, 0xFFD040u);
}

// Two runs of the same frames give images that ImageMagick finds equal
// (absolute error count 0 at 1 % fuzz).
TEST(ProbeSceneTest, SameFramesGiveEqualImages) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("probe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.png", "b.png"}) {
        auto gl = MakeOffscreenDevice(160, 120);
        ASSERT_NE(gl, nullptr);
        std::vector<uint32_t> image;
        RunScene(*gl, 3, &image);
        ASSERT_TRUE(render_probe::WritePng((folder / name).string(), 160, 120, image));
    }
    const std::string command = "compare -metric AE -fuzz 1% '" + (folder / "a.png").string() +
                                "' '" + (folder / "b.png").string() + "' null: 2>'" +
                                (folder / "ae.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::string ae;
    if (FILE* f = std::fopen((folder / "ae.txt").c_str(), "r")) {
        char buffer[64] = {};
        ae = std::fgets(buffer, sizeof buffer, f) != nullptr ? buffer : "";
        std::fclose(f);
    }
    EXPECT_EQ(status, 0) << "compare answered " << ae;
    EXPECT_EQ(ae.substr(0, 1), "0");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::device::test
