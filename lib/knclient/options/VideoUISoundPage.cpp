/*
 * Connects the widgets of the sound, music and voice sub-pages to named sound and voice options.
 * Bind must come first: it looks the widgets up and gives the caller those that take input.
 * BuildLists then fills the two drop-downs, and Refresh needs those rows to select the current
 * entries. After that the handlers store a change as it is made and redraw what depends on it,
 * while Apply writes a larger set in one pass. The tables below pair widget paths with option
 * names and share their order with the member arrays.
 */
#include "knclient/options/VideoUISoundPage.h"

#include <utility>

#include "core/text/TextConversion.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoUIHost.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIUtils.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"
#include "ui/widgets/UISliderbar.h"
#include "ui/widgets/UITextbox.h"

namespace {

// These values index both kPairRows and mPairs, so a new pair needs a value here, a row at the
// same position in the table and a larger kPairs.
enum PairIndex : size_t {
    kVolume2d,
    kVolume3d,
    kEnvironmentalLevel,
    kMusicVolume,
    kVoiceOut,
    kVoiceIn,
    kVoiceMic,
    kActivationLevel
};
// One integer option shown twice, as a slider and as a number. Either widget may be missing
// without stopping the other from working.
struct PairRow {
    const char* slider;
    const char* input;
    const char* option;
};
// Row order must follow PairIndex. For example kMusicVolume is 3, so row 3 has to be the "sound
// music" row, or the music slider would write another option.
constexpr PairRow kPairRows[VideoUISoundPage::kPairs] = {
    {"SoundPage.SoundVolume2d", "SoundPage.Volume2dInput", "sound volume2d"},
    {"SoundPage.SoundVolume3d", "SoundPage.Volume3dInput", "sound volume3d"},
    {"SoundPage.SoundEnvironmentalLevel", "SoundPage.EnvironmentalLevelInput",
     "sound environmental level"},
    {"MusicPage.MusicVolume", "MusicPage.MusicVolumeInput", "sound music"},
    {"VoicePage.VoiceOutVolume", "VoicePage.VoiceOutInput", "voice outlevel"},
    {"VoicePage.VoiceInVolume", "VoicePage.VoiceInInput", "voice inlevel"},
    {"VoicePage.VoiceMic", "VoicePage.VoiceMicInput", "voice micvolume"},
    {"VoicePage.VoiceActivationLevel", "VoicePage.VoiceActivationLevelInput",
     "voice activationlevel"},
};

// The option strings are literals, which is why mBoxes can keep their raw pointers without owning
// them.
struct BoxRow {
    const char* widget;
    const char* option;
};
// Boxes that only write their option.
constexpr BoxRow kBoxRows[] = {
    {"SoundPage.SoundRabbitDropAndPickup", "sound rabbit drop"},
    {"SoundPage.SoundRabbitReset", "sound rabbit reset"},
    {"SoundPage.SoundHorns", "sound horns"},
    {"VoicePage.VoiceMicBoost", "voice micboost"},
    {"VoicePage.VoiceLoopback", "voice loopback"},
};
// Row i belongs to mTracks[i]. The length is fixed by kTracks: too many rows fail to compile, but
// too few would leave null names at the end.
constexpr BoxRow kTrackRows[VideoUISoundPage::kTracks] = {
    {"MusicPage.MusicTrackSanctuary", "sound sanctuary"},
    {"MusicPage.MusicTrackShuttle", "sound shuttle"},
    {"MusicPage.MusicTrackSOI", "sound soi"},
    {"MusicPage.MusicTrackSOIWarning", "sound soi warning"},
    {"MusicPage.MusicTrackSOICombat", "sound soi combat"},
    {"MusicPage.MusicTrackTemperate", "sound temperate"},
    {"MusicPage.MusicTrackDesert", "sound desert"},
    {"MusicPage.MusicTrackArctic", "sound arctic"},
    {"MusicPage.MusicTrackVolcanic", "sound volcanic"},
    {"MusicPage.MusicTrackTemperateCombat", "sound temperate combat"},
    {"MusicPage.MusicTrackDesertCombat", "sound desert combat"},
    {"MusicPage.MusicTrackArcticCombat", "sound arctic combat"},
    {"MusicPage.MusicTrackVolcanicCombat", "sound volcanic combat"},
    {"MusicPage.MusicTrackVictory", "sound victory"},
    {"MusicPage.MusicTrackLoss", "sound loss"},
    {"MusicPage.MusicTrackPromotion", "sound promotion"},
    {"MusicPage.MusicTrackCavernGeneral", "sound cavern general"},
    {"MusicPage.MusicTrackCavernCombat", "sound cavern combat"},
    {"MusicPage.MusicTrackCavernModule", "sound cavern module"},
};
// Each row holds a tab check box and the sub-page it shows; the row number is the tab number
// ShowTab takes.
constexpr const char* kTabs[3][2] = {
    {"SoundTab", "SoundPage"}, {"MusicTab", "MusicPage"}, {"VoiceTab", "VoicePage"}};
// Labels are dimmed by position: 0 follows the environmental effects, 1 and 2 the music switch, 3
// voice activation.
constexpr const char* kSoundLabelNames[4] = {
    "SoundPage.SoundEnvironmentalLevelText", "MusicPage.MusicVolumeText",
    "MusicPage.MusicTracksLabel", "VoicePage.VoiceActivationLevelText"};
// Prefixes only: PlayFeedback appends "_male_01.wav", so the first sample is "VVW_male_01.wav".
constexpr const char* kTestSampleNames[VideoUISoundPage::kTestSamples] = {"VVW", "VVE", "VVB",
                                                                          "VVZ", "VVA"};
constexpr const char* kFeedbackSound = "interface_feedback_rollover.wav";
constexpr float kTestRadius = 30.0f;
constexpr float kTestVolume = 1.0f;
constexpr uint32_t kTestFlags = 0x2C;

// Half opacity marks a control as off. With enable false only the opacity changes and the enabled
// state is left alone. Null is accepted, so callers can pass widgets that were never bound.
void DimSoundWidget(UIWidget* widget, bool on, bool enable = true) {
    if (widget == nullptr) {
        return;
    }
    if (enable) {
        widget->SetEnabled(on);
    }
    widget->SetOpacity(on ? 1.0f : 0.5f);
}

// A null box is skipped, which lets a slider work without its paired text box.
void SetNumber(UITextbox* box, int32_t value) {
    if (box != nullptr) {
        std::u16string text;
        (void)UIUtils::FormatLong(value, text);
        box->SetLocalText(text);
    }
}

// Selects the first row with the given name and falls back to row 0 when no row matches or the box
// has no data source. A stored name that is not in the list therefore shows as the first entry,
// while the option itself is not changed here.
void SelectNamed(UIDropdownbox* box, const std::string& name) {
    if (box == nullptr) {
        return;
    }
    int32_t found = 0;
    if (UIDataSource* rows = box->GetDataSource()) {
        UIObjectList children;
        rows->GetChildren(children);
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->GetName() == name) {
                found = static_cast<int32_t>(i);
                break;
            }
        }
    }
    box->SetSelectedItemIndex(found);
}

