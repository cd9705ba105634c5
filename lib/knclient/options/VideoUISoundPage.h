#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Settings;
class UICheckbox;
class UIDataSource;
class UIDropdownbox;
class UIPage;
class UISliderbar;
class UITextbox;
class UIWidget;
class VideoUIHost;

// The options window's sound page: sound, music and voice sub-pages, each
// slider paired with a numeric text box, the option boxes, the nineteen
// music tracks, the provider and voice-device lists and the test sounds.
// A widget the markup lacks stays null.
class VideoUISoundPage {
public:
    static constexpr int32_t kPairs = 8;
    static constexpr int32_t kTracks = 19;
    static constexpr int32_t kTestSamples = 5;

    // What a handler did with a widget.
    enum class Handled { kNo, kYes, kChanged };

    void Bind(UIPage* page, std::vector<UIWidget*>& handled);
    void Clear() { *this = VideoUISoundPage(); }
    // Fills the provider and voice-device lists (each emptied first).
    void BuildLists(VideoUIHost& host, const std::vector<std::string>& voiceDevices);

    void Refresh(const Settings& settings, VideoUIHost& host);
    // Writes the page to the options (only the tracks when tracksOnly).
    void Apply(Settings& settings, bool tracksOnly);

    Handled OnCheckbox(UIWidget* checkbox, Settings* settings, VideoUIHost& host);
    // A slider of a pair: the option and the paired box (true: one of the
    // page's).
    bool OnSlider(UIWidget* slider, Settings* settings, VideoUIHost& host);
    Handled OnTextbox(UIWidget* textbox, Settings* settings, VideoUIHost& host);
    Handled OnDropdown(UIWidget* dropdown, Settings* settings, VideoUIHost& host);

    int32_t GetTestCounter() const { return mTestCounter; }

private:
    struct Pair {
        UISliderbar* slider = nullptr;
        UITextbox* input = nullptr;
    };
    void ShowTab(size_t tab);
    void RefreshEnvironment(const Settings& settings, VideoUIHost& host);
    void RefreshMusic();
    void RefreshVoice(const Settings& settings);
    void PlayFeedback(size_t pair, VideoUIHost& host);
    void Write(Settings& settings, size_t pair, int32_t value);

    std::array<UICheckbox*, 3> mTabs{};
    std::array<UIPage*, 3> mPages{};
    std::array<Pair, kPairs> mPairs{};
    std::array<UICheckbox*, kTracks> mTracks{};
    UICheckbox* mTracksToggle = nullptr;
    UICheckbox* mPlayMusic = nullptr;
    UICheckbox* mEnvironmental = nullptr;
    UICheckbox* mLowQuality = nullptr;
    UICheckbox* mActivation = nullptr;
    UICheckbox* mReverseStereo = nullptr;
    std::vector<std::pair<UICheckbox*, const char*>> mBoxes;
    std::array<UIWidget*, 4> mLabels{};
    UIDropdownbox* mProvider = nullptr;
    UIDropdownbox* mVoiceDevice = nullptr;
    int32_t mTestSample = 0;
    int32_t mTestCounter = 0;
};
