// Markup loading through the client's loader, with the client's own widget
// tags, and the one-time localisation of a page's texts.
#include "core/text/TextConversion.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/canvas/SkelLoader.h"
#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knclient/ui/overlay/CUIWeatherOverlay.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/markup/UILoaderExtension.h"

// Builds widget trees from markup and swaps a page's "@" texts for localized ones. The loader gets
// its skip list and the client's tags before Load, which reads the markup with them. With
// skipOnDemand the files of kOnDemandPages stay out; FindOrLoadPage fetches them singly later.
UIRef<UIPage> KorvaneUI::LoadUIFile(const std::string& name, bool skipOnDemand,
                                    UIBaseObject* parent) {
    SkelLoader loader;
    if (skipOnDemand) {
        for (const OnDemandPage& row : kOnDemandPages) {
            loader.AddSkippedResource(row.file);
        }
    }
    loader.RegisterTag("GameObjectView", UIStandardLoader<UIGameObjectView>::Instance());
    loader.RegisterTag("OverheadMap", UIStandardLoader<UIOverheadMap>::Instance());
    loader.RegisterTag("WeatherOverlay", UIStandardLoader<CUIWeatherOverlay>::Instance());
    return loader.Load(name, parent);
}

void KorvaneUI::LocalizePageTexts(UIPage* page) {
    // The "_i" property marks a finished page, so showing it again costs nothing, and a text set
    // to an "@" key afterwards stays as it is.
    if (page == nullptr || page->HasProperty("_i")) {
        return;
    }
    (void)page->SetProperty("_i", u"!");
    UIObjectList children;
    page->GetChildren(children);
    StringTable& table = StringTable::GetInstance();
    for (UIBaseObject* child : children) {
        std::u16string text;
        if (child->GetProperty("Text", text) && !text.empty() && text[0] == u'@') {
            std::u16string localized;
            std::string key;
            (void)ToNarrowString(text, key);
            // The key keeps its "@": a text "@Login" is looked up as "@Login".
            table.CopyString(key.c_str(), localized);
            (void)child->SetProperty("Text", localized);
        }
        // Nested pages carry their own mark.
        if (child->IsA(UITypeId::Page)) {
            LocalizePageTexts(static_cast<UIPage*>(child));
        }
    }
}
