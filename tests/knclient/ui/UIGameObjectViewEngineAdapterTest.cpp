// The object views' engine states over the whole engine (recording device):
// what the adapter sets, the engine gives back.
#include "knclient/ui/canvas/UIGameObjectViewEngineAdapter.h"

#include <gtest/gtest.h>

#include "../../game_engine/FacadeFixture.h"
#include "game_engine/Engine3d.h"

namespace {

class UIGameObjectViewEngineAdapterTest : public engine3d::test::FacadeFixture {};

TEST_F(UIGameObjectViewEngineAdapterTest, ViewportProjectionAndCameraComeBackAsSet) {
    UIGameObjectViewEngineAdapter adapter(*engine);
    const UIGameObjectViewEngine::Viewport viewport{10, 20, 209, 169};
    adapter.SetViewport(viewport);
    EXPECT_EQ(adapter.GetViewport(), viewport);

    const UIGameObjectViewEngine::Projection projection{0.98174798f, 1.5f, 0.1f, 100.0f};
    adapter.SetProjection(projection);
    EXPECT_EQ(adapter.GetProjection(), projection);

    const float eye[3] = {1, 2, 3};
    const float target[3] = {4, 2, 3};
    const float up[3] = {0, 0, 1};
    adapter.SetCamera(eye, target, up);
    const UIGameObjectViewEngine::Camera camera = adapter.GetCamera();
    EXPECT_FLOAT_EQ(camera.eye[0], 1.0f);
    EXPECT_FLOAT_EQ(camera.eye[2], 3.0f);
    EXPECT_FLOAT_EQ(camera.forward[0], 3.0f);
    EXPECT_FLOAT_EQ(camera.forward[1], 0.0f);
    EXPECT_FLOAT_EQ(camera.up[2], 1.0f);

    // Another camera, then the saved one restored: the same state again.
    const float eye2[3] = {-5, 0, 0};
    const float target2[3] = {-5, 7, 0};
    adapter.SetCamera(eye2, target2, up);
    adapter.RestoreCamera(camera);
    EXPECT_EQ(adapter.GetCamera(), camera);
}

}  // namespace
