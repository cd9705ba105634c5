#include "ui/IMEInterface.h"

#include <algorithm>
#include <string>

#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {

template <class T>
T* ChildOf(const UIPage* page, std::string_view name, int32_t typeId) {
    if (page == nullptr) {
        return nullptr;
    }
    UIBaseObject* child = page->GetChild(name);
    return child != nullptr && child->IsA(typeId) ? static_cast<T*>(child) : nullptr;
}

std::u16string Number(uint32_t n) {
    return UIUtils::NarrowToWide(std::to_string(n));
}

std::u16string Digit(uint32_t n) {
    return std::u16string(1, static_cast<char16_t>(u'0' + n % 10));
}

}  // namespace

void IMEInterface::AttachPages(UIPage* root) {
    if (root == nullptr) {
        return;
    }
    mRoot = root;
    mImePage = ChildOf<UIPage>(root, "IME", UITypeId::Page);
    mVerticalPage = mHorizontalPage = nullptr;
    mHorizontalInfo = mVerticalInfo = mHorizontalText = nullptr;
    mVerticalList = nullptr;
    mVerticalSource = nullptr;
    if (mImePage == nullptr) {
        return;
    }
    UIPage* vertical = ChildOf<UIPage>(mImePage, "VerticalIMEPage", UITypeId::Page);
    UIPage* horizontal = ChildOf<UIPage>(mImePage, "HorizontalIMEPage", UITypeId::Page);
    if (vertical == nullptr || horizontal == nullptr) {
        return;
    }
    mVerticalPage = vertical;
    mHorizontalPage = horizontal;
    mHorizontalInfo = ChildOf<UIText>(horizontal, "CandidateInfo", UITypeId::Text);
    mVerticalInfo = ChildOf<UIText>(vertical, "CandidateInfo", UITypeId::Text);
    mVerticalList = ChildOf<UIListbox>(vertical, "CandidateList", UITypeId::Listbox);
    mVerticalSource = mVerticalList != nullptr ? mVerticalList->GetDataSource() : nullptr;
    mHorizontalText = ChildOf<UIText>(horizontal, "CandidateList", UITypeId::Text);
}

void IMEInterface::Show() {
    if (mImePage == nullptr) {
        return;
    }
    if (UIInputMethod::State().verticalCandidates) {
        ShowVerticalCandidates();
    } else {
        ShowHorizontalCandidates();
    }
    mImePage->SetVisible(true);
}

void IMEInterface::Hide() {
    for (UIPage* page : {mImePage, mVerticalPage, mHorizontalPage}) {
        if (page != nullptr) {
            page->SetVisible(false);
        }
    }
    ResetCandidatePaging();
}

void IMEInterface::ResetCandidatePaging() {
    mPageStarts.assign(1, 0);
    mPageIndex = 0;
    mPagedComposition.clear();
}

void IMEInterface::ShowVerticalCandidates() {
    if (mVerticalPage == nullptr || mVerticalList == nullptr || mVerticalSource == nullptr) {
        return;
    }
    const IMEState& ime = UIInputMethod::State();
    if (mVerticalInfo != nullptr) {
        mVerticalInfo->SetLocalText(Number(ime.candidateSelection + 1) + u"/" +
                                    Number(ime.candidateCount));
    }
    mVerticalSource->Clear();
    if (ime.candidateCount == 0) {
        mVerticalPage->SetVisible(false);
        return;
    }
    const uint32_t start = mPageStarts[static_cast<size_t>(mPageIndex)];
    const uint32_t count =
        std::min<uint32_t>(ime.candidateCount, static_cast<uint32_t>(ime.candidates.size()));
    for (uint32_t i = start; i < start + ime.candidatePageSize && i < count; ++i) {
        UIRef<UIData> record = MakeUIRef<UIData>();
        record->SetName("Candidate");
        (void)record->SetProperty("Num", Digit(i + 1));
        (void)record->SetProperty("Candidate", ime.candidates[i]);
        (void)mVerticalSource->AddChild(record.Get());
    }
    mVerticalList->SetSelectedItemIndex(ime.candidateHighlight);
    mVerticalPage->SetVisible(true);
    (void)mImePage->MoveChild(mVerticalPage, UIBaseObject::kMoveToFront);
    if (mRoot != nullptr) {
        (void)mRoot->MoveChild(mImePage, UIBaseObject::kMoveToFront);
    }
}

