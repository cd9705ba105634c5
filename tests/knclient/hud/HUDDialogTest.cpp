/*
 * Checks the HUD's dialogs from creation to the button that closes them. HUDDialog objects are
 * made by the HUD from two templates, and a static count of those shown decides how far a page
 * moves when it hides. The HUD keeps at most one message dialog and forgets it on OK, while a game
 * dialog goes through the UI module and is seen only through its properties. Squad invitations
 * share the button handling but answer through virtual methods.
 */
#include "knclient/hud/windows/HUDDialog.h"

#include <gtest/gtest.h>

#include "knclient/hud/squads/HUDInvitation.h"
#include "knclient/hud/support/HUDTestKit.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {

class HUDDialogTest : public hudtest::HUDFixture {
protected:
    // The shown count is static and so outlasts each test. It is cleared on both sides, or a
    // dialog left visible by one test would change the stagger in the next.
    HUDDialogTest() { HUDDialog::ResetShownCount(); }
    ~HUDDialogTest() override { HUDDialog::ResetShownCount(); }

    // The cancel handler is a lambda without captures, so it can only count in something static;
    // the test sets it to zero before use.
    static int sCancels;
};
int HUDDialogTest::sCancels = 0;

TEST_F(HUDDialogTest, TheTemplatesGiveOneOrTwoButtons) {
    HUDDialog* ok = hud->CreateDialog(false);
    HUDDialog* both = hud->CreateDialog(true);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(both, nullptr);
    ASSERT_NE(ok->GetOKButton(), nullptr);
    // Both templates carry both buttons and the single-button one merely hides Cancel, so code
    // must look at visibility, not at a null pointer, to tell them apart.
    ASSERT_NE(ok->GetCancelButton(), nullptr);
    EXPECT_TRUE(ok->GetOKButton()->IsVisible());
    EXPECT_FALSE(ok->GetCancelButton()->IsVisible());
    EXPECT_TRUE(both->GetCancelButton()->IsVisible());
    // Copies below the HUD page, hidden until shown, wanting the mouse.
    EXPECT_EQ(ok->GetPage()->GetParent(), hudPage);
    EXPECT_FALSE(ok->GetPage()->IsVisible());
    EXPECT_TRUE(ok->HasFlag(HUDWindow::kNeedsMouse));
}

TEST_F(HUDDialogTest, OKWithoutAHandlerOnlyHidesAndCancelCallsItsHandler) {
    HUDDialog* dialog = hud->CreateDialog(true);
    ASSERT_NE(dialog, nullptr);
    (void)dialog->SetVisible(true);
    dialog->OnButtonPressed(dialog->GetOKButton());
    EXPECT_FALSE(dialog->GetPage()->IsVisible());
    // Pressing OK goes through the normal hide, so the shown count drops as well.
    EXPECT_EQ(HUDDialog::GetShownCount(), 0);

    sCancels = 0;
    dialog = hud->CreateDialog(true);
    dialog->SetOnCancel([](HUDDialog*) { ++sCancels; });
    (void)dialog->SetVisible(true);
    // A button that is not the dialog's does nothing.
    UIRef<UIButton> stray = MakeUIRef<UIButton>();
    dialog->OnButtonPressed(stray.Get());
    EXPECT_TRUE(dialog->GetPage()->IsVisible());
    dialog->OnButtonPressed(dialog->GetCancelButton());
    EXPECT_EQ(sCancels, 1);
    EXPECT_FALSE(dialog->GetPage()->IsVisible());
}

TEST_F(HUDDialogTest, HidingStaggersByTheDialogsStillShown) {
    HUDDialog* first = hud->CreateDialog(false);
    HUDDialog* second = hud->CreateDialog(false);
    ASSERT_NE(second, nullptr);
    (void)first->SetVisible(true);
    (void)second->SetVisible(true);
    EXPECT_EQ(HUDDialog::GetShownCount(), 2);
    // Switched on by hand so that the checks below can see Hide switching it off; a moved dialog
    // must not have its place stored in the layout.
    first->SetFlag(HUDWindow::kPersistLayout, true);
    second->SetFlag(HUDWindow::kPersistLayout, true);
    // Read after both dialogs are shown, so that any move made on showing does not count.
    const UIPoint firstAt = first->GetPage()->GetLocation();
    const UIPoint secondAt = second->GetPage()->GetLocation();

    // The dialog being hidden is no longer counted when the shift is chosen: one remains, so the
    // page moves by 5 in each direction. When the first one hides, none remains and it stays where
    // it is.
    second->Hide();
    EXPECT_EQ(second->GetPage()->GetLocation(), UIPoint(secondAt.x + 5, secondAt.y + 5));
    EXPECT_FALSE(second->IsPersistent());
    first->Hide();
    EXPECT_EQ(first->GetPage()->GetLocation(), firstAt);
    EXPECT_FALSE(first->IsPersistent());
    EXPECT_EQ(HUDDialog::GetShownCount(), 0);

    // A hide without a show never takes the count below zero.
    first->OnHide(first->GetPage());
    EXPECT_EQ(HUDDialog::GetShownCount(), 0);
    EXPECT_EQ(first->GetPage()->GetLocation(), firstAt);
}

