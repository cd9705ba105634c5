// The render core's state tests on the GL device, off screen.
#include "../RenderMirrorSuite.h"
#include "GlEngineSupport.h"

namespace engine3d::test {
namespace {

struct GlBackend {
    std::unique_ptr<platform::device::Device> Make(uint32_t width, uint32_t height) {
        return platform::device::test::MakeOffscreenDevice(width, height);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Gl, RenderMirrorTest, ::testing::Types<GlBackend>);

}  // namespace
}  // namespace engine3d::test
