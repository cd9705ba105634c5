/*
 * Checks how HUDWindow saves and loads its settings and how it binds to a widget. The widget's
 * name becomes the section of the layout file, and a subclass adds its own key through the two
 * settings hooks. Switching persistence on requests a save; the flag is cleared once the write
 * succeeds and otherwise stays set as a pending change, which detaching tries again. The layout
 * file is found through a scoped service, so a test can take it away for a while.
 */
#include "knclient/ui/HUDWindow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/Services.h"
#include "core/files/IniFile.h"
#include "support/TempFolder.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"

namespace {

// A window that keeps one key of its own in its section.
class RadarWindow : public HUDWindow {
public:
    int32_t range = 300;
    std::string loadedSection;

    bool LoadWindowSettings(const char* section, const IniFile& file) override {
        loadedSection = section;
        // The current value is the default, so a missing key leaves the range unchanged.
        range = file.ReadInt(section, "distance", range);
        return true;
    }
    bool SaveWindowSettings(const char* section, const IniFile& file) override {
        (void)file.WriteInt(section, "distance", range);
        return true;
    }
};

class HUDWindowTest : public ::testing::Test {
protected:
    // The name has to be set before a window attaches and saves, because it selects the section.
    HUDWindowTest() { widget->SetName("Radar"); }
    ~HUDWindowTest() override { UIManager::DestroyInstance(); }

    // A file that was never created also gives an empty string, which the tests use to show that
    // nothing was written.
    std::string ReadLayout() const {
        std::ifstream in(layout.path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder;
    HUDLayoutFile layout{folder.Join("user_ui.lst")};
    ScopedService<HUDLayoutFile> scoped{&layout};
    UIRef<UIPage> widget = MakeUIRef<UIPage>();
};

TEST_F(HUDWindowTest, SwitchingPersistOnSavesANamedWindowAtOnce) {
    RadarWindow window;
    ASSERT_TRUE(window.AttachWidget(widget.Get()));
    EXPECT_EQ(window.GetName(), "Radar");
    EXPECT_TRUE(widget->HasCallback(&window));
    // Changed before the save, so 450 in the file proves that the hook wrote the live value and
    // not the initial 300.
    window.range = 450;
    window.SetPersistent(true);
    // Written and the flag cleared again.
    EXPECT_FALSE(window.IsPersistent());
    // The defaults below differ from the expected values, so a missing key cannot pass for a
    // stored one.
    const IniFile file(layout.path);
    EXPECT_EQ(file.ReadInt("Radar", "distance", 0), 450);
    EXPECT_FALSE(file.ReadBool("Radar", "minimized", true));
    EXPECT_DOUBLE_EQ(file.ReadFloat("Radar", "normal_opacity", 0.0), 0.85);
}

TEST_F(HUDWindowTest, AWindowWithoutANameOrWidgetStoresNothingAndStaysChanged) {
    RadarWindow unattached;
    unattached.SetPersistent(true);
    EXPECT_TRUE(unattached.IsPersistent());
    EXPECT_EQ(unattached.GetWindowFlags() & HUDWindow::kPersist, HUDWindow::kPersist);

    // A widget alone is not enough: without a name there is no section to write to, and the change
    // stays pending.
    UIRef<UIPage> nameless = MakeUIRef<UIPage>();
    RadarWindow window;
    ASSERT_TRUE(window.AttachWidget(nameless.Get()));
    window.SetPersistent(true);
    EXPECT_TRUE(window.IsPersistent());
    EXPECT_EQ(ReadLayout(), "");
    window.SetPersistent(false);
    EXPECT_FALSE(window.IsPersistent());
    EXPECT_FALSE(window.AttachWidget(nullptr));
}

TEST_F(HUDWindowTest, LoadReadsClampedOpacitiesAndTheWindowsOwnKeys) {
    const struct {
        const char* written;
        float loaded;
    } cases[] = {{"0.5", 0.5f}, {"0.05", 0.2f}, {"3", 1.0f}, {"", 0.85f}};
    for (const auto& c : cases) {
        std::ofstream(layout.path)
            << "[Radar]\r\nnormal_opacity=" << c.written << "\r\ndistance=120\r\n";
        RadarWindow window;
        ASSERT_TRUE(window.AttachWidget(widget.Get()));
        EXPECT_TRUE(window.LoadLayout());
        EXPECT_FLOAT_EQ(window.GetNormalOpacity(), c.loaded) << c.written;
        EXPECT_EQ(window.loadedSection, "Radar");
        EXPECT_EQ(window.range, 120);
        // The widget is shared by all cases, so it is released before the next window attaches.
        window.DetachWidget();
    }
}

TEST_F(HUDWindowTest, DetachSavesAPendingLayoutHidesAndLetsTheWidgetGo) {
    RadarWindow window;
    ASSERT_TRUE(window.AttachWidget(widget.Get()));
    {
        // No layout file while the change is made: the save waits.
        ScopedService<HUDLayoutFile> none(nullptr);
        window.SetPersistent(true);
    }
    EXPECT_TRUE(window.IsPersistent());
    EXPECT_EQ(ReadLayout(), "");
    widget->SetVisible(true);
    // The save has to come before the widget is let go, since the section name comes from it.
    window.DetachWidget();
    EXPECT_FALSE(window.IsPersistent());
    EXPECT_EQ(IniFile(layout.path).ReadInt("Radar", "distance", 0), 300);
    EXPECT_FALSE(widget->IsVisible());
    EXPECT_FALSE(widget->HasCallback(&window));
    EXPECT_EQ(window.GetWidget(), nullptr);

    {
        RadarWindow dying;
        ASSERT_TRUE(dying.AttachWidget(widget.Get()));
        EXPECT_TRUE(widget->HasCallback(&dying));
    }
    // Destroying an attached window must remove its callback too, or the widget would keep a
    // dangling pointer.
    EXPECT_EQ(widget->GetCallbackCount(), 0u);
}

}  // namespace