// The row name is what the handlers later read back as the option's value. The "index" property
// holds the position as text, so the third name gets "2". Clearing first keeps a repeated call
// from adding the names twice.
void FillList(UIDataSource* rows, const std::vector<std::string>& names) {
    if (rows == nullptr) {
        return;
    }
    rows->Clear();
    int32_t index = 0;
    for (const std::string& name : names) {
        UIRef<UIData> row = MakeUIRef<UIData>();
        row->SetName(name);
        (void)row->SetProperty("index", ToWideString(std::to_string(index++)));
        (void)rows->AddChild(row.Get());
    }
}

// Prefers the data source at the path and attaches it to a box that has none; without one at the
// path, the box's own source is used. The result can still be null, so callers test it before
// filling.
UIDataSource* ListOf(UIPage* page, UIDropdownbox* box, const char* path) {
    if (box == nullptr) {
        return nullptr;
    }
    auto* rows =
        static_cast<UIDataSource*>(page->GetObjectFromPathTyped(path, UITypeId::DataSource));
    if (rows == nullptr) {
        return box->GetDataSource();
    }
    if (box->GetDataSource() == nullptr) {
        box->SetDataSource(rows);
    }
    return rows;
}

}  // namespace

// Clearing first drops pointers into an earlier page and also resets the test sample state, so a
// null page simply unbinds everything. Sub-pages and labels are kept for display but not added to
// handled, since none of the handlers takes them.
void VideoUISoundPage::Bind(UIPage* page, std::vector<UIWidget*>& handled) {
    Clear();
    if (page == nullptr) {
        return;
    }
    const auto keep = [&handled](UIWidget* widget) {
        if (widget != nullptr) {
            handled.push_back(widget);
        }
        return widget;
    };
    for (size_t i = 0; i < 3; ++i) {
        mTabs[i] = keymapui::Find<UICheckbox>(page, kTabs[i][0]);
        mPages[i] = keymapui::Find<UIPage>(page, kTabs[i][1]);
        keep(mTabs[i]);
    }
    for (size_t i = 0; i < mPairs.size(); ++i) {
        mPairs[i].slider = keymapui::Find<UISliderbar>(page, kPairRows[i].slider);
        mPairs[i].input = static_cast<UITextbox*>(
            keymapui::FindTyped(page, kPairRows[i].input, UITypeId::Textbox));
        keep(mPairs[i].slider);
        keep(mPairs[i].input);
    }
    // Boxes that are not found are left out instead of stored as null, so the loops over mBoxes
    // can use the pointer unchecked.
    for (const BoxRow& row : kBoxRows) {
        if (UICheckbox* box = keymapui::Find<UICheckbox>(page, row.widget)) {
            mBoxes.emplace_back(box, row.option);
            keep(box);
        }
    }
    for (size_t i = 0; i < mTracks.size(); ++i) {
        mTracks[i] = keymapui::Find<UICheckbox>(page, kTrackRows[i].widget);
        keep(mTracks[i]);
    }
    for (size_t i = 0; i < mLabels.size(); ++i) {
        mLabels[i] = static_cast<UIWidget*>(
            keymapui::FindTyped(page, kSoundLabelNames[i], UITypeId::Widget));
    }
    mTracksToggle = keymapui::Find<UICheckbox>(page, "MusicPage.MusicTracksToggle");
    mPlayMusic = keymapui::Find<UICheckbox>(page, "MusicPage.MusicPlayMusic");
    mEnvironmental = keymapui::Find<UICheckbox>(page, "SoundPage.SoundEnvironmental");
    mLowQuality = keymapui::Find<UICheckbox>(page, "SoundPage.SoundLowQuality");
    mReverseStereo = keymapui::Find<UICheckbox>(page, "SoundPage.SoundReverseStereo");
    mActivation = keymapui::Find<UICheckbox>(page, "VoicePage.VoiceActivation");
    mProvider = keymapui::Find<UIDropdownbox>(page, "SoundPage.SoundMode");
    mVoiceDevice = keymapui::Find<UIDropdownbox>(page, "VoicePage.VoiceDevice");
    for (UIWidget* widget :
         std::initializer_list<UIWidget*>{mTracksToggle, mPlayMusic, mEnvironmental, mLowQuality,
                                          mReverseStereo, mActivation, mProvider, mVoiceDevice}) {
        keep(widget);
    }
    // Starts on the sound tab, whatever visibility the markup gave the sub-pages.
    ShowTab(0);
}

