/*
 * Connects the front-end screens to the UI's data sources. FindOrMakeDataSource supplies a named
 * source, LoadNewsInto has a NewsReader write into one through the NewsRows adapter, and
 * ReadRowText reads a single property back from a row.
 */
#include "knclient/frontend/FrontEndData.h"

#include "knclient/frontend/FrontEndServices.h"
#include "knclient/session/NewsReader.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"

namespace {
namespace FILE_LOCAL {

// The news reader's rows as records of the UI's data source.
class NewsRows final : public NewsDataSourceInterface {
public:
    // Keeps only a reference, so the source must outlive the adapter.
    explicit NewsRows(UIDataSource& source) : mSource(source) {}
    void Clear() override { mSource.Clear(); }
    void AddItem(const Properties& properties) override {
        UIRef<UIData> row = MakeUIRef<UIData>();
        for (const auto& [name, value] : properties) {
            (void)row->SetProperty(name, value);
        }
        (void)mSource.AddChild(row.Get());
    }

private:
    UIDataSource& mSource;
};

}  // namespace FILE_LOCAL
}  // namespace

UIDataSource* FindOrMakeDataSource(KorvaneUI& ui, const char* name) {
    const std::string path = std::string("Datasources.") + name;
    if (auto* source = static_cast<UIDataSource*>(ui.FindUIObject(path, UITypeId::DataSource))) {
        return source;
    }
    auto* folder = static_cast<UIPage*>(ui.FindUIObject("Datasources", UITypeId::Page));
    if (folder == nullptr) {
        return nullptr;
    }
    UIRef<UIDataSource> made = MakeUIRef<UIDataSource>();
    made->SetName(name);
    // The local reference ends on return, so the raw pointer is handed out only once the folder
    // has accepted the source; otherwise the result is null.
    if (!folder->AddChild(made.Get())) {
        return nullptr;
    }
    return made.Get();
}

void LoadNewsInto(UIDataSource& source, const FrontEndServices& services) {
    // Declared before the reader, whose finder captures it by reference, so it is destroyed after
    // the reader.
    FILE_LOCAL::NewsRows rows(source);
    NewsReader reader;
    reader.SetLanguage(services.GetLanguage());
    reader.SetFolder(services.GetNewsFolder());
    reader.SetDataSourceFinder([&rows]() -> NewsDataSourceInterface* { return &rows; });
    reader.SetDateFormatter(&NewsReader::DefaultDateText);
    // Comes last, since the language, folder, finder and date format must be set before loading.
    reader.Load();
}

std::u16string ReadRowText(const UIBaseObject* row, const char* name) {
    std::u16string value;
    // A null row is allowed and gives an empty text.
    if (row != nullptr) {
        (void)row->GetProperty(name, value);
    }
    return value;
}
