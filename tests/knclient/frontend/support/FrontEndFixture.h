#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knclient/frontend/FrontEndScreens.h"
#include "knclient/frontend/FrontEndServices.h"
#include "knclient/ui/SkelTextureCanvas.h"
#include "knclient/ui/support/UIModuleFixture.h"

namespace frontendtest {

// The engine, game and music as the screens see them, set by the test; what
// the screens ask of them is recorded.
class TestServices final : public FrontEndServices {
public:
    std::string GetLanguage() const override { return language; }
    std::string GetNewsFolder() const override { return newsFolder; }
    bool IsVideoDone(const std::string& material) override {
        asked.push_back("video " + material);
        return videoDone;
    }
    void UnloadTexture(const std::string& name) override { unloaded.push_back(name); }
    void SuspendMusic() override { asked.push_back("music suspend"); }
    void ResumeMusic() override { asked.push_back("music resume"); }
    LoadingProgress GetLoadingProgress() override { return progress; }
    bool TakeOrbitalPictureFlag() override {
        const bool was = orbital;
        orbital = false;
        return was;
    }
    int32_t GetPlayerEmpire() const override { return empire; }
    std::string GetMapName() const override { return mapName; }
    int32_t GetZone() const override { return zone; }

    std::string language = "en";
    std::string newsFolder;
    bool videoDone = true;
    LoadingProgress progress;
    bool orbital = false;
    int32_t empire = 3;
    std::string mapName;
    int32_t zone = 0;
    std::vector<std::string> asked;
    std::vector<std::string> unloaded;
};

// The UI module over the sample content with the real front-end screens in
// their slots (the other slots keep the recording stand-ins).
class FrontEndFixture : public uimodule::UIModuleFixture {
protected:
    FrontEndFixture() { constructAtSetUp = false; }
    void SetUp() override {
        uimodule::UIModuleFixture::SetUp();
        services.newsFolder = content.Path();
        InstallFrontEndScreens(KorvaneUI::Creators(), services);
    }
    // Construction, after the test has set the services up.  The markup's
    // pictures become texture canvases of their materials (no engine).
    void Construct() {
        UIManager::GetInstance()->AddCanvasFactory(&canvases);
        ASSERT_TRUE(ui->Construct(false));
    }

    // One step of the 16 ms clock per call after the first, which starts
    // the clock.
    void Frame() {
        KNUIModule* module = ui->FindModule(pageName);
        if (!started) {
            started = true;
            now = 1000;
            module->Update(now);
            return;
        }
        now += 16;
        module->Update(now + 1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    TestServices services;
    SkelTextureCanvasFactory canvases{nullptr};
    std::string pageName = "splashscreen";
    uint32_t now = 0;
    bool started = false;
};

}  // namespace frontendtest