TEST_F(HUDDialogTest, AThreeLineTextGrowsTextAndPageByTheMissingHeight) {
    // Nine words of nine letters: three lines whether a line holds three
    // or four of them.
    hudtest::LoadSampleStrings(
        "@HudTestLongText=Yesterday mountains overlooks waterfall sometimes afternoon "
        "strangers remaining carefully\n");
    HUDDialog* dialog = hud->CreateDialog(false);
    ASSERT_NE(dialog, nullptr);
    UIText* text = dialog->GetText();
    ASSERT_NE(text, nullptr);
    // Both sizes are taken before the text is set, because the growth is measured against the
    // template.
    const UIPoint textSize = text->GetSize();
    const UIPoint pageSize = dialog->GetPage()->GetSize();
    dialog->SetTextKey("@HudTestLongText");
    EXPECT_EQ(text->GetLineCount(), 3);
    const int32_t needed = text->GetTextExtent().y;
    // Makes sure the sample really overflows its box; otherwise the size checks below would pass
    // without any growth.
    ASSERT_GT(needed, textSize.y);
    EXPECT_EQ(text->GetSize(), UIPoint(textSize.x, needed));
    // The page grows by the shortfall only: a text needing 60 pixels in a box of 40 would make the
    // page 20 taller. Widths stay as they are.
    EXPECT_EQ(dialog->GetPage()->GetSize(), UIPoint(pageSize.x, pageSize.y + needed - textSize.y));

    // A text that fits changes no size.
    dialog->SetTextKey("@OK");
    EXPECT_EQ(text->GetLocalText(), u"OK");
    // The box keeps the height the long text gave it; a shorter text does not shrink it again.
    EXPECT_EQ(text->GetSize(), UIPoint(textSize.x, needed));
}

TEST_F(HUDDialogTest, TheMessageDialogShowsTheKeyAndIsForgottenOnOK) {
    hud->ShowMessageDialog("@Mission_RecallBlocked");
    HUDDialog* dialog = hud->GetMessageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetPage()->IsVisible());
    // Unlike a dialog straight from CreateDialog, a message must not take the mouse away from the
    // player.
    EXPECT_FALSE(dialog->HasFlag(HUDWindow::kNeedsMouse));
    EXPECT_EQ(dialog->GetText()->GetLocalText(),
              u"The mission you are running does not allow recall now.");
    dialog->OnButtonPressed(dialog->GetOKButton());
    // The HUD drops only its own pointer. The dialog object still exists, hidden, which is why it
    // can be read here and taken again below.
    EXPECT_EQ(hud->GetMessageDialog(), nullptr);
    EXPECT_FALSE(dialog->GetPage()->IsVisible());
    // The hidden dialog is taken again for the next message.
    hud->ShowMessageDialog("@OK");
    EXPECT_EQ(hud->GetMessageDialog(), dialog);
}

TEST_F(HUDDialogTest, EachDialogLiesOnTopAndASecondOKMessageReplacesTheFirst) {
    // The child list starts with the topmost widget, so its front is the page drawn over the
    // others. A null answer stands for an empty HUD page.
    const auto onTop = [this]() {
        UIObjectList children;
        hudPage->GetChildren(children);
        return children.empty() ? nullptr : children.front();
    };
    HUDDialog* both = hud->CreateDialog(true);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(onTop(), both->GetPage());
    EXPECT_EQ(both->GetPage()->GetName(), "OKCancelDialog");
    EXPECT_FALSE(both->GetPage()->IsVisible());

    hud->ShowDialogText(u"first");
    HUDDialog* first = hud->GetMessageDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(onTop(), first->GetPage());
    hud->ShowDialogText(u"second");
    HUDDialog* second = hud->GetMessageDialog();
    ASSERT_NE(second, nullptr);
    // One message dialog is left, on top, with the second text.
    EXPECT_TRUE(second->GetPage()->IsVisible());
    EXPECT_EQ(second->GetText()->GetLocalText(), u"second");
    EXPECT_EQ(onTop(), second->GetPage());
    // The HUD is free to reuse the dialog or to take another. If it takes another, the first one
    // must have been hidden.
    if (second != first) {
        EXPECT_FALSE(first->GetPage()->IsVisible());
    }
    // A count of one proves that the replaced message was also counted out and not just covered.
    EXPECT_EQ(HUDDialog::GetShownCount(), 1);
    second->OnButtonPressed(second->GetOKButton());
    EXPECT_EQ(hud->GetMessageDialog(), nullptr);
    // Closing when no message is open has to be harmless.
    hud->CloseOKMessage();
    EXPECT_EQ(hud->GetMessageDialog(), nullptr);
}

