#pragma once
#include <cstdint>

#include "ui/UIBaseObject.h"
#include "ui/UINotificationServer.h"

// A named record of name and value pairs that screens fill and list widgets
// show.  For each property not named "local..." the record keeps a "Local"
// companion with the localized form of the value whenever that differs.
// Every change is sent as code 0 to the record's observers (its source).
//
// A record keeps its own properties: names beginning with "/", "../" or
// "parent." are stored on the record like any other, so a name that came
// from outside data never reaches a widget above it.
class UIData : public UIBaseObject, public UINotificationServer {
public:
    UIData() = default;

    int32_t TypeId() const override { return UITypeId::Data; }
    UIRef<UIBaseObject> Clone() const override;
    // Removes the "Local" companion first; nothing is sent.
    void RemoveProperty(std::string_view name) override;
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    // Sets every property again, so the companions follow a new language.
    void ResetLocalizedStrings() override;
    bool IsSecretProperty(std::string_view name) const override;

    // Not a property: set by the code that fills the record, and what data
    // sources find records by.
    int32_t GetId() const { return mId; }
    void SetId(int32_t id) { mId = id; }

    // Marks a property whose value (and that of its companion) the UI log
    // writes as "<redacted>".
    void SetSecret(std::string_view name, bool secret);

    // Names that get no companion: those beginning with "local".
    static bool IsLocalName(std::string_view name);

private:
    int32_t mId = 0;
    UIPropertyNameSet mSecrets;
};
