// The chat pane's hot path.  Appending: 10,000 lines into a pane that keeps
// its newest 100 (append, trim the top, follow the end) beside the naive
// form that keeps the lines in a list and sets the pane's whole text for
// every line.  Rebuilding: a pane rebuilt from 1,000 kept lines through the
// filter as one text of the newest 100 that pass, beside appending every
// passing line in turn (one layout per line).
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "knclient/hud/chat/ChatPanes.h"
#include "support/Ratios.h"
#include "ui/UIManager.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIText.h"

namespace {

constexpr int32_t kLeading = 16;
constexpr int32_t kLines = 10000;
constexpr int32_t kKept = 1000;

// Glyphs for ' ' to '~' with advances of 6 to 9 pixels.
struct BenchFont {
    BenchFont() : style(MakeUIRef<UITextStyle>()) {
        style->SetLeading(kLeading);
        for (char16_t code = u' '; code <= u'~'; ++code) {
            UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
            glyph->SetCode(code);
            glyph->SetAdvance(6 + code % 4);
            glyph->SetSourceRect(UIRect(code * 10, 0, 6 + code % 4, kLeading));
            (void)style->AddChild(glyph.Get());
        }
    }
    UIRef<UITextStyle> style;
};

BenchFont& Font() {
    static BenchFont font;
    return font;
}

UIRef<UIText> MakePane() {
    UIRef<UIText> pane = MakeUIRef<UIText>();
    pane->SetFont(Font().style.Get());
    pane->SetSize(UIPoint(380, 140));
    return pane;
}

std::u16string Line(int32_t i) {
    return u"[Open] Player" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
           u": the convoy is moving to the north gate, bring the medics";
}

// Chat types in turn: open, squad, tells, command, broadcast.
constexpr uint32_t kTypes[] = {26, 30, 32, 7, 3};

void BM_AppendLines(benchmark::State& state) {
    for (auto _ : state) {
        UIRef<UIText> pane = MakePane();
        for (int32_t i = 0; i < kLines; ++i) {
            ChatPanes::AppendLine(pane.Get(), Line(i), ChatPanes::kLineLimit);
        }
        benchmark::DoNotOptimize(pane->GetScrollLocation());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
}
BENCHMARK(BM_AppendLines)->Unit(benchmark::kMillisecond);

void BM_AppendLinesSettingWholeText(benchmark::State& state) {
    for (auto _ : state) {
        UIRef<UIText> pane = MakePane();
        std::deque<std::u16string> lines;
        for (int32_t i = 0; i < kLines; ++i) {
            lines.push_back(Line(i));
            if (lines.size() > static_cast<size_t>(ChatPanes::kLineLimit)) {
                lines.pop_front();
            }
            std::u16string text;
            for (const std::u16string& line : lines) {
                text += text.empty() ? line : u"\n" + line;
            }
            pane->SetLocalText(text);
            const int32_t end = pane->GetScrollExtent().y - pane->GetSize().y;
            pane->SetScrollLocation(UIPoint(0, end > 0 ? end : 0));
        }
        benchmark::DoNotOptimize(pane->GetScrollLocation());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
}
BENCHMARK(BM_AppendLinesSettingWholeText)->Unit(benchmark::kMillisecond);

// The kept lines of a window and a filter that hides squad lines.
struct Kept {
    Kept() : panes(32) {
        for (int32_t i = 0; i < kKept; ++i) {
            panes.Store(kTypes[i % 5], u"Player", Line(i));
        }
    }
    ChatPanes panes;
    uint32_t mask = 511u & ~(1u << 3);
};

void BM_RebuildFromKept(benchmark::State& state) {
    Kept kept;
    UIRef<UIText> pane = MakePane();
    for (auto _ : state) {
        kept.panes.Rebuild(pane.Get(), kept.mask, ChatPanes::kLineLimit);
        benchmark::DoNotOptimize(pane->GetLineCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kKept);
}
BENCHMARK(BM_RebuildFromKept)->Unit(benchmark::kMicrosecond);

// Every kept line that passes appended in turn, each append laying out the
// pane again.
void BM_RebuildLineByLine(benchmark::State& state) {
    Kept kept;
    UIRef<UIText> pane = MakePane();
    for (auto _ : state) {
        pane->SetLocalText(std::u16string());
        for (const ChatPanes::StoredLine& line : kept.panes.GetStored()) {
            if (ChatPanes::IsShown(kept.mask, line.chatType)) {
                ChatPanes::AppendLine(pane.Get(), line.text, ChatPanes::kLineLimit);
            }
        }
        benchmark::DoNotOptimize(pane->GetLineCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kKept);
}
BENCHMARK(BM_RebuildLineByLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "items_per_second";
    const int result =
        benchratio::RunAndCompare(argc, argv,
                                  {
                                      {"append 10,000 lines: pane append vs whole text",
                                       "BM_AppendLines", "BM_AppendLinesSettingWholeText", rate},
                                      {"rebuild 1,000 kept lines: one text vs line by line",
                                       "BM_RebuildFromKept", "BM_RebuildLineByLine", rate},
                                  });
    UIManager::DestroyInstance();
    return result;
}
