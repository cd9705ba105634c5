// The chat window's text work: measuring and word-wrapping a 10 KB log with
// colour tags at 400 pixels, and drawing its last 20 lines (what it does
// every frame).  Measuring and wrapping stand beside the plain loops a
// hand-written chat pane would use (a sum over an advance table, a greedy
// wrap at spaces without tags); drawing the last 20 lines of the whole log
// stands beside drawing a log of only 20 lines, so a ratio near 1 shows the
// per-frame cost does not grow with the log.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "support/Ratios.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"

namespace {

constexpr int32_t kWrap = 400;
constexpr int32_t kLeading = 16;

// Counts quads instead of drawing them.
class CountingCanvas : public UICanvas {
public:
    CountingCanvas() : UICanvas(UIPoint(1024, 768)) {}
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<CountingCanvas>(); }
    bool DrawQuad(UICanvas*, const UIFloatPoint[4], const UIFloatPoint[4]) override {
        ++quads;
        return true;
    }
    int64_t quads = 0;
};

// Glyphs for ' ' to '~' with advances of 6 to 9 pixels.
struct BenchFont {
    BenchFont() : image(MakeUIRef<CountingCanvas>()), style(MakeUIRef<UITextStyle>()) {
        style->SetLeading(kLeading);
        for (char16_t code = u' '; code <= u'~'; ++code) {
            UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
            glyph->SetCode(code);
            const int32_t advance = 6 + code % 4;
            glyph->SetAdvance(advance);
            glyph->SetSourceRect(UIRect(code * 10, 0, advance, kLeading));
            glyph->SetSource(image.Get());
            (void)style->AddChild(glyph.Get());
            advances[code] = advance;
        }
    }
    UIRef<CountingCanvas> image;
    UIRef<UITextStyle> style;
    std::array<int32_t, 128> advances{};
};

BenchFont& Font() {
    static BenchFont font;
    return font;
}

// About 10 KB of chat lines, each a coloured name and a message.
std::u16string ChatLog(size_t characters) {
    static const char16_t* const kColors[] = {u"\\#FFCC00", u"\\#66CCFF", u"\\#FF6666"};
    std::u16string log;
    for (int line = 0; log.size() < characters; ++line) {
        log += kColors[line % 3];
        log += u"Player" + std::u16string(1, static_cast<char16_t>(u'A' + line % 26));
        log += u":\\/c the convoy is moving to the north gate, bring the medics and some ammo";
        if (line % 4 == 0) {
            log += u" before the next wave reaches the bridge";
        }
        log += u"\n";
    }
    return log;
}

const std::u16string& Log() {
    static const std::u16string log = ChatLog(10 * 1024);
    return log;
}

void BM_MeasureText(benchmark::State& state) {
    const UITextStyle& style = *Font().style;
    int32_t width = 0;
    int32_t height = 0;
    for (auto _ : state) {
        style.MeasureText(Log(), width, height, true, true);
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Log().size()));
}
BENCHMARK(BM_MeasureText);

void BM_PlainAdvanceSum(benchmark::State& state) {
    const auto& advances = Font().advances;
    for (auto _ : state) {
        int32_t width = 0;
        for (char16_t c : Log()) {
            width += c < advances.size() ? advances[c] : 0;
        }
        benchmark::DoNotOptimize(width);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Log().size()));
}
BENCHMARK(BM_PlainAdvanceSum);

void BM_LayoutText(benchmark::State& state) {
    const UITextStyle& style = *Font().style;
    UILineStarts starts;
    UILineWidths widths;
    UILineTagStates tagStates;
    UIPoint size;
    for (auto _ : state) {
        style.LayoutText(Log(), kWrap, size, &starts, &widths, true, true, &tagStates);
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Log().size()));
}
BENCHMARK(BM_LayoutText);

// Greedy wrap at spaces with an advance table, no tags.
void BM_PlainGreedyWrap(benchmark::State& state) {
    const auto& advances = Font().advances;
    std::vector<size_t> starts;
    for (auto _ : state) {
        starts.clear();
        const std::u16string& log = Log();
        int32_t width = 0;
        int32_t widthAtSpace = 0;
        size_t space = std::u16string::npos;
        starts.push_back(0);
        for (size_t i = 0; i < log.size(); ++i) {
            const char16_t c = log[i];
            if (c == u'\n') {
                starts.push_back(i + 1);
                width = 0;
                space = std::u16string::npos;
                continue;
            }
            const int32_t a = c < advances.size() ? advances[c] : 0;
            if (width + a > kWrap && space != std::u16string::npos) {
                starts.push_back(space + 1);
                width -= widthAtSpace;
                space = std::u16string::npos;
            }
            width += a;
            if (c == u' ') {
                space = i;
                widthAtSpace = width;
            }
        }
        benchmark::DoNotOptimize(starts.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Log().size()));
}
BENCHMARK(BM_PlainGreedyWrap);

// Draws the last 20 lines of a laid-out text through a clip that meets only
// those.
void DrawLastLines(benchmark::State& state, const std::u16string& text) {
    const UITextStyle& style = *Font().style;
    UILineStarts starts;
    UILineWidths widths;
    UILineTagStates tagStates;
    UIPoint size;
    style.LayoutText(text, kWrap, size, &starts, &widths, true, true, &tagStates);
    const auto lines = static_cast<int32_t>(starts.size()) - 1;
    CountingCanvas canvas;
    (void)canvas.Clip(0, (lines - 20) * kLeading, kWrap, lines * kLeading);
    for (auto _ : state) {
        style.DrawLines(UITextStyle::kAlignLeft, text, starts, widths, canvas, UIPoint(0, 0),
                        UIPoint(kWrap, 20 * kLeading), nullptr, 0, false, &tagStates);
    }
    benchmark::DoNotOptimize(canvas.quads);
    state.counters["lines"] = lines;
}

void BM_DrawLastLinesOfLog(benchmark::State& state) {
    DrawLastLines(state, Log());
}
BENCHMARK(BM_DrawLastLinesOfLog);

void BM_DrawLastLinesOfShortLog(benchmark::State& state) {
    // The log's tail, cut at a line start so that it wraps to about 20 lines.
    const std::u16string& log = Log();
    size_t from = log.size();
    for (int breaks = 0; from > 0 && breaks < 16; --from) {
        breaks += log[from - 1] == u'\n' ? 1 : 0;
    }
    DrawLastLines(state, log.substr(from));
}
BENCHMARK(BM_DrawLastLinesOfShortLog);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    const int result = benchratio::RunAndCompare(
        argc, argv,
        {
            {"measure 10 KB log vs advance-table sum", "BM_MeasureText", "BM_PlainAdvanceSum",
             rate},
            {"layout 10 KB log vs greedy wrap", "BM_LayoutText", "BM_PlainGreedyWrap", rate},
            {"draw last 20 lines: 10 KB log vs short log", "BM_DrawLastLinesOfLog",
             "BM_DrawLastLinesOfShortLog", "", false},
        });
    UIManager::DestroyInstance();
    return result;
}
