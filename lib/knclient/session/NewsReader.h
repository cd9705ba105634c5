#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The data source the news items go to (the UI's "Datasources.News").
class NewsDataSourceInterface {
public:
    using Properties = std::vector<std::pair<std::string, std::u16string>>;

    virtual ~NewsDataSourceInterface() = default;
    // Removes every item.
    virtual void Clear() = 0;
    // Appends one item with its properties in the order given.
    virtual void AddItem(const Properties& properties) = 0;
};

// Fills the news data source from a local UTF-16 news file: items between
// "<item>" and "</item>", each with a title, a "<mm-dd-yy>" date and a body.
class NewsReader {
public:
    using DataSourceFinder = std::function<NewsDataSourceInterface*()>;
    // The user's short date text of a day (two-digit year).
    using DateFormatter = std::function<std::u16string(int day, int month, int year)>;

    NewsReader();

    void SetDataSourceFinder(DataSourceFinder finder) { mFinder = std::move(finder); }
    void SetDateFormatter(DateFormatter formatter) { mFormatter = std::move(formatter); }
    // The configured language code; "en" and codes that are not 1 to 8
    // letters, digits, "-" or "_" use the plain news file only.
    void SetLanguage(const std::string& code) { mLanguage = code; }
    // Folder the news files are read from (the working directory when empty).
    void SetFolder(const std::string& folder) { mFolder = folder; }

    void Load();
    void ParseItem(const std::u16string& item);
    bool ParseDate(const std::u16string& item, int& day, int& month, int& year,
                   int64_t& numeric) const;
    // Reads a whole file as UTF-16, little-endian; an odd last byte is dropped.
    static bool ReadFile(const std::string& path, std::u16string& text);
    // Whether a language code may become part of a file name.
    static bool IsValidLanguageCode(const std::string& code);
    // "%02u/%02u/%02u" of month, day and year.
    static std::u16string DefaultDateText(int day, int month, int year);

private:
    std::string PathOf(const std::string& name) const;

    NewsDataSourceInterface* mDataSource = nullptr;
    DataSourceFinder mFinder;
    DateFormatter mFormatter;
    std::string mLanguage = "en";
    std::string mFolder;
};