void VideoUISoundPage::BuildLists(VideoUIHost& host, const std::vector<std::string>& voice) {
    // Either sub-page can start the lookup. The provider list sits on the sound page and the
    // device list on the voice page, so with neither bound there is nothing to fill.
    UIPage* page = mPages[0] != nullptr ? mPages[0] : mPages[2];
    if (page == nullptr) {
        return;
    }
    if (UIDataSource* rows = ListOf(page, mProvider, "/Datasources.SoundOptionsDataSource")) {
        FillList(rows, host.GetProviderNames());
    }
    if (UIDataSource* rows = ListOf(page, mVoiceDevice, "/Datasources.VoiceDeviceDataSource")) {
        FillList(rows, voice);
    }
}

// Makes the three check boxes act as a radio group: pressing the tab already shown gives it its
// check mark back instead of leaving none checked.
void VideoUISoundPage::ShowTab(size_t tab) {
    for (size_t i = 0; i < 3; ++i) {
        if (mTabs[i] != nullptr) {
            mTabs[i]->SetChecked(i == tab);
        }
        if (mPages[i] != nullptr) {
            mPages[i]->SetVisible(i == tab);
        }
    }
}

// The effects count as on only if the provider supports them and the option is set. Without
// support the box is disabled and unchecked but the option keeps its value; Apply skips a disabled
// box, so the user's choice is still there when a provider with support is picked.
void VideoUISoundPage::RefreshEnvironment(const Settings& settings, VideoUIHost& host) {
    const bool supported = host.ProviderSupportsEnvironment();
    const bool on = supported && settings.GetBool("sound environmental");
    if (mEnvironmental != nullptr) {
        DimSoundWidget(mEnvironmental, supported);
        mEnvironmental->SetChecked(on);
    }
    DimSoundWidget(mPairs[kEnvironmentalLevel].slider, on);
    DimSoundWidget(mPairs[kEnvironmentalLevel].input, on);
    DimSoundWidget(mLabels[0], on, false);
}

