#include "ui/widgets/UIComposite.h"

#include <array>

namespace {

// A keyword value matches when it is a non-empty prefix of the keyword,
// without regard to ASCII case; the keywords are tried in order.
template <size_t N>
bool MatchKeyword(const std::u16string& value, const std::array<const char*, N>& keywords,
                  int32_t& out) {
    const std::string narrow = UIUtils::WideToNarrow(value);
    if (narrow.empty()) {
        return false;
    }
    for (size_t i = 0; i < N; ++i) {
        if (UIUtils::StartsWithNoCase(keywords[i], narrow)) {
            out = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

constexpr std::array<const char*, 2> kOrientations = {"Horizontal", "Vertical"};
constexpr std::array<const char*, 3> kSpacingTypes = {"Fill", "Spread", "Constant"};
constexpr std::array<const char*, 3> kAlignments = {"Front", "Center", "Back"};
constexpr std::array<const char*, 3> kPaddings = {"Internal", "External", "Both"};

}  // namespace

template <auto Member, const std::array<const char*, 3>* Keywords>
UIPropertyRow<UIComposite> UIComposite::KeywordSetting(std::string_view name) {
    return {name,
            [](UIComposite& composite, std::string_view, const std::u16string& value) {
                int32_t parsed = 0;
                if (!MatchKeyword(value, *Keywords, parsed)) {
                    return false;
                }
                composite.Change(composite.*Member, parsed);
                return true;
            },
            [](const UIComposite& composite, std::u16string& out) {
                out = UIUtils::NarrowToWide((*Keywords)[static_cast<size_t>(composite.*Member)]);
                return true;
            }};
}

UIRef<UIBaseObject> UIComposite::Clone() const {
    return MakeUIRef<UIComposite>();
}

void UIComposite::Change(int32_t& member, int32_t value) {
    if (member != value) {
        member = value;
        SetNeedsPack();
    }
}

void UIComposite::Change(bool& member, bool value) {
    if (member != value) {
        member = value;
        SetNeedsPack();
    }
}

const UIPropertyTable<UIComposite>& UIComposite::Properties() {
    using C = UIComposite;
    static const UIPropertyTable<C> table{
        {"Orientation",
         [](C& composite, std::string_view, const std::u16string& value) {
             int32_t parsed = 0;
             if (!MatchKeyword(value, kOrientations, parsed)) {
                 return false;
             }
             composite.Change(composite.mVertical, parsed == 1);
             return true;
         },
         [](const C& composite, std::u16string& out) {
             out = UIUtils::NarrowToWide(kOrientations[composite.mVertical ? 1 : 0]);
             return true;
         }},
        {"Spacing",
         [](C& composite, std::string_view, const std::u16string& value) {
             int32_t parsed = 0;
             if (!UIUtils::ParseInteger(value, parsed)) {
                 return false;
             }
             composite.Change(composite.mSpacing, parsed);
             return true;
         },
         [](const C& composite, std::u16string& out) {
             return UIUtils::FormatInteger(composite.mSpacing, out);
         }},
        KeywordSetting<&C::mSpacingType, &kSpacingTypes>("SpacingType"),
        KeywordSetting<&C::mAlignment, &kAlignments>("Alignment"),
        KeywordSetting<&C::mPadding, &kPaddings>("Padding"),
    };
    return table;
}

bool UIComposite::AddChild(UIBaseObject* child) {
    const bool done = UIPage::AddChild(child);
    if (done) {
        SetNeedsPack();
    }
    return done;
}

bool UIComposite::RemoveChild(UIBaseObject* child) {
    const bool done = UIPage::RemoveChild(child);
    if (done) {
        SetNeedsPack();
    }
    return done;
}

bool UIComposite::MoveChild(UIBaseObject* child, int32_t direction) {
    const bool done = UIPage::MoveChild(child, direction);
    if (done) {
        SetNeedsPack();
    }
    return done;
}

void UIComposite::Link() {
    UIPage::Link();
    SetNeedsPack();
}

bool UIComposite::InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) {
    const bool done = UIPage::InsertChildBefore(child, sibling);
    if (done) {
        SetNeedsPack();
    }
    return done;
}

bool UIComposite::InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) {
    const bool done = UIPage::InsertChildAfter(child, sibling);
    if (done) {
        SetNeedsPack();
    }
    return done;
}

void UIComposite::SetScrollExtent(UIPoint extent) {
    // The layout's own extent change does not ask for another pack.
    if (mPacking) {
        UIWidget::SetScrollExtent(extent);
    } else {
        UIPage::SetScrollExtent(extent);
    }
}

std::vector<UIWidget*> UIComposite::CountingChildren() const {
    std::vector<UIWidget*> widgets;
    GetWidgetChildren(widgets);
    std::vector<UIWidget*> counting;
    for (UIWidget* widget : widgets) {
        if (widget->HasFlag(kVisible)) {
            counting.push_back(widget);
        }
    }
    return counting;
}

UIPoint UIComposite::WithMain(UIPoint point, int32_t value) const {
    if (mVertical) {
        point.y = value;
    } else {
        point.x = value;
    }
    return point;
}

void UIComposite::SetMainLocation(UIWidget& child, int32_t value) const {
    child.SetLocation(WithMain(child.GetLocation(), value));
}

void UIComposite::SetMainSize(UIWidget& child, int32_t value) const {
    child.SetSize(WithMain(child.GetSize(), value));
}

void UIComposite::Pack() {
    if (mPacking) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    UIPage::Pack();
    // Held for the layout: a child's resize may run callbacks.
    const std::vector<UIWidget*> children = CountingChildren();
    std::vector<UIRef<UIWidget>> held(children.begin(), children.end());
    const int32_t n = static_cast<int32_t>(children.size());
    const int32_t content =
        mSpacingType == kFill
            ? LayoutFill(children)
            : LayoutSequential(children, mSpacingType == kConstant ? mSpacing : 0);
    mPacking = true;
    SetScrollExtent(WithMain(GetScrollExtent(), content));
    const int32_t spare = Main(GetScrollExtent()) - content;
    if (spare > 0) {
        if (mSpacingType == kSpread && n > 1) {
            Spread(children, spare);
        } else if (mSpacingType == kConstant) {
            Align(children, spare);
        }
    }
    mPacking = false;
}

int32_t UIComposite::LayoutSequential(const std::vector<UIWidget*>& children, int32_t gap) {
    if (children.empty()) {
        return 0;
    }
    const size_t n = children.size();
    int32_t pos = SpacingAround() ? gap / 2 : 0;
    for (size_t i = 0; i < n; ++i) {
        UIWidget& child = *children[i];
        // Texts and composites shrink to their content first.
        if (child.IsA(UITypeId::Text) || child.IsA(UITypeId::Composite)) {
            SetMainSize(child, 0);
        }
        const int32_t contentLength = Main(child.GetScrollExtent());
        SetMainLocation(child, pos);
        SetMainSize(child, contentLength);
        pos += Main(child.GetSize());
        if (SpacingBetween() && i + 1 < n && gap > 0) {
            pos += gap;
        }
    }
    return pos + (SpacingAround() ? gap / 2 : 0);
}

int32_t UIComposite::LayoutFill(const std::vector<UIWidget*>& children) {
    if (children.empty()) {
        return 0;
    }
    const int32_t n = static_cast<int32_t>(children.size());
    int32_t length = Main(GetSize());
    int32_t start = 0;
    if (SpacingAround()) {
        start = mSpacing / 2;
        length -= mSpacing;
    }
    if (SpacingBetween()) {
        length -= mSpacing * (n - 1);
    }
    const int32_t share = length / n;
    std::vector<bool> flexible(children.size(), true);
    int32_t used = 0;
    int32_t flexibleCount = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t mine = i + 1 == n ? share + length % n : share;
        UIWidget& child = *children[static_cast<size_t>(i)];
        SetMainSize(child, mine);
        const int32_t got = Main(child.GetSize());
        flexible[static_cast<size_t>(i)] = got == mine;
        flexibleCount += got == mine ? 1 : 0;
        used += got;
    }
    if (used < length && flexibleCount > 0) {
        const int32_t left = length - used;
        const int32_t extra = left / flexibleCount;
        int32_t seen = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (!flexible[static_cast<size_t>(i)]) {
                continue;
            }
            ++seen;
            const int32_t grow = seen == flexibleCount ? extra + left % flexibleCount : extra;
            UIWidget& child = *children[static_cast<size_t>(i)];
            SetMainSize(child, Main(child.GetSize()) + grow);
        }
    }
    int32_t pos = start;
    for (int32_t i = 0; i < n; ++i) {
        UIWidget& child = *children[static_cast<size_t>(i)];
        SetMainLocation(child, pos);
        pos += Main(child.GetSize());
        if (SpacingBetween() && i + 1 < n && mSpacing > 0) {
            pos += mSpacing;
        }
    }
    return pos;
}

void UIComposite::Spread(const std::vector<UIWidget*>& children, int32_t spare) {
    const int32_t n = static_cast<int32_t>(children.size());
    int32_t pos = Main(children.front()->GetLocation());
    int32_t gap = 0;
    int32_t lastExtra = 0;
    if (mPadding == kInternal) {
        gap = spare / (n - 1);
        lastExtra = spare % (n - 1);
    } else if (mPadding == kExternal) {
        pos += spare / 2;
    } else {
        gap = spare / n;
        pos = gap / 2;
    }
    for (int32_t i = 0; i < n; ++i) {
        UIWidget& child = *children[static_cast<size_t>(i)];
        SetMainLocation(child, pos);
        pos += Main(child.GetSize()) + gap;
        if (i + 2 == n) {
            pos += lastExtra;
        }
    }
}

void UIComposite::Align(const std::vector<UIWidget*>& children, int32_t spare) {
    const int32_t shift = mAlignment == kCenter ? spare / 2 : mAlignment == kBack ? spare : 0;
    if (shift == 0) {
        return;
    }
    for (UIWidget* child : children) {
        SetMainLocation(*child, Main(child->GetLocation()) + shift);
    }
}