// Counts the answers so that a press reaching the wrong handler, or the same one twice, shows up.
class TestInvitation : public HUDInvitation {
public:
    void OnAccept() override { ++accepts; }
    void OnDecline() override { ++declines; }
    int accepts = 0;
    int declines = 0;
};

TEST_F(HUDDialogTest, AGameDialogIsTheModulesOwnAndItsOKQuitsOnlyWhenAsked) {
    const struct {
        bool quit;
        const char16_t* okScript;
    } cases[] = {{false, u"ui_hidedialog"}, {true, u"quit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quit);
        // Clears the dialog of the previous case, so that the frontmost one found below comes from
        // this call.
        ui->HideDialog();
        hud->ShowGameDialog("@GriefEquipmentLock", c.quit);
        std::string name;
        ASSERT_NE(ui->GetFrontmostDialog(&name, {}), nullptr);
        EXPECT_EQ(name, "DefaultOKDialog");
        std::u16string value;
        // The dialog is read through the property paths of the UI root, because the HUD holds no
        // object for it. The button's script is what decides between hiding the dialog and
        // quitting.
        ASSERT_TRUE(root->GetProperty("Dialogs.DefaultOKDialog.OK.OnPress", value));
        EXPECT_EQ(value, c.okScript);
        ASSERT_TRUE(root->GetProperty("Dialogs.DefaultOKDialog.Text.Text", value));
        // The property holds the key itself, not the text looked up for it.
        EXPECT_EQ(value, u"@GriefEquipmentLock");
        // Not one of the HUD's own dialogs.
        EXPECT_EQ(hud->GetMessageDialog(), nullptr);
    }
}

TEST_F(HUDDialogTest, AnInvitationsAnswerCallsItsHandlerOnceAndHides) {
    UIPage* page = AddPage("SquadInvitation", UIRect(100, 100, 400, 200));
    const char* names[] = {"AcceptButton", "DeclineButton"};
    for (const char* name : names) {
        UIRef<UIButton> button = MakeUIRef<UIButton>();
        button->SetName(name);
        ASSERT_TRUE(page->AddChild(button.Get()));
    }
    UIRef<UIText> text = MakeUIRef<UIText>();
    text->SetName("InvitationText");
    // Placeholder text that attaching must clear, so that it is not seen before the first
    // invitation.
    text->SetLocalText(u"markup text");
    ASSERT_TRUE(page->AddChild(text.Get()));

    TestInvitation invitation;
    EXPECT_TRUE(invitation.AttachWidget(page));
    EXPECT_EQ(text->GetLocalText(), u"");
    invitation.ShowInvitation(u"Join the squad?");
    EXPECT_EQ(text->GetLocalText(), u"Join the squad?");
    EXPECT_TRUE(page->IsVisible());
    invitation.OnButtonPressed(invitation.GetAcceptButton());
    EXPECT_EQ(invitation.accepts, 1);
    EXPECT_EQ(invitation.declines, 0);
    EXPECT_FALSE(page->IsVisible());

    invitation.ShowInvitation(u"Again?");
    // The same invitation object serves again after being hidden; the accept count staying at 1
    // shows that no old answer is repeated.
    invitation.OnButtonPressed(invitation.GetDeclineButton());
    EXPECT_EQ(invitation.accepts, 1);
    EXPECT_EQ(invitation.declines, 1);
    EXPECT_FALSE(page->IsVisible());
    // Detached before the local invitation ends, since the page lives on in the fixture.
    invitation.DetachWidget();
    EXPECT_EQ(invitation.GetAcceptButton(), nullptr);
}

}  // namespace
