#pragma once
#include <set>
#include <string>

#include "ui/markup/UILoader.h"

// The client's markup loader: files come whole from the asset database
// (packs included), and names in the skip set read as empty, so an include
// of them contributes nothing.
class SkelLoader : public UILoader {
public:
    SkelLoader() = default;
    // True with all the bytes of the entry, zero bytes included (the markup
    // reader then names the place of a stray zero in the UI log instead of
    // the rest of the file going unread); true with the text untouched for a
    // skipped name; false for a name the database does not have or one that
    // could leave the content folder.
    [[nodiscard]] bool ReadResource(const std::string& name, std::string& text) override;
    void AddSkippedResource(const std::string& name) { mSkipped.insert(name); }

private:
    std::set<std::string> mSkipped;
};
