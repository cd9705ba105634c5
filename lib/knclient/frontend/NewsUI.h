#pragma once
#include <string>

#include "knclient/frontend/ScreenHooks.h"
#include "knclient/ui/KNUIModule.h"
#include "ui/UIEventCallback.h"

class FrontEndServices;
class KorvaneUI;
class UIButton;
class UIDataSource;
class UIListbox;
class UIText;
class UIWidget;

// The news page ("News"): one article in full (heading, date, text) and, on
// request, the archive list to pick another from.  The articles are read
// into "Datasources.News" while the page shows.  Next returns to the pages
// shown before.
class NewsUI final : public KNUIModule, public UIEventCallback {
public:
    NewsUI(KorvaneUI& ui, FrontEndServices& services);
    ~NewsUI() override;

    void AttachPage(UIPage* page) override;
    void DetachPage() override;
    void Update(uint32_t milliseconds) override { (void)milliseconds; }

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDataChanged(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;

    // Selects the first article when none is, and shows the selected one.
    void ShowSelectedArticle();
    // The news rows (made under "Datasources" when the markup has none).
    UIDataSource* FindNewsSource();

private:
    void Unhook();

    KorvaneUI& mUI;
    FrontEndServices& mServices;
    UIPage* mBoundPage = nullptr;
    ScreenHooks mHooks{*this};
    UIPage* mNewsPage = nullptr;
    UIPage* mArchivePage = nullptr;
    UIListbox* mArchiveList = nullptr;
    UIButton* mArchiveClose = nullptr;
    UIButton* mHeading = nullptr;
    UIText* mDate = nullptr;
    UIButton* mArchiveOpen = nullptr;
    UIText* mText = nullptr;
    UIButton* mNext = nullptr;
};
