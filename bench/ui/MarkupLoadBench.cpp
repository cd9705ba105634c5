// Loading a screen file: 1 MB of markup with 5,000 nested pages, each with
// labelled text leaves.  The loader (file read, tokens, one object per
// element, properties, nesting, linking) stands beside what a developer
// might write instead with a generic XML reader: libexpat building a plain
// tree of elements with attribute maps.  The token reader alone stands
// beside expat's bare parse.  The markup is written with quoted attributes,
// so both read the same bytes.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/Ratios.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/markup/UIToken.h"

namespace {

// Nesting depth as well as page count, since each page sits inside the one before. Code that walks
// or frees the tree by recursion would go this many levels deep.
constexpr int kDepth = 5000;
constexpr size_t kTargetBytes = 1 << 20;

std::string MakeMarkup() {
    const int leavesPerPage = 2;
    // Fixed part per page and leaf, measured once, so the leaf texts can be
    // padded to reach the target size.
    std::string markup;
    markup.reserve(kTargetBytes + 4096);
    // Worked through: 48 + 7 + 2 * 62 is 179 bytes a page, so 5000 pages take 895,000 bytes. The
    // remaining 153,576 bytes over 10,000 leaves give a pad of 15 after integer division. The
    // per-element figures are estimates, because the digits of the index vary, so the result comes
    // near the target without hitting it exactly. From 5858 pages on, the structure alone exceeds
    // the target and the pad falls to 1, which also keeps the unsigned subtraction from wrapping.
    const size_t structure = static_cast<size_t>(kDepth) * (48 + 7 + leavesPerPage * 62);
    const size_t pad = kTargetBytes > structure ? (kTargetBytes - structure) /
                                                      (static_cast<size_t>(kDepth) * leavesPerPage)
                                                : 1;
    const std::string label(pad, 'x');
    char buffer[128];
    // Pages are opened here but not closed, so page i + 1 becomes a child of page i, following its
    // two leaves. The loop after this one writes all the closing tags together.
    for (int i = 0; i < kDepth; ++i) {
        std::snprintf(buffer, sizeof buffer,
                      "<Page name=\"P%d\" location=\"0,0\" size=\"800,600\">\n", i);
        markup += buffer;
        for (int leaf = 0; leaf < leavesPerPage; ++leaf) {
            std::snprintf(buffer, sizeof buffer,
                          "<Text name=\"T%d_%d\" size=\"100,16\" color=\"#FF8000\">", i, leaf);
            markup += buffer;
            markup += label;
            markup += "</Text>\n";
        }
    }
    for (int i = 0; i < kDepth; ++i) {
        markup += "</Page>\n";
    }
    return markup;
}

// Owns the markup both in memory and on disk: the token and bare-parse benchmarks use the string,
// the loader and tree benchmarks read the file.
struct Fixture {
    Fixture() : markup(MakeMarkup()) {
        // The process id keeps runs going on at the same time out of each other's folder.
        folder =
            std::filesystem::temp_directory_path() / ("markup-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a benchmark can open the file.
        std::ofstream(folder / "screen.ui", std::ios::binary) << markup;
    }
    ~Fixture() {
        std::error_code ignored;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    std::string markup;
    std::filesystem::path folder;
};

// Built on the first call, which each benchmark makes before its timed loop, so generating the
// markup is not measured. The folder is removed when statics are destroyed at exit.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_LoaderLoad(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state) {
        // Loader and page both live for one iteration, so their destruction is timed too, just as
        // the expat side times freeing its tree.
        UILoader loader(fixture.folder.string());
        UIRef<UIPage> page = loader.Load("screen.ui", nullptr);
        if (!page) {
            state.SkipWithError("markup did not load");
            break;
        }
        benchmark::DoNotOptimize(page.Get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.markup.size()));
}
BENCHMARK(BM_LoaderLoad)->Unit(benchmark::kMillisecond);

// The plain tree a generic reader gives.
struct PlainElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<std::unique_ptr<PlainElement>> children;
    // Non-owning link back up; ownership runs downwards through children.
    PlainElement* parent = nullptr;
};

// Expat's user data for one parse. The current pointer is the innermost open element, so Start
// descends, End climbs back, and Text adds to wherever it stands.
struct TreeBuilder {
    std::unique_ptr<PlainElement> root;
    PlainElement* current = nullptr;

    static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* self = static_cast<TreeBuilder*>(data);
        auto element = std::make_unique<PlainElement>();
        element->name = name;
        // Expat passes names and values alternately and ends the array with a null pointer.
        for (int i = 0; attributes[i] != nullptr; i += 2) {
            element->attributes.emplace(attributes[i], attributes[i + 1]);
        }
        // Taken before the unique_ptr is moved into the tree, as element is null afterwards.
        PlainElement* raw = element.get();
        raw->parent = self->current;
        if (self->current == nullptr) {
            self->root = std::move(element);
        } else {
            self->current->children.push_back(std::move(element));
        }
        self->current = raw;
    }
    static void End(void* data, const XML_Char*) {
        auto* self = static_cast<TreeBuilder*>(data);
        // Closing the outermost element sets this back to null.
        self->current = self->current->parent;
    }
    static void Text(void* data, const XML_Char* text, int length) {
        auto* self = static_cast<TreeBuilder*>(data);
        if (self->current != nullptr) {
            // Expat may deliver one run of text in several pieces, without a terminating null,
            // hence append with an explicit length.
            self->current->text.append(text, static_cast<size_t>(length));
        }
    }
};

