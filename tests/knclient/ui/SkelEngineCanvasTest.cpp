/*
 * Draws through SkelEngineCanvas into a 64 by 64 off-screen GL device and compares single pixels,
 * then checks the font atlas apart from any canvas. The fixture's constructor opens the scene,
 * each test draws, and Finish closes the scene and returns the pixels, so drawing has to come
 * before Finish. The atlas tests need the DejaVu Sans font to be found on the machine and stop
 * early without it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "knclient/ui/UIFontAtlas.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "platform/gl/GlTestSupport.h"
#include "support/TempFolder.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"

namespace {

namespace dev = platform::device;
using dev::test::ReadBackBuffer;

constexpr uint32_t kSide = 64;
constexpr uint32_t kBlack = 0xFF000000;

// The screen canvas on an off-screen GL device: a frame is begun on a black
// screen, drawn by the test, and read back as pixels.
class SkelEngineCanvasTest : public ::testing::Test {
protected:
    SkelEngineCanvasTest()
        : device(dev::test::MakeOffscreenDevice(kSide, kSide)),
          canvas(MakeUIRef<SkelEngineCanvas>(*device, UIPoint(kSide, kSide))) {
        (void)device->BeginScene();
        (void)device->Clear(0, nullptr, dev::clear::kTarget | dev::clear::kZBuffer, kBlack, 1.0f,
                            0);
        canvas->SetClipRect(UIRect(0, 0, kSide, kSide));
    }

    // Ends the scene the constructor began, so call it once per test and after the last draw.
    std::vector<uint32_t> Finish() {
        (void)device->EndScene();
        uint32_t w = 0, h = 0;
        return ReadBackBuffer(*device, w, h);
    }
    // Pixels lie row by row: (10, 40) is index 40 * 64 + 10 = 2570. Alpha is forced to opaque so
    // that comparisons depend on colour alone. x and y must be within 0 to 63, as nothing checks
    // them.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)] | 0xFF000000u;
    }

    // Declared before the canvas because the canvas is built from *device; members are also
    // destroyed in reverse, so the canvas goes first.
    std::unique_ptr<dev::GlDevice> device;
    UIRef<SkelEngineCanvas> canvas;
};

TEST_F(SkelEngineCanvasTest, FilledRectangleCoversExactlyItsPixels) {
    canvas->FillRect(UIColor(255, 0, 0, 255), UIRect(10, 10, 30, 30));
    const auto pixels = Finish();
    struct Case {
        int x, y;
        uint32_t argb;
    };
    // Left and top edges are inside, right and bottom are not: 10 to 29 are red, while 9 and 30
    // stay black on both axes.
    for (const Case& c :
         {Case{10, 10, 0xFFFF0000}, Case{29, 29, 0xFFFF0000}, Case{20, 20, 0xFFFF0000},
          Case{9, 20, kBlack}, Case{30, 20, kBlack}, Case{20, 9, kBlack}, Case{20, 30, kBlack}}) {
        EXPECT_EQ(At(pixels, c.x, c.y), c.argb) << c.x << "," << c.y;
    }
}

TEST_F(SkelEngineCanvasTest, ClipIsTheViewportCutToTheScreen) {
    canvas->SetClipRect(UIRect(-5, 4, 20, 100));
    // The left edge -5 is raised to 0 and the bottom 100 lowered to 64; the edges already on the
    // screen are kept.
    EXPECT_EQ(canvas->GetClipRect(), UIRect(0, 4, 20, kSide));
    canvas->FillRect(UIColor(0, 255, 0, 255), UIRect(0, 0, kSide, kSide));
    const auto pixels = Finish();
    EXPECT_EQ(At(pixels, 10, 40), 0xFF00FF00u);
    EXPECT_EQ(At(pixels, 40, 40), kBlack);
    EXPECT_EQ(At(pixels, 10, 2), kBlack);
}

TEST_F(SkelEngineCanvasTest, HalfTransparentQuadBlendsWithTheScreen) {
    canvas->FillRect(UIColor(255, 255, 255, 255), UIRect(0, 0, 32, 32));
    canvas->FillRect(UIColor(0, 0, 0, 128), UIRect(0, 0, 32, 32));
    const auto pixels = Finish();
    const uint32_t red = dev::test::Red(At(pixels, 16, 16));
    // Black at alpha 128 over white leaves 255 * (1 - 128/255) = 127; the range allows for
    // rounding.
    EXPECT_GE(red, 120u);
    EXPECT_LE(red, 135u);
}

TEST_F(SkelEngineCanvasTest, LinesAreClippedToTheStateClip) {
    // Set in the canvas state here, not through SetClipRect, so the line from x 0 to 63 must end
    // before 32.
    canvas->GetState().clipRect = UIRect(0, 0, 32, kSide);
    canvas->SetColor(UIColor(0, 0, 255, 255));
    // Device coordinates put pixel centres on whole numbers.
    canvas->DrawLine(UISegment{0.0f, 40.0f, 63.0f, 40.0f});
    const auto pixels = Finish();
    EXPECT_EQ(At(pixels, 10, 40), 0xFF0000FFu);
    EXPECT_EQ(At(pixels, 50, 40), kBlack);
    EXPECT_EQ(At(pixels, 10, 45), kBlack);
}

TEST_F(SkelEngineCanvasTest, AtlasGlyphDrawsTintedInkInsideItsCell) {
    const auto file = FindFontFile("DejaVu Sans");
    ASSERT_TRUE(file.has_value());
    const auto pixels = RenderFontAtlas(*file, 24);
    ASSERT_TRUE(pixels.has_value());
    const auto atlas = MakeFontAtlas(*device, *pixels, "sans");
    ASSERT_TRUE(atlas.has_value());
    UIFontCharacter* h = atlas->style->GetCharacter(u'H');
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetSource(), atlas->image.Get());
    const UIRect cell = h->GetSourceRect();  // x, y, width, height
    canvas->SetColor(UIColor(255, 255, 0, 255));
    // The source rectangle holds a width and height in right and bottom, so these pass as the
    // size, not as a corner.
    ASSERT_TRUE(canvas->DrawImage(atlas->image.Get(), UIPoint(cell.left, cell.top), UIPoint(8, 8),
                                  UIPoint(cell.right, cell.bottom)));
    const auto screen = Finish();
    int inked = 0, outside = 0;
    for (int y = 0; y < static_cast<int>(kSide); ++y) {
        for (int x = 0; x < static_cast<int>(kSide); ++x) {
            const uint32_t argb = At(screen, x, y);
            const bool inCell = x >= 8 && x < 8 + cell.right && y >= 8 && y < 8 + cell.bottom;
            // Counts only fully covered pixels, which show the pure tint; blended edge pixels of
            // the glyph are left out.
            if (argb == 0xFFFFFF00u) {
                ++inked;
            }
            // Any colour other than the black background counts here, so even faint bleeding from
            // a neighbouring cell fails the test.
            if (!inCell && argb != kBlack) {
                ++outside;
            }
        }
    }
    // An 'H' of 24 pixels has two stems of solid ink.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}

TEST(UIFontAtlasTest, PrintableAsciiCellsFromDejaVuSans) {
    const auto file = FindFontFile("DejaVu Sans");
    ASSERT_TRUE(file.has_value());
    EXPECT_NE(file->find("DejaVuSans"), std::string::npos) << *file;
    const auto atlas = RenderFontAtlas(*file, 16);
    ASSERT_TRUE(atlas.has_value());
    // One cell for each printable ASCII character, from space (32) to tilde (126).
    ASSERT_EQ(atlas->advance.size(), size_t{95});
    EXPECT_GE(atlas->leading, 16);
    EXPECT_EQ(atlas->height, static_cast<uint32_t>(atlas->leading));
    // Cells follow one another without gaps and fill the row.
    for (size_t i = 1; i < atlas->advance.size(); ++i) {
        EXPECT_EQ(atlas->cellLeft[i], atlas->cellLeft[i - 1] + atlas->advance[i - 1]);
    }
    EXPECT_EQ(atlas->width, static_cast<uint32_t>(atlas->cellLeft.back() + atlas->advance.back()));
    // The space has an advance and no ink; 'M' has ink.
    const auto alphaIn = [&](char16_t code) {
        // The code must not be below kFirst, or the index wraps to a huge value. With the space as
        // cell 0, 'M' is 77 - 32 = 45.
        const size_t i = code - UIFontAtlasPixels::kFirst;
        uint32_t most = 0;
        for (uint32_t y = 0; y < atlas->height; ++y) {
            for (int32_t x = atlas->cellLeft[i]; x < atlas->cellLeft[i] + atlas->advance[i]; ++x) {
                // The top byte of an ARGB pixel is its alpha, so the result is the strongest
                // coverage in the cell.
                most =
                    std::max(most, atlas->argb[y * atlas->width + static_cast<uint32_t>(x)] >> 24);
            }
        }
        return most;
    };
    EXPECT_GT(atlas->advance[0], 0);
    EXPECT_EQ(alphaIn(u' '), 0u);
    EXPECT_EQ(alphaIn(u'M'), 255u);
}

TEST(UIFontAtlasTest, UnreadableFontsAndSizesAreRefused) {
    TempFolder folder;
    const std::string junk = folder.Join("junk.ttf");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font is read.
    std::ofstream(junk) << "not a font at all";
    const auto file = FindFontFile("DejaVu Sans");
    ASSERT_TRUE(file.has_value());
    struct Case {
        std::string file;
        int32_t size;
    };
    // The first two rows fail on the file, the last two on the size alone, since their font is the
    // real one.
    for (const Case& c : {Case{junk, 16}, Case{folder.Join("missing.ttf"), 16}, Case{*file, 0},
                          Case{*file, 100000}}) {
        EXPECT_FALSE(RenderFontAtlas(c.file, c.size).has_value()) << c.file << " " << c.size;
    }
}

}  // namespace
