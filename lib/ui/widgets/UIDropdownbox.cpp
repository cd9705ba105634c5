#include "ui/widgets/UIDropdownbox.h"

#include <algorithm>
#include <limits>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIDropdownboxStyle.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/styles/UIScrollbarStyle.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIReferenceProperty.h"
#include "ui/widgets/UIScrollbar.h"

namespace {
namespace FILE_LOCAL {

constexpr std::string_view kDataSource = "DataSource";
constexpr std::string_view kOnSelect = "OnSelect";
constexpr std::string_view kSelectedItemIndex = "SelectedItemIndex";
constexpr std::string_view kStyle = "Style";
constexpr std::string_view kRowTemplate = "RowTemplate";
constexpr std::string_view kOpenSound = "OpenSound";
constexpr std::string_view kCloseSound = "CloseSound";
constexpr std::string_view kSelectedItemPrefix = "SelectedItem.";
// A scroll bar style whose images give no width.
constexpr int32_t kDefaultScrollbarWidth = 16;

// The rest of "SelectedItem.<name>" (any case), or empty.
std::string_view SelectedItemProperty(std::string_view name) {
    if (name.size() <= kSelectedItemPrefix.size() ||
        !UIUtils::EqualsNoCase(name.substr(0, kSelectedItemPrefix.size()), kSelectedItemPrefix)) {
        return {};
    }
    return name.substr(kSelectedItemPrefix.size());
}

// The widest Normal image of the bar's start cap, track and end cap.
int32_t ScrollbarWidth(const UIScrollbarStyle& style) {
    int32_t width = 0;
    for (int32_t part :
         {UIScrollbarStyle::kStartCap, UIScrollbarStyle::kBackground, UIScrollbarStyle::kEndCap}) {
        if (const UIImageStyle* image = style.GetImage(part)) {
            width = std::max(width, image->GetWidth());
        }
    }
    return width > 0 ? width : kDefaultScrollbarWidth;
}

}  // namespace FILE_LOCAL
}  // namespace

UIDropdownbox::UIDropdownbox() = default;

UIDropdownbox::~UIDropdownbox() {
    // The open list's pieces sit in the container with this box as their
    // parent: they go before the box does.
    Close();
    mRowCache.Clear();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
    }
    if (mRowTemplate) {
        mRowTemplate->RemoveObserver(this);
    }
}

void UIDropdownbox::GetPropertyNames(UIPropertyNameSet& names) const {
    for (std::string_view name :
         {FILE_LOCAL::kDataSource, FILE_LOCAL::kOnSelect, FILE_LOCAL::kSelectedItemIndex,
          FILE_LOCAL::kStyle, FILE_LOCAL::kRowTemplate, FILE_LOCAL::kOpenSound,
          FILE_LOCAL::kCloseSound}) {
        names.emplace(name);
    }
    UIWidget::GetPropertyNames(names);
}

bool UIDropdownbox::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kDataSource)) {
        return ApplyReference(*this, name, value, UITypeId::DataSource,
                              &UIDropdownbox::SetDataSource) ||
               UIWidget::SetProperty(name, value);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kRowTemplate)) {
        return ApplyReference(*this, name, value, UITypeId::Template,
                              &UIDropdownbox::SetRowTemplate) ||
               UIWidget::SetProperty(name, value);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kStyle)) {
        return ApplyReference(*this, name, value, UITypeId::DropdownboxStyle,
                              &UIDropdownbox::SetStyle) ||
               UIWidget::SetProperty(name, value);
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kSelectedItemIndex)) {
        int32_t index = 0;
        if (!UIUtils::ParseLong(value, index)) {
            return false;
        }
        SetSelectedItemIndex(index);
        return true;
    }
    const std::string_view rest = FILE_LOCAL::SelectedItemProperty(name);
    if (!rest.empty()) {
        UIData* record = GetSelectedItem();
        return record != nullptr && record->SetProperty(rest, value);
    }
    return UIWidget::SetProperty(name, value);
}

bool UIDropdownbox::GetProperty(std::string_view name, std::u16string& out) const {
    const std::pair<std::string_view, const UIBaseObject*> references[] = {
        {FILE_LOCAL::kDataSource, mDataSource.Get()},
        {FILE_LOCAL::kRowTemplate, mRowTemplate.Get()},
        {FILE_LOCAL::kStyle, mStyle.Get()},
    };
    for (const auto& [key, target] : references) {
        if (UIUtils::EqualsNoCase(name, key) && GetReferencePath(*this, target, out)) {
            return true;
        }
    }
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kSelectedItemIndex)) {
        return UIUtils::FormatLong(mSelectedIndex, out);
    }
    const std::string_view rest = FILE_LOCAL::SelectedItemProperty(name);
    if (!rest.empty()) {
        const UIData* record = GetSelectedItem();
        return record != nullptr && record->GetProperty(rest, out);
    }
    return UIWidget::GetProperty(name, out);
}

void UIDropdownbox::ClearCache() {
    mRowCache.Clear();
}

UIBaseObject* UIDropdownbox::GetStyle() const {
    return mStyle.Get();
}

