// The image preload walk over a small UI object tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "knclient/session/PreloadUIImages.h"

namespace {

// Each node holds plain pointers to its children and styles and owns none of them, so a whole tree
// has to stay alive for as long as it is walked. A node may carry several type ids at once, and
// IsA is a search through that list.
struct Node : UIPreloadNode {
    explicit Node(std::vector<int> types, const char* source = nullptr)
        : types(std::move(types)), source(source) {}
    bool IsA(int typeId) const override {
        for (int t : types) {
            if (t == typeId) {
                return true;
            }
        }
        return false;
    }
    int GetChildCount() const override { return static_cast<int>(children.size()); }
    std::vector<const UIPreloadNode*> GetChildren() const override { return children; }
    const UIPreloadNode* GetStyle() const override { return style; }
    const UIPreloadNode* GetImageStyle() const override { return imageStyle; }
    const char* GetSourceName() const override { return source; }

    std::vector<int> types;
    const char* source;
    std::vector<const UIPreloadNode*> children;
    const UIPreloadNode* style = nullptr;
    const UIPreloadNode* imageStyle = nullptr;
};

struct RecordingEngine : TexturePreloadInterface {
    void PreloadTexture(const char* name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

TEST(PreloadUIImagesTest, WalksImagesStylesAndChildrenDepthFirst) {
    Node frame({UIPreloadNode::kImageFragmentType}, "frame_tex");
    Node imageStyle({}, nullptr);
    imageStyle.children = {&frame};
    Node styled({UIPreloadNode::kImageType, UIPreloadNode::kWidgetType}, "unused_tex");
    styled.imageStyle = &imageStyle;
    Node plain({UIPreloadNode::kImageType, UIPreloadNode::kWidgetType}, "plain_tex");
    Node widgetStyleFragment({UIPreloadNode::kImageFragmentType}, "button_tex");
    Node widgetStyle({});
    widgetStyle.children = {&widgetStyleFragment};
    Node page({UIPreloadNode::kWidgetType});
    page.children = {&styled, &plain};
    page.style = &widgetStyle;
    Node bareWidget({UIPreloadNode::kWidgetType}, "ignored");

    RecordingEngine engine;
    PreloadUIImages(&page, engine);
    // Children come before the widget's own style. The node styled has an image style, so its
    // fragment gives frame_tex and unused_tex never shows up; plain has none and falls back to its
    // source name; button_tex comes last, from the style of page.
    EXPECT_EQ(engine.names, (std::vector<std::string>{"frame_tex", "plain_tex", "button_tex"}));

    engine.names.clear();
    // A source name alone is not enough: this node is a widget but not an image, so nothing is
    // preloaded. A null root is accepted too.
    PreloadUIImages(&bareWidget, engine);
    PreloadUIImages(nullptr, engine);
    EXPECT_TRUE(engine.names.empty());
}

}  // namespace