// Reads the check box and not the option, so the box has to be up to date before the call. A
// missing box counts as on, which keeps the volume and track controls usable.
void VideoUISoundPage::RefreshMusic() {
    const bool on = mPlayMusic == nullptr || mPlayMusic->IsChecked();
    DimSoundWidget(mPairs[kMusicVolume].slider, on);
    DimSoundWidget(mPairs[kMusicVolume].input, on);
    DimSoundWidget(mTracksToggle, on);
    for (UICheckbox* track : mTracks) {
        DimSoundWidget(track, on);
    }
    DimSoundWidget(mLabels[1], on, false);
    DimSoundWidget(mLabels[2], on, false);
}

// Redraws more than the voice sub-page: mBoxes also holds boxes of the sound sub-page, such as the
// horns. OnCheckbox calls this too, so those boxes return to their stored values whenever voice
// activation is toggled.
void VideoUISoundPage::RefreshVoice(const Settings& settings) {
    const bool activation = settings.GetBool("voice activation");
    if (mActivation != nullptr) {
        mActivation->SetChecked(activation);
    }
    DimSoundWidget(mLabels[3], activation);
    DimSoundWidget(mPairs[kActivationLevel].slider, activation);
    DimSoundWidget(mPairs[kActivationLevel].input, activation);
    // The activation level is filled in even while its controls are dimmed, so the right number is
    // already there when activation is switched on.
    for (size_t i : {kVoiceOut, kVoiceIn, kVoiceMic, kActivationLevel}) {
        const int32_t value = settings.GetInt(kPairRows[i].option);
        if (mPairs[i].slider != nullptr) {
            mPairs[i].slider->SetValue(value, false);
        }
        SetNumber(mPairs[i].input, value);
    }
    SelectNamed(mVoiceDevice, settings.GetText("voice device"));
    for (const auto& [box, option] : mBoxes) {
        box->SetChecked(settings.GetBool(option));
    }
}

// Handles the sound and music pairs itself and leaves the voice pairs, the voice device and the
// plain boxes to RefreshVoice.
void VideoUISoundPage::Refresh(const Settings& settings, VideoUIHost& host) {
    for (size_t i : {kVolume2d, kVolume3d, kEnvironmentalLevel, kMusicVolume}) {
        const int32_t value = settings.GetInt(kPairRows[i].option);
        if (mPairs[i].slider != nullptr) {
            mPairs[i].slider->SetValue(value, false);
        }
        SetNumber(mPairs[i].input, value);
    }
    RefreshEnvironment(settings, host);
    if (mLowQuality != nullptr) {
        // Without this flag the box is disabled and its check mark left as it was, and Apply then
        // leaves the option alone.
        const bool installed = (settings.GetFlags() & Settings::kLowQualitySounds) != 0;
        mLowQuality->SetEnabled(installed);
        if (installed) {
            mLowQuality->SetChecked(settings.GetBool("sound low quality"));
        }
    }
    if (mPlayMusic != nullptr) {
        mPlayMusic->SetChecked(settings.GetBool("sound play music"));
    }
    // Computed from the options and not from the boxes, so a track whose box is missing still
    // counts. With 18 tracks on and one off the toggle shows unchecked.
    bool allTracks = true;
    for (size_t i = 0; i < mTracks.size(); ++i) {
        const bool on = settings.GetBool(kTrackRows[i].option);
        allTracks = allTracks && on;
        if (mTracks[i] != nullptr) {
            mTracks[i]->SetChecked(on);
        }
    }
    if (mTracksToggle != nullptr) {
        mTracksToggle->SetChecked(allTracks);
    }
    // Has to follow the update of mPlayMusic above, because the dimming is taken from that box.
    RefreshMusic();
    SelectNamed(mProvider, settings.GetText("sound provider"));
    RefreshVoice(settings);
}