void UIDropdownbox::SetStyle(UIDropdownboxStyle* style) {
    mStyle.Reset(style);
}

void UIDropdownbox::SetDataSource(UIDataSource* source) {
    if (source != mDataSource.Get()) {
        mRowCache.Clear();
        RebindObserved(mDataSource, source, this);
    }
}

void UIDropdownbox::SetRowTemplate(UITemplate* rowTemplate) {
    if (rowTemplate != mRowTemplate.Get()) {
        mRowCache.Clear();
        RebindObserved(mRowTemplate, rowTemplate, this);
    }
}

void UIDropdownbox::SetSelectedItemIndex(int32_t index) {
    mPreviousIndex = mSelectedIndex;
    mSelectedIndex = index;
}

UIData* UIDropdownbox::GetSelectedItem() const {
    return mDataSource ? mDataSource->GetChildByIndex(mSelectedIndex) : nullptr;
}

void UIDropdownbox::FireSelectIfChanged() {
    if (mSelectedIndex != mPreviousIndex) {
        SendCallback(kOnDropdownboxSelect, this, "OnSelect");
    }
}

void UIDropdownbox::TakeListSelection() {
    mPreviousIndex = mSelectedIndex;
    mSelectedIndex = std::max(mList->GetSelectedItemIndex(), 0);
}

void UIDropdownbox::PlayNamedSound(std::string_view name) const {
    std::string sound;
    if (!GetPropertyNarrow(name, sound) && mStyle) {
        (void)mStyle->GetPropertyNarrow(name, sound);
    }
    if (!sound.empty()) {
        UIManager::GetInstance()->PlaySound(sound);
    }
}

UIPage* UIDropdownbox::FindContainer() const {
    if (UIBaseObject* parent = GetParent(); parent != nullptr && parent->IsA(UITypeId::Page)) {
        return static_cast<UIPage*>(parent);
    }
    UIManager* manager = UIManager::Find();
    return manager != nullptr ? manager->GetRootPage() : nullptr;
}

bool UIDropdownbox::ProcessMessage(const UIMessage& message) {
    if (UIWidget::ProcessMessage(message)) {
        return true;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    mPreviousIndex = mSelectedIndex;
    switch (message.kind) {
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            if (message.key == UIKey::Space) {
                Open();
            } else if (mList) {
                (void)mList->ProcessMessage(message);
            } else if (message.key == UIKey::Up && mSelectedIndex > 0) {
                --mSelectedIndex;
            } else if (message.key == UIKey::Down && mDataSource &&
                       mSelectedIndex < mDataSource->GetChildCount() - 1) {
                ++mSelectedIndex;
            }
            break;
        case UIMessage::KeyUp:
            if (mList && message.key != UIKey::Space) {
                (void)mList->ProcessMessage(message);
            }
            break;
        case UIMessage::LeftButtonDown:
        case UIMessage::MiddleButtonDown:
        case UIMessage::RightButtonDown:
            Open();
            break;
        default:
            break;
    }
    FireSelectIfChanged();
    return true;
}

void UIDropdownbox::OnHostedMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == nullptr || !widget->IsA(UITypeId::Listbox)) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    mPreviousIndex = mSelectedIndex;
    if (message.IsButtonUp() && mList) {
        TakeListSelection();
        Close();
    }
    FireSelectIfChanged();
}

void UIDropdownbox::SetFocused(bool focused) {
    if (!focused && !HasFlag(kFocused)) {
        return;
    }
    UIWidget::SetFocused(focused);
    if (focused || !mList) {
        return;
    }
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    TakeListSelection();
    FireSelectIfChanged();
    Close();
}

