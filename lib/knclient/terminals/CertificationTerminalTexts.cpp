// The certification screen's three text lines: the information text of the
// selected certification, the points left and the unlearn timer.
#include <algorithm>
#include <vector>

#include "core/text/TextConversion.h"
#include "knclient/terminals/CertificationTerminalUI.h"
#include "knclient/terminals/TerminalTexts.h"
#include "knclient/terminals/TerminalWidgets.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/avatar/Certifications.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "ui/UIData.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Stands for an empire without its own texts: EmpireText adds no suffix for it, and TextEmpire
// answers it when there is neither an avatar nor a terminal.
constexpr int32_t kNoEmpireSuffix = 3;
constexpr uint32_t kNeedsImprint = 1u << 2;

std::u16string Text(StringTable& strings, const std::string& key) {
    return strings.GetString(key.c_str());
}

}  // namespace FILE_LOCAL
}  // namespace

// The player's empire wins over the terminal's, so the texts follow the player even at a terminal
// of another empire.
int32_t CertificationTerminalUI::TextEmpire() const {
    if (const Avatar* avatar = GetAvatar()) {
        return avatar->GetEmpire();
    }
    return GetTerminal() != nullptr ? GetTerminal()->GetEmpire() : FILE_LOCAL::kNoEmpireSuffix;
}

// Looks up key plus name, with "_" and the empire's code added only for an empire-specific
// certification. Name must not be null, which GetTitle and GetDescription check before calling.
// With the key "@Cert_" and a name X the lookup is "@Cert_X", or "@Cert_X_" followed by the code.
std::u16string CertificationTerminalUI::EmpireText(const std::string& key, StringRef name) const {
    std::string full = key + name.c_str();
    const int32_t empire = TextEmpire();
    if (IsEmpireSpecificCertification(name) && empire != FILE_LOCAL::kNoEmpireSuffix) {
        // An empire without a code leaves the key unsuffixed.
        if (const char* code = EmpireCode(empire)) {
            full += std::string("_") + code;
        }
    }
    return FILE_LOCAL::Text(Context().strings, full);
}

std::u16string CertificationTerminalUI::GetTitle(StringRef name) const {
    return name.IsNull() ? std::u16string() : EmpireText("@Cert_", name);
}

std::u16string CertificationTerminalUI::GetDescription(StringRef name) const {
    return name.IsNull() ? std::u16string() : EmpireText("@CertDescription_", name);
}

