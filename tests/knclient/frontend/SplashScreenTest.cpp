// The splash sequence inside the UI module over the sample content's page.
#include "knclient/frontend/SplashScreen.h"
#include "knclient/frontend/support/FrontEndFixture.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "ui/UIMessage.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UIText.h"

namespace splashtest_detail {

using frontendtest::FrontEndFixture;

// Drives the splash page in two ways: by clock steps through the fixture's Frame, and by input
// messages that enter at the root page. Each test calls Construct itself, so it can change the
// services first, as the Chinese case does with the language.
class SplashScreenTest : public FrontEndFixture {
protected:
    SplashScreen& Splash() { return *static_cast<SplashScreen*>(ui->FindModule("splashscreen")); }
    // A missing object counts as not shown, so an EXPECT_FALSE on a path that no longer exists
    // passes as well. Keep the paths in step with the page's markup.
    bool Shown(const std::string& path) const {
        auto* widget = static_cast<UIWidget*>(ui->FindUIObject(path, UITypeId::Widget));
        return widget != nullptr && widget->IsVisible();
    }
    float PageOpacity() const { return Page("splashscreen")->GetOpacity(); }
    // True when the root page's handling consumed it.
    bool Send(int32_t kind) {
        return ui->GetRootPage()->ProcessMessage(UIMessage::Make(kind, UIPoint(500, 300)));
    }
};

TEST_F(SplashScreenTest, EachLogoFadesInHoldsFourSecondsAndTheLastLeadsToLogin) {
    Construct();
    ASSERT_TRUE(Visible("splashscreen"));
    EXPECT_EQ(Splash().GetCurrentItemName(), "NRWLogo");
    EXPECT_TRUE(Shown("splashscreen.NRWLogo"));
    EXPECT_FALSE(Shown("splashscreen.RatingLogo"));
    EXPECT_TRUE(Shown("splashscreen.LegalText1"));
    EXPECT_FALSE(Shown("splashscreen.LegalText2"));
    // The images outside the sequence stay hidden.
    EXPECT_FALSE(Shown("splashscreen.KNLogo"));
    EXPECT_FLOAT_EQ(PageOpacity(), 0.0f);

    Frame();  // starts the clock
    // The starting call runs no fade step, so the fade takes 61 steps after it: still below 1
    // after 60, full at the 61st, by which time the hold is set too.
    Frames(60);
    EXPECT_LT(PageOpacity(), 1.0f);
    Frame();
    EXPECT_GE(PageOpacity(), 1.0f);
    EXPECT_EQ(Splash().GetHold(), SplashScreen::kHoldTicks);
    Frames(SplashScreen::kHoldTicks);
    EXPECT_EQ(Splash().GetHold(), 0);
    EXPECT_EQ(Splash().GetCurrentItemName(), "NRWLogo");

    // The hold runs down to 0 with the logo still up. It takes one more step to change the item,
    // and the new one starts again at opacity 0.
    Frame();
    EXPECT_EQ(Splash().GetCurrentItemName(), "RatingLogo");
    EXPECT_FALSE(Shown("splashscreen.NRWLogo"));
    EXPECT_TRUE(Shown("splashscreen.RatingLogo"));
    EXPECT_FALSE(Shown("splashscreen.LegalText1"));
    EXPECT_TRUE(Shown("splashscreen.LegalText2"));
    EXPECT_FLOAT_EQ(PageOpacity(), 0.0f);
    EXPECT_FALSE(Visible("login"));

    Frames(61 + SplashScreen::kHoldTicks + 1);
    EXPECT_TRUE(Splash().IsOver());
    EXPECT_TRUE(Visible("login"));
    EXPECT_FALSE(Visible("splashscreen"));
    // Hiding the page let the logos' textures go.
    EXPECT_NE(std::find(services.unloaded.begin(), services.unloaded.end(), "ui_splash_rating"),
              services.unloaded.end());
}

TEST_F(SplashScreenTest, AKeyReleaseOrAPressSkipsTheCurrentLogoAndIsConsumed) {
    Construct();
    struct Case {
        int32_t kind;
        bool skips;
    };
    // The kinds that must not skip come first, while NRWLogo is still up. KeyUp then moves on to
    // RatingLogo and RightButtonDown ends the sequence, so a third skipping case would find no
    // logo left.
    const Case cases[] = {{UIMessage::KeyDown, false},
                          {UIMessage::MouseMove, false},
                          {UIMessage::LeftButtonUp, false},
                          {UIMessage::KeyUp, true},
                          {UIMessage::RightButtonDown, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string before = Splash().GetCurrentItemName();
        const bool consumed = Send(c.kind);
        if (c.skips) {
            EXPECT_TRUE(consumed);
            EXPECT_NE(Splash().GetCurrentItemName(), before);
        } else {
            EXPECT_EQ(Splash().GetCurrentItemName(), before);
        }
    }
    // The two skips went past both logos, during their fades.
    EXPECT_TRUE(Splash().IsOver());
    EXPECT_TRUE(Visible("login"));
}

TEST_F(SplashScreenTest, APressWhileThePageIsHiddenPassesThrough) {
    Construct();
    ui->ShowPage("login");
    ASSERT_FALSE(Visible("splashscreen"));
    (void)Send(UIMessage::KeyUp);
    EXPECT_EQ(Splash().GetCurrentItemName(), "NRWLogo");
}

TEST_F(SplashScreenTest, TheChineseNoticeCannotBeSkippedButItsPartnersCan) {
    // The language has to be in place before Construct, since the first item is already chosen
    // when it returns.
    services.language = "cn";
    Construct();
    EXPECT_EQ(Splash().GetCurrentItemName(), "CNGovWarning");
    EXPECT_FALSE(Splash().IsSkipAllowed());
    (void)Send(UIMessage::KeyUp);
    (void)Send(UIMessage::LeftButtonDown);
    EXPECT_EQ(Splash().GetCurrentItemName(), "CNGovWarning");

    Frame();
    Frames(61 + SplashScreen::kHoldTicks + 1);
    EXPECT_EQ(Splash().GetCurrentItemName(), "CNNRWLogo");
    EXPECT_TRUE(Splash().IsSkipAllowed());
    EXPECT_TRUE(Send(UIMessage::LeftButtonDown));
    EXPECT_EQ(Splash().GetCurrentItemName(), "BrasswickLogo");
}

TEST_F(SplashScreenTest, AStallLosesItsTimeInsteadOfRunningManyTicks) {
    Construct();
    // These times go straight to Update, since Frame steps by about 16 ms. In the last call 40 ms
    // holds two ticks of 16 ms with 8 ms over, which gives the two fade steps.
    Splash().Update(1000);
    Splash().Update(1150);  // 150 ms late: no tick, the clock restarts
    EXPECT_FLOAT_EQ(PageOpacity(), 0.0f);
    Splash().Update(1190);  // 40 ms: two steps
    EXPECT_FLOAT_EQ(PageOpacity(), 2 * SplashScreen::kFadeStep);
}

TEST_F(SplashScreenTest, AVideoItemSuspendsTheMusicAndWaitsForItsEnd) {
    Construct();
    auto* rating =
        static_cast<UIWidget*>(ui->FindUIObject("splashscreen.RatingLogo", UITypeId::Widget));
    ASSERT_NE(rating, nullptr);
    // The flag is set while NRWLogo is current, so that Advance finds it on entering RatingLogo. A
    // video starts at full opacity with no hold, unlike an image.
    ASSERT_TRUE(rating->SetProperty("isVideo", u"true"));
    Splash().Advance();
    EXPECT_TRUE(Splash().IsVideo());
    EXPECT_TRUE(Splash().IsMusicSuspended());
    EXPECT_FLOAT_EQ(PageOpacity(), 1.0f);
    EXPECT_EQ(Splash().GetHold(), 0);
    // The item draws from a video material, which holds the sequence until
    // the engine reports its end.
    UIRef<SkelTextureCanvas> video =
        MakeUIRef<SkelTextureCanvas>(nullptr, InternName("ui_splash_video"));
    static_cast<UIImage*>(rating)->SetTexture(video.Get());
    // The services answer that a video is done unless told otherwise, so this must be cleared
    // before the first Frame for the wait to be tested. The 400 steps are about 6.4 seconds.
    services.videoDone = false;
    Frame();
    Frames(400);
    EXPECT_EQ(Splash().GetCurrentItemName(), "RatingLogo");
    EXPECT_EQ(services.asked.back(), "video ui_splash_video");
    services.videoDone = true;
    Frame();
    EXPECT_TRUE(Splash().IsOver());
    // The page's hide brings the music back.
    EXPECT_FALSE(Splash().IsMusicSuspended());
    EXPECT_EQ(services.asked.back(), "music resume");
}

}  // namespace splashtest_detail