// The pair must be below kPairs, since it indexes the table unchecked.
void VideoUISoundPage::Write(Settings& settings, size_t pair, int32_t value) {
    (void)settings.SetInt(kPairRows[pair].option, value);
}

// The voice levels, voice activation and voice device are not written here; their handlers store
// them at the moment they change. A missing widget leaves its option untouched.
void VideoUISoundPage::Apply(Settings& settings, bool tracksOnly) {
    for (size_t i = 0; i < mTracks.size(); ++i) {
        if (mTracks[i] != nullptr) {
            (void)settings.SetBool(kTrackRows[i].option, mTracks[i]->IsChecked());
        }
    }
    if (tracksOnly) {
        return;
    }
    for (size_t i : {kVolume2d, kVolume3d, kEnvironmentalLevel, kMusicVolume}) {
        if (mPairs[i].slider != nullptr) {
            Write(settings, i, mPairs[i].slider->GetValue());
        }
    }
    // A disabled box is shown unchecked because the provider lacks support, so writing it would
    // replace the stored choice with false.
    if (mEnvironmental != nullptr && mEnvironmental->IsEnabled()) {
        (void)settings.SetBool("sound environmental", mEnvironmental->IsChecked());
    }
    if (mLowQuality != nullptr && mLowQuality->IsEnabled()) {
        (void)settings.SetBool("sound low quality", mLowQuality->IsChecked());
    }
    for (const auto& [box, option] : mBoxes) {
        (void)settings.SetBool(option, box->IsChecked());
    }
    if (mPlayMusic != nullptr) {
        (void)settings.SetBool("sound play music", mPlayMusic->IsChecked());
    }
    if (mProvider != nullptr) {
        // With no row selected the stored provider stays. The name is only handed to
        // SetSoundProvider here; the call to ApplySoundProvider is made in OnDropdown.
        if (const UIData* row = mProvider->GetSelectedItem()) {
            (void)settings.SetSoundProvider(row->GetName());
        }
    }
}

// Only the two sound volumes give audible feedback; the other pairs return without a sound.
void VideoUISoundPage::PlayFeedback(size_t pair, VideoUIHost& host) {
    if (pair == kVolume2d) {
        host.PlayInterfaceSound(kFeedbackSound);
        return;
    }
    if (pair != kVolume3d) {
        return;
    }
    // One voice at a time: the next one waits until the last has ended.
    if (mTestSample != 0 && host.IsSamplePlaying(mTestSample)) {
        return;
    }
    const std::string name = std::string(kTestSampleNames[mTestCounter]) + "_male_01.wav";
    // A play id of 0 means nothing is playing, so the next change tries again at once. The counter
    // moves on either way.
    mTestSample = host.PlayTestSample(name, kTestRadius, kTestVolume, kTestFlags);
    // Cycles through the five names: after index 4, (4 + 1) % 5 gives 0 again.
    mTestCounter = (mTestCounter + 1) % kTestSamples;
}

// Reports the slider as handled even without settings, although nothing is written or played then.
bool VideoUISoundPage::OnSlider(UIWidget* slider, Settings* settings, VideoUIHost& host) {
    for (size_t i = 0; i < mPairs.size(); ++i) {
        // The null test keeps a null argument from matching a pair that has no slider.
        if (mPairs[i].slider == nullptr || mPairs[i].slider != slider) {
            continue;
        }
        if (settings == nullptr) {
            return true;
        }
        const int32_t value = mPairs[i].slider->GetValue();
        Write(*settings, i, value);
        SetNumber(mPairs[i].input, value);
        PlayFeedback(i, host);
        return true;
    }
    return false;
}

