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

const UIPropertyTable<UIDropdownbox>& UIDropdownbox::Properties() {
    using C = UIDropdownbox;
    static const UIPropertyTable<C> table{
        UIProperty::ReferenceThrough<&C::mDataSource, &C::SetDataSource, UITypeId::DataSource>(
            "DataSource"),
        UIProperty::Stored<C>("OnSelect"),
        UIProperty::Accessor<&C::GetSelectedItemIndex, &C::SetSelectedItemIndex,
                             &UIUtils::ParseLong, &UIUtils::FormatLong>("SelectedItemIndex"),
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::DropdownboxStyle>("Style"),
        UIProperty::ReferenceThrough<&C::mRowTemplate, &C::SetRowTemplate, UITypeId::Template>(
            "RowTemplate"),
        UIProperty::Stored<C>(FILE_LOCAL::kOpenSound),
        UIProperty::Stored<C>(FILE_LOCAL::kCloseSound),
    };
    return table;
}

bool UIDropdownbox::SetProperty(std::string_view name, const std::u16string& value) {
    const std::string_view rest = FILE_LOCAL::SelectedItemProperty(name);
    if (!rest.empty()) {
        UIData* record = GetSelectedItem();
        return record != nullptr && record->SetProperty(rest, value);
    }
    return UIWithProperties::SetProperty(name, value);
}

bool UIDropdownbox::GetProperty(std::string_view name, std::u16string& out) const {
    const std::string_view rest = FILE_LOCAL::SelectedItemProperty(name);
    if (!rest.empty()) {
        const UIData* record = GetSelectedItem();
        return record != nullptr && record->GetProperty(rest, out);
    }
    return UIWithProperties::GetProperty(name, out);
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
    // At the front of the container's children, which draw from the back to
    // the front: the open list lies over the box's siblings and takes the
    // clicks there (at the back it opened beneath them, out of reach).
    container->PrependChildUnowned(page.Get());
    container->PrependChildUnowned(list.Get());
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
        container->PrependChildUnowned(bar.Get());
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
