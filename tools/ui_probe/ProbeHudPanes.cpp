/*
 * Opens the HUD's small panes and dialogs with made-up content, one per probe line. RunHudPaneLine
 * hands the rest of the line to the helper for its word, and a helper that lacks its window or
 * argument explains why in the error and returns false. The flair dialog also needs a player, so a
 * soldier is kept in a function's static and handed to the probe's session; ReleaseHudPanesObjects
 * destroys it.
 */
#include "ui_probe/ProbeHudPanes.h"

#include <istream>
#include <memory>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDMailPane.h"
#include "knclient/hud/windows/HUDFlairDialog.h"
#include "knclient/hud/windows/HelpPage.h"
#include "knclient/ui/KorvaneUI.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarProperties.h"
#include "ui_probe/ProbeSession.h"

namespace ui_probe {

namespace {

// The player soldier, made without an object manager: the dialog reads only
// its rank and flags.
struct Soldier {
    // The avatar is built on a pointer to this record, so the two live together; declared first,
    // the record is also destroyed last.
    AvatarProperties record;
    std::unique_ptr<Avatar> avatar;
};
Soldier& TheSoldier() {
    static Soldier soldier;
    return soldier;
}

bool ShowFlair(HUD& hud, std::istringstream& in, std::string& error) {
    int rank = 0;
    auto* dialog = hud.GetWindowAs<HUDFlairDialog>(HUDRole::kFlairDialog);
    // The window is tested after the number, yet its absence wins in the message. Rank 0 is
    // accepted, a negative one is not.
    if (!(in >> rank) || rank < 0 || dialog == nullptr || dialog->GetWidget() == nullptr) {
        error = dialog == nullptr ? "the hud page has no FlairDialog" : "flair needs a RANK";
        return false;
    }
    Soldier& soldier = TheSoldier();
    soldier.record.typeName = InternName("avatar");
    // Each flair line makes a fresh soldier, and the assignment destroys the one before. The
    // session is given the new pointer before the dialog opens, since it does not own the soldier.
    soldier.avatar = std::make_unique<Avatar>(&soldier.record, 1);
    soldier.avatar->SetBattleRank(static_cast<uint32_t>(rank));
    ProbeSession().SetPlayerObject(soldier.avatar.get(), 0, 0);
    hud.ShowFlairDialog();
    // The dialog may decline to open, so its visibility is checked rather than assumed.
    if (!dialog->IsWidgetVisible()) {
        error = "the flair dialog did not open for the soldier";
        return false;
    }
    return true;
}

bool ShowMail(HUD& hud, std::string& error) {
    auto* pane = hud.GetWindowAs<HUDMailPane>(HUDRole::kMailPane);
    if (pane == nullptr || pane->GetInbox() == nullptr) {
        error = "the hud page has no Mail pane with its inbox";
        return false;
    }
    (void)pane->SetVisible(true);
    // The dates are written year first with leading zeros, so their order as text is also their
    // order in time.
    const std::u16string older = u"2026-01-02 08:00";
    const std::u16string newer = u"2026-01-03 09:30";
    // The first mail is selected (read); the newer one sorts above it, unread.
    pane->AddMail(u"Brenn", u"Supply run", u"text", &older);
    pane->AddMail(u"Aster", u"Orders", u"text", &newer);
    return true;
}

// The help window as the program makes it on first use, on its topic.
bool ShowHelp(std::istringstream& in, std::string& error) {
    std::string topic;
    KorvaneUI* ui = KorvaneUI::GetInstance();
    if (!(in >> topic) || ui == nullptr) {
        error = ui == nullptr ? "no UI module for the help window" : "helptopic needs a TOPIC";
        return false;
    }
    // The creator is set before the topic is shown, because the window is made through it on first
    // use.
    KorvaneUI::Creators().helpPage = [](KorvaneUI& module) -> std::unique_ptr<KorvaneUIWindow> {
        return std::make_unique<HelpPageWindow>(module.Context());
    };
    ui->ShowHelpTopic(topic, false);
    return true;
}

// The HUD's message dialog with the rest of the line as its text.
bool ShowOkMessage(HUD& hud, std::istringstream& in, std::string& error) {
    std::string text;
    // Skipping the leading blanks first makes a line with nothing but blanks count as empty.
    // Blanks inside the text are kept, unlike with a word read by >>.
    std::getline(in >> std::ws, text);
    if (text.empty()) {
        error = "okmessage needs a TEXT";
        return false;
    }
    hud.ShowDialogText(ToWideString(text));
    return true;
}

}  // namespace

bool IsHudPaneWord(const std::string& word) {
    return word == "flair" || word == "mail" || word == "helptopic" || word == "okmessage";
}

bool RunHudPaneLine(HUD& hud, const std::string& word, std::istringstream& in, std::string& error) {
    if (word == "flair") {
        return ShowFlair(hud, in, error);
    }
    if (word == "mail") {
        return ShowMail(hud, error);
    }
    if (word == "helptopic") {
        return ShowHelp(in, error);
    }
    if (word == "okmessage") {
        return ShowOkMessage(hud, in, error);
    }
    // Unlike a fallback to one of the panes, an unknown word is refused by name and leaves the HUD
    // untouched.
    error = "no such pane line: " + word;
    return false;
}

void ReleaseHudPanesObjects() {
    TheSoldier().avatar.reset();
}

}  // namespace ui_probe
