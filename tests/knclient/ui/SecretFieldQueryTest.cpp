/*
 * Checks that key events go unrecorded while a password textbox has the focus and are recorded
 * otherwise. The recorder and the widgets never meet directly: the installed query joins them, and
 * the focus comes from the shared UIManager. A root page and a focused box must therefore be in
 * place before keys are sent.
 */
#include "knclient/ui/SecretFieldQuery.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameClock.h"
#include "knclient/input/InputSystem.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/widgets/UITextbox.h"

namespace {

TEST(SecretFieldQueryTest, KeysReachNoRecordWhileAPasswordBoxHasTheFocus) {
    TempFolder folder;
    GameClock clock(GameClockCounter{}, 0, false);
    InputSystem recorder;
    recorder.SetClock(&clock);
    ASSERT_TRUE(recorder.StartRecording(folder.Join("keys.rec")));
    InstallUISecretFieldQuery();

    UIRef<UIPage> root = MakeUIRef<UIPage>();
    UIRef<UITextbox> box = MakeUIRef<UITextbox>();
    ASSERT_TRUE(root->AddChild(box.Get()));
    UIManager::GetInstance()->SetRootPage(root.Get());
    box->SetFocus();

    const struct {
        bool password;
        bool recorded;
    } cases[] = {{false, true}, {true, false}, {false, true}};
    // One box is switched back and forth, so the last row shows that recording resumes after a
    // refusal.
    for (const auto& c : cases) {
        ASSERT_TRUE(box->SetProperty("Password", c.password ? u"true" : u"false"));
        EXPECT_EQ(UIManager::GetInstance()->IsSecretFieldFocused(), c.password);
        EXPECT_EQ(recorder.OnKeyDown(30, u'a', 0), c.recorded) << c.password;
        EXPECT_EQ(recorder.OnKeyPress(0, u'a', 0), c.recorded) << c.password;
    }
    // The focus moves from the password box to a plain one: recorded again.
    ASSERT_TRUE(box->SetProperty("Password", u"true"));
    UIRef<UITextbox> plain = MakeUIRef<UITextbox>();
    ASSERT_TRUE(root->AddChild(plain.Get()));
    plain->SetFocus();
    ASSERT_EQ(root->GetFocusedLeaf(), plain.Get());
    EXPECT_TRUE(recorder.OnKeyDown(30, u'a', 0));

    recorder.Stop();
    // The query is static and would otherwise stay set after this test.
    InputSystem::SetSecretFieldQuery(nullptr);
    UIManager::GetInstance()->SetRootPage(nullptr);
    UIManager::DestroyInstance();
}

}  // namespace
