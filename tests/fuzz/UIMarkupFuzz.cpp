// UI markup: the token reader over the whole text, then the loader's parse
// with its includes (served from memory, never from disk) and every template
// it made built once for a record.
#include <memory>
#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "core/Services.h"
#include "ui/UIData.h"
#include "ui/UILog.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/markup/UILoader.h"
#include "ui/markup/UIToken.h"
#include "ui/templates/UITemplate.h"
#include "ui/templates/UITemplateCache.h"

namespace {

class MemoryLoader : public UILoader {
public:
    bool ReadResource(const std::string& name, std::string& text) override {
        if (name == "inc.ui") {
            text = "<Text name=Included>inc</Text></Page><Page>";
            return true;
        }
        return false;
    }
};

void ReadAllTokens(std::string_view text) {
    size_t position = 0;
    UIToken token;
    std::string error;
    std::string written;
    while (position < text.size()) {
        const size_t before = position;
        if (token.Read(text, position, error)) {
            token.Write(written);
        } else if (!error.empty()) {
            break;
        }
        if (position <= before || position > text.size()) {
            __builtin_trap();
        }
    }
}

void BuildTemplates(const UIObjectList& objects, UITemplateCache& cache, UIData& record,
                    UIBaseObject& parent, int depth) {
    if (depth > 64) {
        return;
    }
    for (UIBaseObject* object : objects) {
        if (object->IsA(UITypeId::Template)) {
            cache.Build(&record, *static_cast<UITemplate*>(object), &parent);
        }
        UIObjectList children;
        object->GetChildren(children);
        BuildTemplates(children, cache, record, parent, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The hub owns the log: lines go nowhere, never to a file in the
    // working folder.
    static UILog* const log = Services::Install(std::make_unique<UILog>("/dev/null"));
    (void)log;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadAllTokens(text);
    {
        UIRef<UIPage> parent = MakeUIRef<UIPage>();
        UIRef<UIData> record = MakeUIRef<UIData>();
        (void)record->SetProperty("Name", u"Alice");
        (void)record->SetProperty("Label.Text", u"$Name$");
        UITemplateCache cache;
        MemoryLoader loader;
        UIObjectList objects;
        (void)loader.ParseResource(text, objects);
        BuildTemplates(objects, cache, *record, *parent, 0);
        cache.Clear();
    }
    UIManager::DestroyInstance();
    return 0;
}