// Text that is not a number gives kYes: the box belongs to this page, but no option changed and
// the text stays as typed.
VideoUISoundPage::Handled VideoUISoundPage::OnTextbox(UIWidget* textbox, Settings* settings,
                                                      VideoUIHost& host) {
    for (size_t i = 0; i < mPairs.size(); ++i) {
        if (mPairs[i].input == nullptr || mPairs[i].input != textbox) {
            continue;
        }
        int32_t value = 0;
        if (settings == nullptr || !UIUtils::ParseLong(mPairs[i].input->GetLocalText(), value)) {
            return Handled::kYes;
        }
        Write(*settings, i, value);
        if (mPairs[i].slider != nullptr) {
            // Takes the value back from the option instead of using the parsed number, so the
            // slider shows what the settings hold after the write.
            mPairs[i].slider->SetValue(settings->GetInt(kPairRows[i].option), false);
        }
        PlayFeedback(i, host);
        return Handled::kChanged;
    }
    return Handled::kNo;
}

// A tab gives kYes because it changes the view and no option, while the option boxes give
// kChanged. A widget that is not recognised gives kNo.
VideoUISoundPage::Handled VideoUISoundPage::OnCheckbox(UIWidget* checkbox, Settings* settings,
                                                       VideoUIHost& host) {
    if (checkbox == nullptr) {
        return Handled::kNo;
    }
    for (size_t i = 0; i < 3; ++i) {
        if (mTabs[i] == checkbox) {
            ShowTab(i);
            return Handled::kYes;
        }
    }
    auto* box = As<UICheckbox>(checkbox);
    if (box == nullptr) {
        return Handled::kNo;
    }
    const bool on = box->IsChecked();
    if (box == mTracksToggle) {
        // The boxes must be set before Apply runs, because Apply reads the track values from them.
        for (UICheckbox* track : mTracks) {
            if (track != nullptr) {
                track->SetChecked(on);
            }
        }
        if (settings != nullptr) {
            Apply(*settings, true);
        }
        return Handled::kChanged;
    }
    if (box == mReverseStereo) {
        return Handled::kChanged;
    }
    // The box is not null here, so members that were never bound cannot match. If nothing matches,
    // the option stays null and the widget is reported as not handled.
    const char* option = nullptr;
    for (const auto& [bound, name] : mBoxes) {
        option = bound == box ? name : option;
    }
    for (size_t i = 0; i < mTracks.size(); ++i) {
        option = mTracks[i] == box ? kTrackRows[i].option : option;
    }
    option = box == mEnvironmental ? "sound environmental"
             : box == mLowQuality  ? "sound low quality"
             : box == mPlayMusic   ? "sound play music"
             : box == mActivation  ? "voice activation"
                                   : option;
    if (option == nullptr) {
        return Handled::kNo;
    }
    if (settings != nullptr) {
        (void)settings->SetBool(option, on);
        // Both refreshes read the option back to decide what to dim, so they must come after
        // SetBool.
        if (box == mEnvironmental) {
            RefreshEnvironment(*settings, host);
        } else if (box == mActivation) {
            RefreshVoice(*settings);
        }
    }
    // These steps need no settings: RefreshMusic works from the check box alone.
    if (box == mLowQuality) {
        host.ShowOKMessage("@SoundSettingsChangeNextTime");
    } else if (box == mPlayMusic) {
        RefreshMusic();
    }
    return Handled::kChanged;
}

VideoUISoundPage::Handled VideoUISoundPage::OnDropdown(UIWidget* dropdown, Settings* settings,
                                                       VideoUIHost& host) {
    if (dropdown == nullptr || (dropdown != mProvider && dropdown != mVoiceDevice)) {
        return Handled::kNo;
    }
    // The check above proves that the pointer is one of the two drop-downs, which makes the static
    // cast valid.
    const UIData* row = static_cast<UIDropdownbox*>(dropdown)->GetSelectedItem();
    if (settings == nullptr || row == nullptr) {
        return Handled::kChanged;
    }
    if (dropdown == mVoiceDevice) {
        (void)settings->SetVoiceDevice(row->GetName());
        return Handled::kChanged;
    }
    // The provider is applied only if its name was accepted. If either step fails, the list goes
    // back to the provider the settings report.
    if (!settings->SetSoundProvider(row->GetName()) || !settings->ApplySoundProvider()) {
        host.ShowOKMessage("@SoundProviderNotSupported");
        SelectNamed(mProvider, settings->GetText("sound provider"));
    }
    // Support for environmental effects depends on the provider, so those controls are redrawn
    // after success and failure alike.
    RefreshEnvironment(*settings, host);
    return Handled::kChanged;
}