// Deep trees are let go one level at a time, not by recursion.
void Flatten(std::unique_ptr<PlainElement> root) {
    std::vector<std::unique_ptr<PlainElement>> pending;
    pending.push_back(std::move(root));
    while (!pending.empty()) {
        std::unique_ptr<PlainElement> element = std::move(pending.back());
        pending.pop_back();
        // Emptying the children first means each element dies with only null pointers left. Nested
        // pages come last and are popped first, so leaves pile up in pending, to 10,000 at the
        // bottom of this markup.
        for (auto& child : element->children) {
            pending.push_back(std::move(child));
        }
    }
}

void BM_ExpatTree(benchmark::State& state) {
    Fixture& fixture = Shared();
    for (auto _ : state) {
        // Read inside the timed loop because the loader reads its file there as well.
        const std::string text = ReadFile(fixture.folder / "screen.ui");
        TreeBuilder builder;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &builder);
        XML_SetElementHandler(parser, &TreeBuilder::Start, &TreeBuilder::End);
        XML_SetCharacterDataHandler(parser, &TreeBuilder::Text);
        // The markup has no single root element: wrap it as XML needs.
        const bool ok =
            XML_Parse(parser, "<root>", 6, 0) != XML_STATUS_ERROR &&
            XML_Parse(parser, text.data(), static_cast<int>(text.size()), 0) != XML_STATUS_ERROR &&
            XML_Parse(parser, "</root>", 7, 1) != XML_STATUS_ERROR;
        // Freed before the check so that both outcomes release it; the tree belongs to the builder
        // and outlives the parser.
        XML_ParserFree(parser);
        if (!ok) {
            state.SkipWithError("expat refused the markup");
            break;
        }
        benchmark::DoNotOptimize(builder.root.get());
        Flatten(std::move(builder.root));
    }
    // The 13 wrapper bytes are not counted, so both sides of the ratio use the same size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.markup.size()));
}
BENCHMARK(BM_ExpatTree)->Unit(benchmark::kMillisecond);

void BM_ReadTokens(benchmark::State& state) {
    const std::string& text = Shared().markup;
    for (auto _ : state) {
        size_t position = 0;
        UIToken token;
        std::string error;
        int64_t tokens = 0;
        // Read advances position by reference. A false result without error text just goes round
        // again, so the loop ends only if such a call has also moved position.
        while (position < text.size()) {
            if (token.Read(text, position, error)) {
                ++tokens;
            } else if (!error.empty()) {
                state.SkipWithError("markup did not read");
                break;
            }
        }
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadTokens)->Unit(benchmark::kMillisecond);

void CountStart(void* data, const XML_Char*, const XML_Char**) {
    ++*static_cast<int64_t*>(data);
}
void CountEnd(void* data, const XML_Char*) {
    ++*static_cast<int64_t*>(data);
}
// Counts deliveries, not text runs, so the total need not equal the token count of BM_ReadTokens.
// It only gives the parse a visible result.
void CountText(void* data, const XML_Char*, int) {
    ++*static_cast<int64_t*>(data);
}

void BM_ExpatParse(benchmark::State& state) {
    const std::string& text = Shared().markup;
    for (auto _ : state) {
        int64_t events = 0;
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &events);
        XML_SetElementHandler(parser, &CountStart, &CountEnd);
        XML_SetCharacterDataHandler(parser, &CountText);
        const bool ok =
            XML_Parse(parser, "<root>", 6, 0) != XML_STATUS_ERROR &&
            XML_Parse(parser, text.data(), static_cast<int>(text.size()), 0) != XML_STATUS_ERROR &&
            XML_Parse(parser, "</root>", 7, 1) != XML_STATUS_ERROR;
        XML_ParserFree(parser);
        if (!ok) {
            state.SkipWithError("expat refused the markup");
            break;
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ExpatParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const std::string rate = "bytes_per_second";
    const int result = benchratio::RunAndCompare(
        argc, argv,
        {
            {"load 1 MB screen (5,000 nested pages) vs expat plain tree", "BM_LoaderLoad",
             "BM_ExpatTree", rate},
            {"read markup tokens vs expat parse", "BM_ReadTokens", "BM_ExpatParse", rate},
        });
    // The result is kept so the manager can be destroyed after the last benchmark but before
    // static destruction begins.
    UIManager::DestroyInstance();
    return result;
}
