/*
 * Stores a record's properties together with their localized companions and tells observers after
 * each successful set. SetProperty writes the property, brings its companion into line and only
 * then sends code 0, so observers find both up to date. A new language is applied by running the
 * stored values through SetProperty again.
 */
#include "ui/UIData.h"

#include "ui/UIManager.h"

namespace {

constexpr std::string_view kLocal = "Local";

std::string CompanionOf(std::string_view name) {
    std::string companion(kLocal);
    companion += name;
    return companion;
}

}  // namespace

bool UIData::IsLocalName(std::string_view name) {
    return UIUtils::StartsWithNoCase(name, kLocal);
}

UIRef<UIBaseObject> UIData::Clone() const {
    return MakeUIRef<UIData>();
}

void UIData::RemoveProperty(std::string_view name) {
    if (!IsLocalName(name)) {
        // For "Title" this erases "LocalTitle".
        EraseStoredProperty(CompanionOf(name));
    }
    EraseStoredProperty(name);
}

bool UIData::SetProperty(std::string_view name, const std::u16string& value) {
    if (!SetOwnProperty(name, value)) {
        return false;
    }
    if (!IsLocalName(name)) {
        const std::string companion = CompanionOf(name);
        const std::u16string localized = UIManager::GetInstance()->CreateLocalizedString(value);
        if (localized != value) {
            StoreProperty(companion, localized);
        } else {
            // The value localizes to itself, so a companion left from an earlier value has to go.
            EraseStoredProperty(companion);
        }
    }
    SendNotification(kUINotifyChanged, this);
    return true;
}

bool UIData::GetProperty(std::string_view name, std::u16string& out) const {
    return GetOwnProperty(name, out);
}

void UIData::ResetLocalizedStrings() {
    if (StoredProperties() == nullptr) {
        return;
    }
    // SetProperty adds and erases stored entries, so the walk needs a copy.
    const PropertyMap copy = *StoredProperties();
    for (const auto& [name, value] : copy) {
        if (!IsLocalName(name)) {
            (void)SetProperty(name, value);
        }
    }
}

bool UIData::IsSecretProperty(std::string_view name) const {
    if (mSecrets.count(name) != 0) {
        return true;
    }
    // "LocalTitle" is secret when "Title" is: the prefix is cut off before the lookup.
    return IsLocalName(name) && mSecrets.count(name.substr(kLocal.size())) != 0;
}

void UIData::SetSecret(std::string_view name, bool secret) {
    if (secret) {
        mSecrets.emplace(name);
    } else {
        auto found = mSecrets.find(name);
        if (found != mSecrets.end()) {
            mSecrets.erase(found);
        }
    }
}
