// Loading the sample content's whole screen tree (ui_root.ui and every file
// it includes, about 380 KB of markup in some 2,700 elements), as the
// client does at start-up and the HUD tests do for each test: tokens, one
// object per element, properties, nesting and the after-load link pass.
// The client's own widget tags (the overhead map) load here as unknown
// objects: this bench has only the UI library.  The link pass alone is
// timed too, over one tree loaded once (linking it again applies the same
// texts).
//
// Beside the load stands what a developer might write instead with a
// generic XML reader: libexpat building a plain tree of elements with
// attribute maps from the same files, following the includes (each file
// read once) into the element that names them.  The markup dialect is not
// XML (unquoted attributes, backslash escapes), so the fixture writes each
// file once as well-formed XML with the same elements, attributes and texts,
// untimed; both sides read their files from disk in the timed loop.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Ratios.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/markup/UILoader.h"
#include "ui/markup/UIToken.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void AppendEscaped(const std::string& text, std::string& out) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// One markup file as XML: the same elements, attributes and texts under a
// root element (a markup file may hold several top-level elements).
std::string AsXml(const std::string& markup) {
    std::string xml = "<root>";
    size_t position = 0;
    UIToken token;
    std::string error;
    std::vector<std::string> open;
    while (position < markup.size()) {
        if (!token.Read(markup, position, error)) {
            if (!error.empty()) {
                break;
            }
            continue;
        }
        const std::string name = UIUtils::WideToNarrow(token.name);
        if (token.isText) {
            AppendEscaped(name, xml);
        } else if (token.isClosing) {
            // The loader forgives a closing tag that closes nothing open;
            // XML does not, so only matching ones are written.
            if (!open.empty() && open.back() == name) {
                xml += "</" + name + ">";
                open.pop_back();
            }
        } else {
            xml += "<" + name;
            for (const auto& [attribute, value] : token.attributes) {
                xml += " " + attribute + "=\"";
                AppendEscaped(UIUtils::WideToNarrow(value), xml);
                xml += "\"";
            }
            if (token.isOpen) {
                xml += ">";
                open.push_back(name);
            } else {
                xml += "/>";
            }
        }
    }
    while (!open.empty()) {
        xml += "</" + open.back() + ">";
        open.pop_back();
    }
    return xml + "</root>";
}

// The sample files as XML in a temp folder, written once.
struct XmlCopy {
    XmlCopy() {
        folder = std::filesystem::temp_directory_path() /
                 ("sample-markup-xml-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(KORVANE_SAMPLE_UI_DIR)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".ui" && extension != ".inc") {
                continue;
            }
            const std::string xml = AsXml(ReadFile(entry.path()));
            std::ofstream(folder / entry.path().filename(), std::ios::binary) << xml;
        }
    }
    ~XmlCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
};

const XmlCopy& SharedXml() {
    static const XmlCopy copy;
    return copy;
}

// The plain tree a generic reader gives.
struct PlainElement {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    std::vector<std::unique_ptr<PlainElement>> children;
    PlainElement* parent = nullptr;
};

class TreeBuilder {
public:
    explicit TreeBuilder(std::filesystem::path folder) : mFolder(std::move(folder)) {}

    // Reads one file into the current element (the root when there is none).
    bool ParseFile(const std::string& name) {
        if (!mRead.insert(name).second) {
            return true;
        }
        const std::string text = ReadFile(mFolder / name);
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &TreeBuilder::Start, &TreeBuilder::End);
        XML_SetCharacterDataHandler(parser, &TreeBuilder::Text);
        const bool ok =
            XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) != XML_STATUS_ERROR &&
            mOk;
        XML_ParserFree(parser);
        return ok;
    }
    std::unique_ptr<PlainElement> root;

private:
    static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* self = static_cast<TreeBuilder*>(data);
        auto element = std::make_unique<PlainElement>();
        element->name = name;
        for (int i = 0; attributes[i] != nullptr; i += 2) {
            element->attributes.emplace(attributes[i], attributes[i + 1]);
        }
        PlainElement* raw = element.get();
        raw->parent = self->mCurrent;
        if (self->mCurrent == nullptr) {
            self->root = std::move(element);
        } else {
            self->mCurrent->children.push_back(std::move(element));
        }
        self->mCurrent = raw;
    }
    static void End(void* data, const XML_Char* name) {
        auto* self = static_cast<TreeBuilder*>(data);
        PlainElement* ended = self->mCurrent;
        if (std::string_view(name) == "include" && !self->ParseFile(ended->text)) {
            self->mOk = false;
        }
        self->mCurrent = ended->parent;
    }
    static void Text(void* data, const XML_Char* text, int length) {
        auto* self = static_cast<TreeBuilder*>(data);
        if (self->mCurrent != nullptr) {
            self->mCurrent->text.append(text, static_cast<size_t>(length));
        }
    }

    std::filesystem::path mFolder;
    std::set<std::string> mRead;
    PlainElement* mCurrent = nullptr;
    bool mOk = true;
};

// Deep trees are let go one level at a time, not by recursion.
void Flatten(std::unique_ptr<PlainElement> root) {
    std::vector<std::unique_ptr<PlainElement>> pending;
    pending.push_back(std::move(root));
    while (!pending.empty()) {
        std::unique_ptr<PlainElement> element = std::move(pending.back());
        pending.pop_back();
        for (auto& child : element->children) {
            pending.push_back(std::move(child));
        }
    }
}

void BM_ExpatSampleTree(benchmark::State& state) {
    const XmlCopy& copy = SharedXml();
    for (auto _ : state) {
        TreeBuilder builder(copy.folder);
        if (!builder.ParseFile("ui_root.ui") || !builder.root) {
            state.SkipWithError("expat refused the sample markup");
            break;
        }
        benchmark::DoNotOptimize(builder.root.get());
        Flatten(std::move(builder.root));
    }
}
BENCHMARK(BM_ExpatSampleTree)->Unit(benchmark::kMillisecond);

UIRef<UIPage> LoadSampleRoot() {
    UILoader loader(KORVANE_SAMPLE_UI_DIR);
    return loader.Load("ui_root.ui", nullptr);
}

void BM_LoadSampleRoot(benchmark::State& state) {
    UIManager::GetInstance()->SetScreenSize(1024, 768);
    for (auto _ : state) {
        UIRef<UIPage> root = LoadSampleRoot();
        if (!root) {
            state.SkipWithError("the sample markup did not load");
            break;
        }
        benchmark::DoNotOptimize(root.Get());
    }
}
BENCHMARK(BM_LoadSampleRoot)->Unit(benchmark::kMillisecond);

void BM_LinkSampleRoot(benchmark::State& state) {
    UIManager::GetInstance()->SetScreenSize(1024, 768);
    UIRef<UIPage> root = LoadSampleRoot();
    if (!root) {
        state.SkipWithError("the sample markup did not load");
        return;
    }
    for (auto _ : state) {
        root->Link();
    }
}
BENCHMARK(BM_LinkSampleRoot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int result = benchratio::RunAndCompare(
        argc, argv,
        {
            {"load the sample screens vs expat plain tree (time)", "BM_LoadSampleRoot",
             "BM_ExpatSampleTree", "", false,
             "ours: ui_root.ui and its includes, objects, properties, link; expat: the same "
             "files as XML, a tree of elements with attribute maps"},
        });
    UIManager::DestroyInstance();
    return result;
}