// Puts at most one note about the selected row ahead of its description, then lists the
// certifications that depend on it. An acquired selection is looked at first. For one not yet
// acquired the order is imprint, prerequisites, points, so a lack of points is told only once the
// other two are met.
void CertificationTerminalUI::UpdateInfoText() {
    if (mItemInfoText == nullptr) {
        return;
    }
    UIData* row = SelectedRow(mAcquiredListbox);
    const bool acquired = row != nullptr;
    if (!acquired) {
        row = SelectedRow(mUnacquiredListbox);
    }
    // Starting at -1 makes a row without a price fail the test below. The "internationalize" text
    // itself is not used; only its presence counts.
    int32_t price = -1;
    std::u16string display;
    const bool isCertification = row != nullptr && row->GetPropertyInteger("price", price) &&
                                 price >= 0 && row->GetProperty("internationalize", display);
    Avatar* avatar = GetAvatar();
    std::u16string text;
    if (avatar != nullptr && ListIndex() == 0 && isCertification) {
        const StringRef name = InternName(row->GetName().c_str());
        if (acquired) {
            if (IsDefaultCertification(name)) {
                text = FILE_LOCAL::Text(Context().strings, "@CertificationIsPermanent") +
                       terminaltexts::kSeparator;
            }
        } else if ((GetCertificationInfo(name).flags & FILE_LOCAL::kNeedsImprint) != 0 &&
                   !avatar->TestAvatarFlag(Avatar::kImprinted)) {
            // The difference is taken in 64 bits and held at zero, so captures beyond the
            // requirement cannot wrap: 5 required and 7 captured give -2, shown as 0.
            const int64_t needed = std::max<int64_t>(
                0, static_cast<int64_t>(avatar->GetBfmImprintCaptureRequirement()) -
                       static_cast<int64_t>(avatar->GetCavernCaptures()));
            // The count travels inside the key, between "^" and "~": 3 captures still needed end
            // the key in "^3~".
            text = FILE_LOCAL::Text(Context().strings, "@CertificationRequiresBFMImprint^" +
                                                           std::to_string(needed) + "~") +
                   terminaltexts::kSeparator;
        } else if (avatar->GetCertifications() == nullptr ||
                   avatar->HasAllCertifications(GetCertificationPrerequisites(name))) {
            // Also reached when the avatar has no certification set, which keeps the branch below
            // free to use that set without a check.
            if (avatar->GetAvailableCertificationPoints() < price) {
                text = FILE_LOCAL::Text(Context().strings, "@CertificationNotEnoughPoints") +
                       terminaltexts::kSeparator;
            }
        } else {
            // Only the first missing prerequisite is named, even when there are several.
            std::vector<StringRef> missing;
            avatar->GetCertifications()->GetMissingPrerequisites(missing, name);
            text = terminaltexts::CheckedFormat(
                       Context().strings, "@CertificationHasPrerequisite",
                       {WideArg(missing.empty() ? std::u16string() : GetTitle(missing.front()))}) +
                   terminaltexts::kSeparator;
        }
        text += GetDescription(name);
        // The certifications that need this one.
        std::vector<StringRef> names;
        GetCertificationNames(names);
        // The id serves as a bit index into the other certifications' prerequisites, so it is
        // checked for range before the cast, where a negative id would become a huge index.
        const int32_t number = GetCertificationId(name);
        bool first = true;
        for (StringRef other : names) {
            if (other == name || number < 0 || number >= kCertificationCount ||
                !GetCertificationPrerequisites(other).test(static_cast<size_t>(number))) {
                continue;
            }
            // The heading waits for the first dependent certification, so one that nothing needs
            // gets no empty heading.
            if (first) {
                text += u"\n\n" +
                        FILE_LOCAL::Text(Context().strings, "@CertificationPrerequisiteMessage");
                first = false;
            }
            text += u"\n  " + GetTitle(other);
        }
    }
    // Runs without a usable selection too, which clears the text of the previous row.
    mItemInfoText->SetText(text);
    mItemInfoText->SetScrollLocation(UIPoint(0, 0));
}

void CertificationTerminalUI::UpdateAvailablePoints() {
    if (mAvailableCurrency == nullptr) {
        return;
    }
    const Avatar* avatar = GetAvatar();
    if (avatar == nullptr) {
        mAvailableCurrency->SetLocalText(std::u16string());
        return;
    }
    // Pages other than the first show zero points, whatever the avatar has left.
    const int32_t points = ListIndex() == 0 ? avatar->GetAvailableCertificationPoints() : 0;
    mAvailableCurrency->SetLocalText(terminaltexts::CheckedFormat(
        Context().strings, "@CertificationAvailableCredits", {WideArg(points)}));
}

void CertificationTerminalUI::UpdateUnlearnTime() {
    if (mUnlearnTime == nullptr || mUnlearnRect == nullptr) {
        return;
    }
    const Avatar* avatar = GetAvatar();
    const uint32_t left =
        avatar != nullptr && ListIndex() == 0 ? avatar->GetCertificationCooldown() : 0;
    // Shown means running: a timer that ends before the next periodic look
    // still gets that look's rebuild, which hides the line again.
    mUnlearnTimerRunning = left != 0;
    if (left == 0) {
        mUnlearnTime->SetLocalText(std::u16string());
        (void)mUnlearnTime->SetVisible(false);
        (void)mUnlearnRect->SetVisible(false);
        return;
    }
    // The time left is in seconds: 7384 gives 2 hours, (7384 - 7200) / 60 = 3 minutes and 7384 %
    // 60 = 4 seconds.
    const uint32_t hours = left / 3600;
    const uint32_t minutes = (left - hours * 3600) / 60;
    char16_t clock[32] = {};
    (void)FormatHoursMinutesSeconds(clock, hours, minutes, left % 60, false);
    mUnlearnTime->SetLocalText(terminaltexts::CheckedFormat(
        Context().strings, "@CertificationUnlearnTimeRemaining", {WideArg(clock)}));
    (void)mUnlearnTime->SetVisible(true);
    (void)mUnlearnRect->SetVisible(true);
}
