/*
 * Checks how KorvaneUI opens, copies, stacks and closes the dialogs that live as child pages of
 * "Dialogs" under the root. The message calls choose a template from flag bits and fill in its
 * text and button scripts, while ShowDialog opens one by name and HideDialog closes a given dialog
 * or the frontmost. Results are read back through property paths, visibility, the open count and
 * the HUD's capture counters. SetUp builds the whole tree before attaching it to the module.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "knclient/ui/KorvaneUI.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIText.h"

namespace {

// Records the HUD's cursor capture.
class CaptureHud : public KorvaneUIHud {
public:
    void PrintChatLine(const std::string&) override {}
    void RefreshKeyLabels() override {}
    void Refresh(int32_t, int32_t) override {}
    void CaptureMouseCursor() override { ++captures; }
    void ReleaseMouseCursor(bool) override { ++releases; }
    int captures = 0;
    int releases = 0;
};

// A root page with "Dialogs" holding the standard templates (each with
// "Text", "OK" and "Cancel"), a "duplicate" template and a "forceclosed"
// dialog, and a fixed-width text style of 10 x 16 pixels per character.
class KorvaneUIDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<KorvaneUI>(1, nullptr);
        auto made = std::make_unique<CaptureHud>();
        // Ownership moves to the module on the next line; this raw pointer is good until TearDown
        // resets ui.
        hud = made.get();
        ui->SetHUD(std::move(made));
        root->SetName("Root");
        root->SetSize(UIPoint(1024, 768));
        font->SetName("fixed");
        font->SetLeading(16);
        // Covers the printable ASCII range, so a text's width is its character count times 10.
        for (char16_t code = u' '; code <= u'~'; ++code) {
            UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
            glyph->SetCode(code);
            glyph->SetAdvance(10);
            ASSERT_TRUE(font->AddChild(glyph.Get()));
        }
        // The style joins the root before any dialog is made, because AddDialog refers to it by
        // the path /fixed.
        ASSERT_TRUE(root->AddChild(font.Get()));
        dialogs = AddPage(root.Get(), "Dialogs");
        for (const char* name : {"FrontendTextDialog", "FrontendOKCancelDialog", "FrontendDialog",
                                 "FrontendOKDialog", "DefaultTextDialog", "DefaultOKCancelDialog",
                                 "DefaultOKDialog", "Notice", "Blocking"}) {
            AddDialog(name);
        }
        // With this property ShowDialog leaves the template hidden and opens a copy of it.
        ASSERT_TRUE(Dialog("Notice")->SetProperty("duplicate", u"true"));
        // With this property a later ShowDialog closes the dialog, even when the requested name is
        // not found.
        ASSERT_TRUE(Dialog("Blocking")->SetProperty("forceclosed", u"true"));
        // Starts hidden so that tests can see the first opened dialog show the container and the
        // last closed one hide it.
        dialogs->SetVisible(false);
        ui->AttachPage(root.Get());
    }
    void TearDown() override {
        ui.reset();
        UIManager::DestroyInstance();
    }

    static UIPage* AddPage(UIPage* parent, const char* name) {
        UIRef<UIPage> page = MakeUIRef<UIPage>();
        page->SetName(name);
        page->SetSize(UIPoint(200, 100));
        EXPECT_TRUE(parent->AddChild(page.Get()));
        return page.Get();
    }
    void AddDialog(const char* name) {
        UIPage* dialog = AddPage(dialogs, name);
        UIRef<UIText> text = MakeUIRef<UIText>();
        text->SetName("Text");
        // Holds one line of ten characters at 10 x 16 pixels; longer text has to wrap.
        text->SetSize(UIPoint(100, 16));
        ASSERT_TRUE(text->SetProperty("Font", u"/fixed"));
        ASSERT_TRUE(dialog->AddChild(text.Get()));
        for (const char* button : {"OK", "Cancel"}) {
            UIRef<UIButton> b = MakeUIRef<UIButton>();
            b->SetName(button);
            ASSERT_TRUE(dialog->AddChild(b.Get()));
        }
        dialog->SetVisible(false);
    }
    // Finds templates by their own name. Opened copies are named "duplicate", so Dialog("Notice")
    // is the template even while copies are open.
    UIWidget* Dialog(const char* name) const {
        return static_cast<UIWidget*>(dialogs->GetChild(name));
    }
    // The lookup's result is dropped, so callers cannot tell a failed lookup from an empty value.
    std::u16string Property(const std::string& path) const {
        std::u16string value;
        (void)root->GetProperty(path, value);
        return value;
    }
    // Copies share one name, so a lookup by name could not tell one from two.
    int CountNamed(const char* name) const {
        UIObjectList children;
        dialogs->GetChildren(children);
        int count = 0;
        for (UIBaseObject* child : children) {
            count += child->GetName() == name ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<KorvaneUI> ui;
    CaptureHud* hud = nullptr;
    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UITextStyle> font = MakeUIRef<UITextStyle>();
    UIPage* dialogs = nullptr;
};

TEST_F(KorvaneUIDialogsTest, TheFlagsPickTheTemplateAndNullScriptsHideIt) {
    // Flag 1 picks FrontendOKDialog. Both scripts are null, so both buttons get ui_hidedialog and
    // either one closes the dialog.
    ASSERT_TRUE(ui->ShowMessageDialog(1, "Hello", nullptr, nullptr, KorvaneUI::DialogParts{}));
    EXPECT_TRUE(Dialog("FrontendOKDialog")->IsVisible());
    EXPECT_TRUE(dialogs->IsVisible());
    EXPECT_EQ(Property("Dialogs.FrontendOKDialog.OK.OnPress"), u"ui_hidedialog");
    EXPECT_EQ(Property("Dialogs.FrontendOKDialog.Cancel.OnPress"), u"ui_hidedialog");
    EXPECT_EQ(Property("Dialogs.FrontendOKDialog.Text.Text"), u"Hello");
    EXPECT_EQ(ui->GetOpenDialogCount(), 1);
    EXPECT_EQ(hud->captures, 1);
    EXPECT_TRUE(ui->IsKeyboardCaptureRequested());

    // Bit 2 is tested before bit 1; the wide text wins over the narrow one.
    UIText* text = nullptr;
    UIButton* ok = nullptr;
    // 0x6 sets 0x4 and 0x2, and 0x4 wins, which gives the text template. DialogParts is filled by
    // position: the first slot receives the OK button and the third the text, and null slots are
    // skipped.
    ASSERT_TRUE(ui->ShowStandardDialog(0x6, "narrow", u"wide", "quit", nullptr,
                                       KorvaneUI::DialogParts{&ok, nullptr, &text, nullptr}));
    EXPECT_TRUE(Dialog("DefaultTextDialog")->IsVisible());
    EXPECT_EQ(Property("Dialogs.DefaultTextDialog.Text.Text"), u"wide");
    EXPECT_EQ(Property("Dialogs.DefaultTextDialog.OK.OnPress"), u"quit");
    EXPECT_EQ(text, Dialog("DefaultTextDialog")->GetChild("Text"));
    EXPECT_EQ(ok, Dialog("DefaultTextDialog")->GetChild("OK"));
    ASSERT_TRUE(ui->ShowMessageDialog(0x8, "x", nullptr, nullptr, KorvaneUI::DialogParts{}));
    EXPECT_TRUE(Dialog("FrontendDialog")->IsVisible());
    std::string front;
    // Three dialogs are open by now; the one shown last is the frontmost, and its name comes back
    // through the string.
    EXPECT_EQ(ui->GetFrontmostDialog(&front, KorvaneUI::DialogParts{}), Dialog("FrontendDialog"));
    EXPECT_EQ(front, "FrontendDialog");
}

TEST_F(KorvaneUIDialogsTest, ADuplicateTemplateOpensCopiesThatCloseOneByOne) {
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    // Each call makes a new child of "Dialogs", so the same name can be open twice.
    EXPECT_EQ(CountNamed("duplicate"), 2);
    EXPECT_FALSE(Dialog("Notice")->IsVisible());
    EXPECT_EQ(ui->GetOpenDialogCount(), 2);
    UIWidget* copy = ui->GetFrontmostDialog(nullptr, KorvaneUI::DialogParts{});
    ASSERT_NE(copy, nullptr);
    bool duplicate = false;
    EXPECT_TRUE(copy->GetPropertyBoolean("duplicate", duplicate) && duplicate);
    // Closing a copy removes it from the tree, while a template is just hidden. One copy is still
    // open, so the container stays visible.
    ui->HideDialog(copy);
    EXPECT_EQ(CountNamed("duplicate"), 1);
    EXPECT_EQ(ui->GetOpenDialogCount(), 1);
    EXPECT_TRUE(dialogs->IsVisible());
    // Null stands for the frontmost dialog, here the remaining copy; closing it hides the
    // container too.
    ui->HideDialog(nullptr);
    EXPECT_EQ(CountNamed("duplicate"), 0);
    EXPECT_EQ(ui->GetOpenDialogCount(), 0);
    EXPECT_FALSE(dialogs->IsVisible());
    // With nothing open the HUD still lets the cursor go.
    const int releases = hud->releases;
    ui->HideDialog(nullptr);
    EXPECT_EQ(hud->releases, releases + 1);
}

TEST_F(KorvaneUIDialogsTest, ACopyWhoseTextNeedsMoreHeightGrows) {
    // Thirty characters need 300 pixels in a text 100 wide. The text is set on the template first,
    // so the copy takes it over when it opens.
    ASSERT_TRUE(Dialog("Notice")->SetProperty("Text.Text", u"thirty characters of some text"));
    ASSERT_TRUE(ui->ShowDialog("Notice"));
    UIWidget* copy = ui->GetFrontmostDialog(nullptr, KorvaneUI::DialogParts{});
    ASSERT_NE(copy, nullptr);
    auto* text = static_cast<UIText*>(copy->GetChild("Text"));
    const int32_t needed = text->GetTextExtent().y;
    // Without this check, a text that fits on one line would pass the two comparisons below with
    // no growth at all.
    ASSERT_GT(needed, 16);
    EXPECT_EQ(text->GetHeight(), needed);
    // The dialog grows by as much as its text does: a needed height of 48 would give 100 + 48 - 16
    // = 132.
    EXPECT_EQ(copy->GetHeight(), 100 + needed - 16);
}

TEST_F(KorvaneUIDialogsTest, AnUnknownNameClosesForceClosedDialogsAndShowsNothing) {
    ASSERT_TRUE(ui->ShowDialog("Blocking"));
    EXPECT_EQ(ui->GetOpenDialogCount(), 1);
    EXPECT_FALSE(ui->ShowDialog("NoSuchDialog"));
    EXPECT_FALSE(Dialog("Blocking")->IsVisible());
    // The forced close hides the dialog but does not lower the open count.
    EXPECT_EQ(ui->GetOpenDialogCount(), 1);
}

TEST_F(KorvaneUIDialogsTest, HidingFromInsideADialogClosesThatDialogUnderAnother) {
    ASSERT_TRUE(ui->ShowDialog("DefaultOKDialog"));
    ASSERT_TRUE(ui->ShowDialog("FrontendOKDialog"));
    // The dialog to close is found from the button's place in the tree, so the lower one closes
    // although another is in front.
    ui->HideDialogOf(Dialog("DefaultOKDialog")->GetChild("OK"));
    EXPECT_FALSE(Dialog("DefaultOKDialog")->IsVisible());
    EXPECT_TRUE(Dialog("FrontendOKDialog")->IsVisible());
    // Outside any dialog nothing closes.
    ui->HideDialogOf(root.Get());
    EXPECT_TRUE(Dialog("FrontendOKDialog")->IsVisible());
}

TEST_F(KorvaneUIDialogsTest, KeyboardCaptureStaysRequestedWhileDialogsShow) {
    ASSERT_TRUE(ui->ShowDialog("DefaultOKDialog"));
    // The return value is the state after the call: with a dialog open the request to drop capture
    // is not granted, and once the dialog is closed the same call returns false.
    EXPECT_TRUE(ui->SetKeyboardCapture(false));
    EXPECT_TRUE(ui->IsKeyboardCaptureRequested());
    ui->HideDialog(nullptr);
    EXPECT_FALSE(ui->SetKeyboardCapture(false));
    EXPECT_FALSE(ui->IsKeyboardCaptureRequested());
}

TEST_F(KorvaneUIDialogsTest, CheckQuitAsksUnlessTheSplashScreenShows) {
    UIPage* splash = AddPage(root.Get(), "SplashScreen");
    UIPage* login = AddPage(root.Get(), "Login");
    login->SetVisible(false);
    // Moving the page to the front makes it the first one GetFirstVisiblePage meets.
    ASSERT_TRUE(root->MoveChild(splash, UIBaseObject::kMoveToFront));
    std::string first;
    ASSERT_TRUE(ui->GetFirstVisiblePage(first));
    EXPECT_EQ(first, "SplashScreen");
    ui->CheckQuit();
    EXPECT_FALSE(Dialog("FrontendOKCancelDialog")->IsVisible());
    splash->SetVisible(false);
    // Login is hidden as well, so the question is asked even with no page showing.
    ui->CheckQuit();
    EXPECT_TRUE(Dialog("FrontendOKCancelDialog")->IsVisible());
    EXPECT_EQ(Property("Dialogs.FrontendOKCancelDialog.Text.Text"), u"@CheckQuit");
    // The script turns off the pressed button and then its sibling Cancel before it quits, so
    // neither can be pressed again meanwhile.
    EXPECT_EQ(Property("Dialogs.FrontendOKCancelDialog.OK.OnPress"),
              u"Enabled = false\nParent.Cancel.Enabled = false\nquit");
    EXPECT_EQ(Property("Dialogs.FrontendOKCancelDialog.Cancel.OnPress"), u"ui_hidedialog");
}

}  // namespace
