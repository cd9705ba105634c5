// The glyph cache on FreeType: measuring 2 KB of text whose glyphs are
// cached, and 500 East Asian units rendered from a cold font.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "knclient/ui/CCachedFont.h"
#include "knclient/ui/CFontManager.h"

namespace {

// Keeps glyph textures in ordinary memory, so no graphics device takes part in the timing. Ids
// start at 1, as next is raised before use.
class Texels : public GlyphTextureHost {
public:
    TextureId CreateGlyphTexture(int32_t, const std::string&) override {
        texels[++next].assign(256 * 256 * 4, 0);
        return next;
    }
    // Adding textures to a std::map leaves existing entries in place, so a returned pointer stays
    // valid when others are created.
    uint8_t* LockGlyphTexture(TextureId texture, int32_t& pitch) override {
        pitch = 256 * 4;
        return texels[texture].data();
    }
    void UnlockGlyphTexture(TextureId) override {}
    std::map<TextureId, std::vector<uint8_t>> texels;
    TextureId next = 0;
};

void BM_MeasureWarm(benchmark::State& state) {
    Texels host;
    CFontManager manager(&host);
    if (manager.Initialize() != 0 || manager.GetFont(2) == nullptr) {
        state.SkipWithError("FreeType could not start");
        return;
    }
    CCachedFont* font = manager.GetFontFor(0, 2);
    std::u16string text;
    // The line has 56 units, so the loop stops after 37 copies, at 2,072 units.
    while (text.size() < 2048) {
        text += u"The quick brown fox jumps over the lazy dog. 0123456789\n";
    }
    (void)font->MeasureString(text);  // glyphs rendered once
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->MeasureString(text));
    }
    // Each UTF-16 unit is two bytes, giving 4,144 bytes per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * 2));
}
BENCHMARK(BM_MeasureWarm);

void BM_CjkCold(benchmark::State& state) {
    std::u16string text;
    // Steps of 3 give 500 different characters, from 0x4E00 to 0x53D9, so none repeats within the
    // text.
    for (char16_t c = 0x4E00; text.size() < 500; c += 3) {
        text.push_back(c);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A new host and manager in each iteration keep the cache cold; their setup is excluded
        // from the time.
        Texels host;
        CFontManager manager(&host);
        if (manager.Initialize() != 0) {
            state.SkipWithError("FreeType could not start");
            return;
        }
        manager.SetLanguage("japanese");
        CCachedFont* font = manager.GetFontFor(3, 2);
        state.ResumeTiming();
        benchmark::DoNotOptimize(font->MeasureString(text));
    }
}
BENCHMARK(BM_CjkCold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
