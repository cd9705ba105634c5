// The sample HUD drawn by the UI module on the OpenGL backend (EGL off-screen
// on Mesa) at two screen sizes: the crosshair sits at the screen's centre and
// the chat's text is readable at 1024 x 768 and grows on a taller screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/support/DeviceGlyphTextures.h"
#include "knclient/ui/support/UIModuleFixture.h"
#include "platform/gl/GlTestSupport.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace hudscreengl_detail {

namespace dev = platform::device;

// What the screen showed: the crosshair's dot and the chat line's ink.
struct Drawn {
    double dotX = -1, dotY = -1;  // centre of the white dot's pixels
    int32_t textHeight = 0;       // rows of the chat line's bright pixels
};

class HudScreenGlTest : public uimodule::UIModuleFixture {
protected:
    void SetUp() override {
        setenv("FONTCONFIG_FILE", KORVANE_FONTS_CONF, 1);
        UIModuleFixture::SetUp();
    }

    // The HUD's page at the screen's size (as the HUD lays it out), the
    // unarmed crosshair and the chat window shown with one line, drawn on a
    // device of that size.
    Drawn Draw(uint32_t width, uint32_t height) {
        Drawn drawn;
        std::unique_ptr<dev::GlDevice> device = dev::test::MakeOffscreenDevice(width, height);
        if (device == nullptr) {
            ADD_FAILURE() << "no off-screen device";
            return drawn;
        }
        uitest::DeviceGlyphTextures textures(*device);
        UIManager* manager = UIManager::GetInstance();
        manager->AddCanvasFactory(&textures);
        EXPECT_TRUE(ui->InstallFontManager(&textures));
        EXPECT_TRUE(ui->OnDeviceRestored(static_cast<float>(width), static_cast<float>(height)));
        ui->ShowPage("hud");
        UIPage* hud = Page("hud");
        UIPage* chat = Page("hud.Chat");
        UIPage* dot = Page("hud.UnarmedCrosshair");
        auto* line = static_cast<UIText*>(ui->FindUIObject("hud.Chat.OutputChat", UITypeId::Text));
        EXPECT_TRUE(hud != nullptr && chat != nullptr && dot != nullptr && line != nullptr);
        if (hud == nullptr || chat == nullptr || dot == nullptr || line == nullptr) {
            manager->RemoveCanvasFactory(&textures);
            return drawn;
        }
        hud->SetSize(UIPoint(static_cast<int32_t>(width), static_cast<int32_t>(height)));
        hud->Pack();
        dot->SetVisible(true);
        chat->SetVisible(true);
        line->SetText(u"Tg");
        const UIPoint lineAt = line->GetWorldLocation();
        const UIPoint lineSize = line->GetSize();
        {
            UIRef<SkelEngineCanvas> canvas = MakeUIRef<SkelEngineCanvas>(
                *device, UIPoint(static_cast<int32_t>(width), static_cast<int32_t>(height)));
            (void)device->BeginScene();
            (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xFF000000,
                                1.0f, 0);
            // Twice: the first draw makes the line's glyphs.
            manager->Render(*canvas);
            (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, 0xFF000000,
                                1.0f, 0);
            manager->Render(*canvas);
            (void)device->EndScene();
        }
        uint32_t w = 0;
        uint32_t h = 0;
        const std::vector<uint32_t> pixels = dev::test::ReadBackBuffer(*device, w, h);
        EXPECT_EQ(w, width);
        const auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y) * w + size_t(x)]; };
        const auto bright = [](uint32_t argb) {
            return ((argb >> 16) & 0xFF) > 160 && ((argb >> 8) & 0xFF) > 160 && (argb & 0xFF) > 160;
        };
        // The dot: white pixels within 40 of the screen's centre.
        double sx = 0, sy = 0;
        int count = 0;
        for (int32_t y = int32_t(h) / 2 - 40; y < int32_t(h) / 2 + 40; ++y) {
            for (int32_t x = int32_t(w) / 2 - 40; x < int32_t(w) / 2 + 40; ++x) {
                if ((at(x, y) & 0xFFFFFF) == 0xFFFFFF) {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++count;
                }
            }
        }
        EXPECT_GT(count, 0) << "no crosshair near the centre";
        if (count > 0) {
            drawn.dotX = sx / count;
            drawn.dotY = sy / count;
        }
        // The line's ink: the rows of its pane that hold bright pixels.
        int32_t top = -1;
        int32_t bottom = -1;
        for (int32_t y = std::max(0, lineAt.y); y < std::min<int32_t>(h, lineAt.y + lineSize.y);
             ++y) {
            for (int32_t x = std::max(0, lineAt.x); x < std::min<int32_t>(w, lineAt.x + lineSize.x);
                 ++x) {
                if (bright(at(x, y))) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        drawn.textHeight = top < 0 ? 0 : bottom - top + 1;
        manager->RemoveCanvasFactory(&textures);
        return drawn;
    }
};

TEST_F(HudScreenGlTest, TheCrosshairIsCentredAndTheChatGrowsWithTheScreen) {
    const Drawn small = Draw(1024, 768);
    EXPECT_NEAR(small.dotX, 512.0, 2.0);
    EXPECT_NEAR(small.dotY, 384.0, 2.0);
    EXPECT_GE(small.textHeight, 11);

    const Drawn large = Draw(1280, 1024);
    EXPECT_NEAR(large.dotX, 640.0, 2.0);
    EXPECT_NEAR(large.dotY, 512.0, 2.0);
    EXPECT_GT(large.textHeight, small.textHeight);
}

}  // namespace hudscreengl_detail
