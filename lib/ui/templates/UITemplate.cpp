/*
 * Turns markup text into tokens and back, and replays the tokens through a loader to build objects
 * for one data record. SetTemplateText fills the token list, which Instantiate leaves unchanged,
 * so one template can serve many records. For each token, Instantiate makes a copy with the keys
 * filled in by SubstituteKeys, except in attributes that IsScriptAttribute picks out.
 */
#include "ui/templates/UITemplate.h"

#include "ui/UIData.h"
#include "ui/UILog.h"
#include "ui/UIWidget.h"
#include "ui/markup/UILoader.h"

const UIPropertyTable<UITemplate>& UITemplate::Properties() {
    using C = UITemplate;
    static const UIPropertyTable<C> table{
        UIProperty::Point<&C::mSize>("Size"),
        UIPropertyRow<C>{"Template",
                         [](C& o, std::string_view, const std::u16string& value) {
                             o.SetTemplateText(value);
                             return true;
                         },
                         [](const C& o, std::u16string& out) {
                             out.clear();
                             o.GetTemplateText(out);
                             return true;
                         }},
    };
    return table;
}

void UITemplate::SetTemplateText(const std::u16string& text) {
    // The old tokens go before anything is read, so empty text leaves an empty template and still
    // sends the notification.
    mTokens.clear();
    const std::string narrow = UIUtils::WideToNarrow(text);
    size_t position = 0;
    UIToken token;
    std::string error;
    while (position < narrow.size()) {
        // Read moves the position on. A false result without an error adds no token and the loop
        // goes on.
        if (token.Read(narrow, position, error)) {
            mTokens.push_back(token);
        } else if (!error.empty()) {
            UILog::Get() << error << '\n';
            return;
        }
    }
    SendNotification(kUINotifyChanged, this);
}

void UITemplate::GetTemplateText(std::u16string& out) const {
    std::string written;
    for (size_t i = 0; i < mTokens.size(); ++i) {
        // The break goes between tokens, not after the last, and is left out where the output
        // already ends in a line feed.
        if (i > 0 && (out.empty() || out.back() != u'\n')) {
            out += u"\r\n";
        }
        written.clear();
        mTokens[i].Write(written);
        out += UIUtils::NarrowToWide(written);
    }
}

// With name = "Bo", "Hi $name$!" has its dollars at 3 and 8, so the key is the 4 characters from
// 4, copying resumes at 9 and the result is "Hi Bo!". Inserted values are not searched for keys
// again. The text must not view the output string, which is cleared first.
void UITemplate::SubstituteKeys(std::u16string_view text, const UIData* record,
                                std::u16string& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'$') {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        const size_t end = text.find(u'$', i + 1);
        const size_t keyEnd = end == std::u16string_view::npos ? text.size() : end;
        const std::string key = UIUtils::WideToNarrow(text.substr(i + 1, keyEnd - i - 1));
        std::u16string value;
        if (record != nullptr && !key.empty() && record->GetProperty(key, value)) {
            out += value;
        }
        i = end == std::u16string_view::npos ? text.size() : end + 1;
    }
}

// "button.OnClick" fails at 0, then matches at 7, just after the dot. "Icon" does not match, since
// "on" must begin a part.
bool UITemplate::IsScriptAttribute(std::string_view name) {
    size_t start = 0;
    for (;;) {
        if (UIUtils::StartsWithNoCase(name.substr(start), "on")) {
            return true;
        }
        const size_t dot = name.find('.', start);
        if (dot == std::string_view::npos) {
            return false;
        }
        start = dot + 1;
    }
}

void UITemplate::Instantiate(UILoader& loader, const UIData* record, WidgetList* widgets) const {
    UIToken built;
    for (const UIToken& token : mTokens) {
        built.isText = token.isText;
        built.isOpen = token.isOpen;
        built.isClosing = token.isClosing;
        SubstituteKeys(token.name, record, built.name);
        // The same token is reused for the whole loop, so attributes of the previous one must not
        // linger.
        built.attributes.clear();
        for (const auto& [name, value] : token.attributes) {
            std::u16string& target = built.attributes[name];
            if (IsScriptAttribute(name)) {
                target = value;
            } else {
                SubstituteKeys(value, record, target);
            }
        }
        UIBaseObject* object = nullptr;
        (void)loader.CreateObjectFromToken(built, object);
        if (object == nullptr) {
            continue;
        }
        // Without a list to hold them, widgets are discarded like any other object.
        if (widgets != nullptr && object->IsA(UITypeId::Widget)) {
            widgets->emplace_back(static_cast<UIWidget*>(object));
            continue;
        }
        // Nobody will hold it: its content must not be built into it.
        if (built.isOpen) {
            loader.AbandonInnermostContainer();
        }
        loader.Discard(object);
    }
}