void UIDropdownbox::Open() {
    const auto* style = static_cast<const UIDropdownboxStyle*>(mStyle.Get());
    if (mList || style == nullptr) {
        return;
    }
    UIPage* container = FindContainer();
    if (container == nullptr) {
        return;
    }
    const UIRect rect = GetParent() == container
                            ? UIRect(GetLocation().x, GetLocation().y, GetLocation().x + GetWidth(),
                                     GetLocation().y + GetHeight())
                            : GetWorldRect();
    PlayNamedSound(FILE_LOCAL::kOpenSound);

    int32_t dropHeight = style->GetDropBy();
    int64_t rowsHeight = std::numeric_limits<int64_t>::max();
    if (mRowTemplate && mDataSource) {
        rowsHeight = static_cast<int64_t>(mRowTemplate->GetSize().y) * mDataSource->GetChildCount();
        dropHeight = static_cast<int32_t>(std::min<int64_t>(dropHeight, rowsHeight));
    }
    UIScrollbarStyle* barStyle = style->GetScrollbarStyle();
    const int32_t barWidth =
        barStyle != nullptr && dropHeight < rowsHeight ? FILE_LOCAL::ScrollbarWidth(*barStyle) : 0;
    const UIPoint below(rect.left, rect.bottom);

    UIRef<UIPage> page = MakeUIRef<UIPage>();
    page->SetParent(this);
    page->SetSize(UIPoint(GetWidth(), dropHeight));
    page->SetLocation(below);
    page->SetVisible(true);
    page->SetTransient(true);
    page->SetBackgroundColor(GetBackgroundColor());
    page->SetBackgroundOpacity(static_cast<float>(GetBackgroundColor().a) / 255.0f);
    page->SetBackgroundTint(GetBackgroundTint());

    UIRef<UIListbox> list = MakeUIRef<UIListbox>();
    list->SetParent(this);
    list->SetStyle(style->GetListboxStyle());
    list->SetDataSource(mDataSource.Get());
    list->SetRowTemplate(mRowTemplate.Get());
    list->SetSize(UIPoint(GetWidth() - barWidth, dropHeight));
    list->SetLocation(below);
    list->SetVisible(true);
    list->SetTransient(true);
    list->SetSelectedItemIndex(mSelectedIndex);
    list->ScrollToRow(mSelectedIndex);

    mContainer = container;
    mListPage = page;
    mList = list;
    container->AppendChildUnowned(page.Get());
    container->AppendChildUnowned(list.Get());
    if (barWidth > 0) {
        UIRef<UIScrollbar> bar = MakeUIRef<UIScrollbar>();
        bar->SetParent(this);
        bar->SetStyle(barStyle);
        (void)bar->SetControl(list.Get());
        bar->SetSize(UIPoint(barWidth, dropHeight));
        bar->SetLocation(UIPoint(rect.right - barWidth, rect.bottom));
        bar->SetVisible(true);
        bar->SetTransient(true);
        mScrollbar = bar;
        container->AppendChildUnowned(bar.Get());
    }
}

void UIDropdownbox::Release(UIWidget* piece) {
    // The container holds each piece it lists; a piece held by this box
    // alone means the container is gone (or is letting its children go).
    if (mContainer != nullptr && piece->GetRefCount() > 1) {
        (void)mContainer->RemoveChild(piece);
    }
    if (piece->GetParent() == this) {
        piece->SetParent(nullptr);
    }
}

void UIDropdownbox::Close() {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (mListPage) {
        Release(mListPage.Get());
        mListPage.Reset();
    }
    if (mList) {
        PlayNamedSound(FILE_LOCAL::kCloseSound);
        Release(mList.Get());
        mList.Reset();
    }
    if (mScrollbar) {
        Release(mScrollbar.Get());
        mScrollbar.Reset();
    }
    mContainer = nullptr;
}

void UIDropdownbox::Render(UICanvas& canvas) {
    const auto* style = static_cast<const UIDropdownboxStyle*>(mStyle.Get());
    if (style == nullptr) {
        return;
    }
    int32_t look = UIDropdownboxStyle::kNormal;
    if (!IsEnabled()) {
        look = UIDropdownboxStyle::kDisabled;
    } else if (mList) {
        look = UIDropdownboxStyle::kPressed;
    } else if (HasFlag(kFocused)) {
        look = UIDropdownboxStyle::kSelected;
    }
    const int32_t base = look * UIDropdownboxStyle::kPartCount;
    UIClock* clock = GetClock();
    const uint32_t ticks = clock != nullptr ? clock->GetTickCount() : 0;
    if (const UIImageStyle* background = style->GetImage(base + UIDropdownboxStyle::kBackground)) {
        const int32_t step = background->GetWidth();
        for (int32_t x = 0; step >= 1 && x < GetWidth(); x += step) {
            background->Draw(ticks, canvas, UIPoint(x, 0));
        }
    }
    if (const UIImageStyle* cap = style->GetImage(base + UIDropdownboxStyle::kStartCap)) {
        cap->Draw(ticks, canvas, UIPoint(0, 0));
    }
    if (const UIImageStyle* arrow = style->GetImage(base + UIDropdownboxStyle::kDownArrow)) {
        arrow->Draw(ticks, canvas, UIPoint(GetWidth() - arrow->GetWidth(), 0));
    }
    if (!mDataSource || !mRowTemplate) {
        return;
    }
    canvas.CountDrawnWidget();
    UIData* record = GetSelectedItem();
    if (record == nullptr) {
        return;
    }
    const UITemplateCache::WidgetList* widgets = mRowCache.GetWidgets(record);
    if (widgets == nullptr) {
        mRowCache.Build(record, *mRowTemplate, this);
        widgets = mRowCache.GetWidgets(record);
    }
    if (widgets == nullptr) {
        return;
    }
    const UIRect& padding = style->GetPadding();
    canvas.PushState();
    canvas.Translate(padding.left, padding.top);
    if (canvas.Clip(0, 0, GetWidth() - padding.left - padding.right,
                    GetHeight() - padding.top - padding.bottom)) {
        UIObjectList children;
        for (const UIRef<UIWidget>& widget : *widgets) {
            children.push_back(widget.Get());
        }
        RenderChildren(canvas, children);
    }
    canvas.PopState();
}

void UIDropdownbox::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    (void)code;
    if ((mDataSource && server == static_cast<UINotificationServer*>(mDataSource.Get())) ||
        (mRowTemplate && server == static_cast<UINotificationServer*>(mRowTemplate.Get()))) {
        mRowCache.Clear();
    }
}
