// The render core's state tests on the recording device.
#include "RenderMirrorSuite.h"
#include "RenderTestSupport.h"

namespace engine3d::test {
namespace {

struct RecordingBackend {
    platform::device::RecordingDirect3D d3d;
    std::unique_ptr<platform::device::Device> Make(uint32_t width, uint32_t height) {
        return MakeRecordingDevice(d3d, width, height);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Recording, RenderMirrorTest, ::testing::Types<RecordingBackend>);

}  // namespace
}  // namespace engine3d::test
