#pragma once
#include <string>
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/UINotificationServer.h"
#include "ui/UIPropertyTable.h"
#include "ui/markup/UIToken.h"

class UIData;
class UILoader;
class UIWidget;

// Markup kept as tokens instead of being built: the widgets of one list row,
// grid cell, drop-down entry or tooltip.  Instantiate replays the tokens
// through a loader after every $key$ in them has been replaced by a data
// record's property of that name.  A change of the markup is sent as code 0.
class UITemplate : public UIWithProperties<UITemplate, UIBaseObject>, public UINotificationServer {
public:
    using WidgetList = std::vector<UIRef<UIWidget>>;

    UITemplate() = default;

    int32_t TypeId() const override { return UITypeId::Template; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITemplate>(); }
    static const UIPropertyTable<UITemplate>& Properties();

    // Appends a copy (the loader hands over the content of the element).
    void AddToken(const UIToken& token) { mTokens.push_back(token); }
    const std::vector<UIToken>& GetTokens() const { return mTokens; }
    // The size each built row or cell is given.
    void SetSize(int32_t width, int32_t height) { mSize = UIPoint{width, height}; }
    UIPoint GetSize() const { return mSize; }

    // Replaces the tokens with the markup read from text, then sends code 0.
    // Malformed markup: the reader's error goes to the UI log, the tokens
    // read before it stay and nothing is sent.
    void SetTemplateText(const std::u16string& text);
    void SetMarkup(const std::u16string& text) { SetTemplateText(text); }
    // Appends the tokens as markup, one per line (CR LF).
    void GetTemplateText(std::u16string& out) const;

    // Builds the tokens' objects on the loader, every $key$ replaced by the
    // record's property (empty when it has none).  Top-level widgets are
    // appended to the list, held; every other top-level object is let go at
    // once, and one that opened an element takes nothing of its content.
    void Instantiate(UILoader& loader, const UIData* record, WidgetList* widgets) const;

    // Copies text with each $key$ replaced by the record's property of that
    // name; "$$" gives nothing and a key may run to the end of the text.
    static void SubstituteKeys(std::u16string_view text, const UIData* record, std::u16string& out);
    // Attributes that may hold a script: any dot-separated part of the name
    // begins with "on".  Their $key$ stay as written, so record data never
    // becomes a widget script.
    static bool IsScriptAttribute(std::string_view name);

private:
    UIPoint mSize{0, 0};
    std::vector<UIToken> mTokens;
};
