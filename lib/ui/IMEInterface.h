#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIInputMethod.h"

class UIDataSource;
class UIListbox;
class UIPage;
class UIText;
class UIWidget;

// The UI side of the input method: the candidate pages the markup provides
// under the root page ("IME" with "VerticalIMEPage" and
// "HorizontalIMEPage"), filled from the input method's candidates, paged,
// placed beside the focused text box, shown and hidden.  The pages stay
// owned by the page tree; without an "IME" page everything is a no-op.
// The program's own form posts the notices and types the characters.
class IMEInterface : public UIInputMethodInterface {
public:
    IMEInterface() { ResetCandidatePaging(); }

    void AttachPages(UIPage* root) override;
    void Show() override;
    void Hide() override;
    void OnCompositionEnded() override { ResetCandidatePaging(); }
    void ShowVerticalCandidates();
    void ShowHorizontalCandidates();
    void ResetCandidatePaging();
    // Below the widget, else above it; its right edge kept on the screen.
    void PositionCandidatePage(UIWidget* widget) override;

    UIPage* GetImePage() const { return mImePage; }
    UIPage* GetVerticalPage() const { return mVerticalPage; }
    UIPage* GetHorizontalPage() const { return mHorizontalPage; }
    int32_t GetPageIndex() const { return mPageIndex; }
    const std::vector<uint32_t>& GetPageStarts() const { return mPageStarts; }

private:
    UIPage* mRoot = nullptr;
    UIPage* mImePage = nullptr;
    UIPage* mVerticalPage = nullptr;
    UIPage* mHorizontalPage = nullptr;
    UIText* mHorizontalInfo = nullptr;
    UIText* mVerticalInfo = nullptr;
    UIListbox* mVerticalList = nullptr;
    UIDataSource* mVerticalSource = nullptr;
    UIText* mHorizontalText = nullptr;
    std::u16string mPagedComposition;
    int32_t mPageIndex = 0;
    std::vector<uint32_t> mPageStarts;
};