void IMEInterface::ShowHorizontalCandidates() {
    if (mHorizontalPage == nullptr || mHorizontalText == nullptr) {
        return;
    }
    const IMEState& ime = UIInputMethod::State();
    const uint32_t count =
        std::min<uint32_t>(ime.candidateCount, static_cast<uint32_t>(ime.candidates.size()));
    if (mHorizontalInfo != nullptr) {
        mHorizontalInfo->SetLocalText(Number(ime.candidateSelection + 1) + u"/" +
                                      Number(ime.candidateCount));
    }
    if (ime.composition != mPagedComposition) {
        ResetCandidatePaging();
    }
    mHorizontalText->SetLocalText(u"");
    if (count == 0) {
        mHorizontalPage->SetVisible(false);
        return;
    }
    const uint32_t pageSize = std::max(1u, ime.candidatePageSize);
    const uint32_t sel = std::min(ime.candidateSelection, count - 1);
    // Each pass either fills the page holding the selection or opens the
    // next page at a later candidate, so the passes end: a candidate starts
    // at most one page, and every page shows at least one candidate.
    for (;;) {
        uint32_t start = std::min(mPageStarts[static_cast<size_t>(mPageIndex)], count - 1);
        while (sel < start && mPageIndex > 0) {
            --mPageIndex;
            start = mPageStarts[static_cast<size_t>(mPageIndex)];
        }
        const uint32_t end = start + pageSize;
        if (sel >= end) {
            ++mPageIndex;
            mPageStarts.resize(static_cast<size_t>(mPageIndex), 0);
            mPageStarts.push_back(sel);
            continue;
        }
        std::u16string text;
        uint32_t m = start;
        const UITextStyle* font = mHorizontalText->GetFont();
        for (; m < end && m < count; ++m) {
            std::u16string entry = Digit(m - start + 1) + u":" + ime.candidates[m];
            if (static_cast<int32_t>(m) == ime.candidateHighlight) {
                entry = u"\\#00ff00" + entry + u"\\/c";
            }
            const std::u16string next = text + entry;
            UIPoint size;
            UILineStarts lines;
            if (font != nullptr) {
                font->LayoutText(next, mHorizontalText->GetWidth(), size, &lines, nullptr, true,
                                 true, nullptr);
            }
            // A candidate that does not fit ends the page, unless it is the
            // page's first: a page always shows one.
            if (lines.size() > 2 && m > start) {
                UIInputMethod::SetCandidatePageSize(m - start);
                break;
            }
            text = next;
            if (lines.size() > 2) {
                ++m;
                break;
            }
        }
        mHorizontalText->SetLocalText(text);
        mPagedComposition = ime.composition;
        if (sel >= m) {
            ++mPageIndex;
            mPageStarts.resize(static_cast<size_t>(mPageIndex), 0);
            mPageStarts.push_back(m);
            UIInputMethod::SetCandidatePageStart(sel);
            continue;
        }
        break;
    }
    mHorizontalPage->SetVisible(true);
    (void)mImePage->MoveChild(mHorizontalPage, UIBaseObject::kMoveToFront);
    if (mRoot != nullptr) {
        (void)mRoot->MoveChild(mImePage, UIBaseObject::kMoveToFront);
    }
}

void IMEInterface::PositionCandidatePage(UIWidget* widget) {
    UIPage* page = UIInputMethod::State().verticalCandidates ? mVerticalPage : mHorizontalPage;
    if (widget == nullptr || page == nullptr || mImePage == nullptr) {
        return;
    }
    const UIPoint at = widget->GetWorldLocation();
    const int32_t pw = page->GetWidth();
    const int32_t ph = page->GetHeight();
    int32_t y = at.y + widget->GetHeight();
    if (mImePage->GetHeight() < y + ph) {
        y = ph < at.y ? at.y - ph : 0;
    }
    int32_t x = at.x;
    if (mImePage->GetWidth() < x + pw) {
        const int32_t right = at.x + widget->GetWidth();
        x = pw < right ? right - pw : 0;
    }
    page->SetLocationXY(x, y);
}
