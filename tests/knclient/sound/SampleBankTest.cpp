/*
 * Writes small sample banks to disk, opens them with SampleBank and checks which file wins, which
 * index lines are accepted and what the cache keeps. Fill bytes differ between banks, so the first
 * byte of a loaded sample tells which bank it came from. Further tests feed BankIndex raw text,
 * read the sample content's voice bank back through SampleBank and pass its voice-macro files
 * through the WAV reader. Files have to be in place before a bank is opened, so a changed folder
 * is read with a new SampleBank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SoundTestFixture.h"
#include "knclient/sound/BankIndex.h"
#include "knclient/sound/SampleBank.h"
#include "platform/sound/WavReader.h"
#include "samplecontent/SampleContent.h"

namespace {

// A missing sample gives 0, so samples checked with this need a fill byte other than 0.
uint8_t FirstByte(SampleBank& bank, const char* name) {
    SampleData* data = bank.GetSampleData(name, 0.0f);
    return data == nullptr ? 0 : data->GetData()[0];
}

}  // namespace

TEST_F(SoundTest, LaterPatchBanksWin) {
    soundwriter::BankWriter main;
    main.Add("both", soundwriter::MakeFill(100, 1));
    main.Add("onlymain", soundwriter::MakeFill(100, 4));
    WriteBank(main, "3dsounds");
    soundwriter::BankWriter patch2;
    patch2.Add("both", soundwriter::MakeFill(100, 2));
    patch2.Add("later", soundwriter::MakeFill(100, 2));
    WriteBank(patch2, "patch2/patch2");
    soundwriter::BankWriter expansion;
    // "later" is in both patch2 and the expansion with different fills. Reading 3 shows that the
    // expansion is placed above patch2, as reading 2 for "both" shows patch2 above the main bank.
    expansion.Add("later", soundwriter::MakeFill(100, 3));
    WriteBank(expansion, "expansion1/expansion1");

    SampleBank bank(folder.Path());
    bank.OpenBanks("3dsounds", false);
    EXPECT_EQ(FirstByte(bank, "both"), 2);
    EXPECT_EQ(FirstByte(bank, "later"), 3);
    EXPECT_EQ(FirstByte(bank, "onlymain"), 4);
    EXPECT_EQ(bank.GetSampleData("unknown", 0.0f), nullptr);
}

TEST_F(SoundTest, FlatPatchBanksWhenPatch1IsBesideTheProgram) {
    soundwriter::BankWriter patch1;
    patch1.Add("flat", soundwriter::MakeFill(10, 7));
    // A patch1 bank directly in the program folder selects the flat layout, and the bank in the
    // patch3 subfolder is then not opened.
    WriteBank(patch1, "patch1");
    soundwriter::BankWriter nested;
    nested.Add("nested", soundwriter::MakeFill(10, 8));
    WriteBank(nested, "patch3/patch3");
    SampleBank bank(folder.Path());
    bank.OpenBanks("3dsounds", false);
    EXPECT_TRUE(bank.HasSample("flat"));
    EXPECT_FALSE(bank.HasSample("nested"));
}

TEST_F(SoundTest, LowQualityWithoutItsIndexUsesTheNormalPair) {
    soundwriter::BankWriter normal;
    normal.Add("x", soundwriter::MakeFill(10, 1));
    WriteBank(normal, "3dsounds");
    std::filesystem::create_directories(folder / "audio_low");
    soundwriter::BankWriter low;
    low.Add("x", soundwriter::MakeFill(10, 9));
    // Only the data half of the low-quality pair exists at first. Opening still succeeds, but with
    // the normal pair, so "x" reads 1 and not 9.
    ASSERT_TRUE(low.WriteDataOnly(folder / "audio_low/3dsounds_lo.wav"));
    SampleBank bank(folder.Path());
    EXPECT_TRUE(bank.OpenBank("3dsounds", true));
    EXPECT_EQ(FirstByte(bank, "x"), 1);

    ASSERT_TRUE(low.WriteIndexOnly(folder / "audio_low/3dsounds_lo.idx"));
    // A new bank object reads the folder again now that the low-quality pair is complete.
    SampleBank complete(folder.Path());
    EXPECT_TRUE(complete.OpenBank("3dsounds", true));
    EXPECT_EQ(FirstByte(complete, "x"), 9);
}

TEST_F(SoundTest, BadIndexEntriesAreSkippedAndLoggedOnce) {
    LogCapture capture;
    soundwriter::BankWriter bank;
    bank.Add("before", soundwriter::MakeFill(100, 1));
    // The entry starts at the writer's current offset and claims 5000 bytes, far more than the
    // data that follows.
    bank.AddRawLine("pastend " + std::to_string(bank.Offset()) + " 5000 22050 16");
    // A name of 300 characters is over the limit of 255. The other fields are valid, so the name
    // alone causes the skip.
    bank.AddRawLine(std::string(300, 'n') + " 0 10 22050 16");
    bank.AddRawLine("zerorate 0 10 0 16");
    bank.AddRawLine("twelvebits 0 10 22050 12");
    bank.Add("after", soundwriter::MakeFill(100, 2));
    // Three fields instead of five end the reading. The next entry is valid by itself and shows
    // that nothing after this point is loaded.
    bank.AddRawLine("short 1 2");
    bank.AddRawLine("unreached 0 10 22050 16");
    WriteBank(bank, "3dsounds");

    SampleBank loaded(folder.Path());
    EXPECT_TRUE(loaded.OpenBank("3dsounds", false));
    EXPECT_TRUE(loaded.HasSample("before"));
    EXPECT_TRUE(loaded.HasSample("after"));
    EXPECT_FALSE(loaded.HasSample("pastend"));
    EXPECT_FALSE(loaded.HasSample("unreached")) << "a line without five fields ends the index";
    EXPECT_EQ(loaded.GetSampleCount(), 2u);
    // Counting exactly one message per problem checks both that the entry is reported and that it
    // is not reported twice.
    EXPECT_EQ(capture.log->CountContaining("bytes outside the sample file"), 1);
    EXPECT_EQ(capture.log->CountContaining("name longer than 255"), 1);
    EXPECT_EQ(capture.log->CountContaining("rate not positive"), 1);
    EXPECT_EQ(capture.log->CountContaining("bits not 8 or 16"), 1);

    // Through the sound system: the samples around the bad lines play.
    MakeOpenSound();
    EXPECT_NE(sound->PlaySound3DAttenuated("before", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
    EXPECT_NE(sound->PlaySound3DAttenuated("after", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
    EXPECT_EQ(sound->PlaySound3DAttenuated("pastend", 1, Vector3d(1, 0, 0), 50, 1, 0), 0);
    EXPECT_EQ(capture.log->CountContaining("name longer than 255"), 2) << "once per bank read";
}

TEST(BankIndex, ReadsFieldsAcrossWhiteSpace) {
    const std::string text = "a 0 10 22050 16\r\n\tb   10 4 11025 8\n";
    BankIndex index;
    // The last argument is the size of the sample data. Entry "b" covers bytes 10 to 14 and ends
    // exactly at that size, which is allowed.
    index.Read(text.data(), text.size(), 14);
    ASSERT_EQ(index.lines.size(), 2u);
    EXPECT_EQ(index.lines[1].name, "b");
    EXPECT_EQ(index.lines[1].offset, 10);
    EXPECT_EQ(index.lines[1].bits, 8);
    EXPECT_TRUE(index.problems.empty());
    BankIndex overflow;
    // Offset plus size of the first entry exceeds a 32-bit integer, so a wrapped sum could look as
    // if it were inside the 100 bytes. It has to be reported as a problem. 99999999999 does not
    // fit the field at all, which ends the reading without a second report.
    const std::string huge = "a 2147483647 2147483647 22050 16\nb 99999999999 1 1 8\n";
    overflow.Read(huge.data(), huge.size(), 100);
    EXPECT_TRUE(overflow.lines.empty());
    EXPECT_EQ(overflow.problems.size(), 1u) << "the second line has no fifth number that fits";
}

TEST_F(SoundTest, CachePurgeFreesTheLongestIdleUnreferencedSamples) {
    soundwriter::BankWriter big;
    for (int i = 0; i < 3; ++i) {
        big.Add("big" + std::to_string(i), soundwriter::MakeFill(3000000, 0));
    }
    big.Add("small", soundwriter::MakeFill(10, 0));
    WriteBank(big, "3dsounds");
    SampleBank bank(folder.Path());
    ASSERT_TRUE(bank.OpenBank("3dsounds", false));
    // 9,000,000 bytes cached: big0 idle since 0, big1 since 1, big2 since 20.
    bank.GetSampleData("big0", 0.0f)->Release(0.0f);
    // Release is given the time as well, and the idle time of an unreferenced sample counts from
    // it.
    bank.GetSampleData("big1", 1.0f)->Release(1.0f);
    bank.GetSampleData("big2", 20.0f)->Release(20.0f);
    ASSERT_EQ(bank.GetCachedBytes(), 9000000);
    // At 30 s (more than 8 s after the last purge at 0): big0 (idle 30 s)
    // goes, which brings the cache to the limit; big2 (idle 10 s) stays.
    bank.GetSampleData("small", 30.0f);
    // 9,000,000 less the 3,000,000 of big0 plus the 10 of small. big1 has been idle for 29 seconds
    // but stays too, because the purge takes the longest idle sample first and stops at the limit.
    EXPECT_EQ(bank.GetCachedBytes(), 6000010);
    EXPECT_EQ(bank.GetCachedCount(), 3u);
    EXPECT_EQ(bank.GetLastPurge(), 30.0f);
}

// The sample content's 3-D bank, read back by the bank the sound system
// opens: the options window's five test voices, each a 16-bit tone of its
// own.
TEST_F(SoundTest, TheSampleContentsBankHoldsTheOptionsTestVoices) {
    std::string error;
    ASSERT_TRUE(samplecontent::WriteVoiceBank(folder.Path(), error)) << error;
    SampleBank bank(folder.Path());
    bank.OpenBanks(samplecontent::kVoiceBank, false);
    const std::vector<std::string> names = samplecontent::VoiceTestSampleNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names.front(), "VVW_male_01.wav");
    EXPECT_EQ(names.back(), "VVA_male_01.wav");
    EXPECT_EQ(bank.GetSampleCount(), names.size());
    std::vector<int32_t> offsets;
    for (const std::string& name : names) {
        const SampleBankEntry* entry = bank.FindEntry(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->bits, 16) << name;
        EXPECT_EQ(entry->rate, 22050) << name;
        // 300 ms of 16-bit mono.
        EXPECT_EQ(entry->size, 22050 * 2 * 300 / 1000) << name;
        offsets.push_back(entry->offset);
    }
    // The offsets were gathered in the order of the names, so rising offsets mean that the voices
    // are stored in that order.
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
}

// The sample content's voice-macro phrases: one 8-bit tone per phrase, sex
// and voice, each read back by our WAV reader, named as the voice macro
// asks for them.
TEST_F(SoundTest, TheSampleContentsVoiceMacroPhrasesAreReadableTones) {
    const std::vector<samplecontent::SampleFile> files = samplecontent::BuildVoiceMacroSounds();
    // 30 phrases for 2 sexes and 5 voices make 300 files.
    ASSERT_EQ(files.size(), 30u * 2u * 5u);
    std::vector<std::string> names;
    for (const samplecontent::SampleFile& file : files) {
        platform::sound::PcmSound pcm;
        std::string error;
        ASSERT_TRUE(platform::sound::ReadWav(file.bytes.data(), file.bytes.size(), pcm, error))
            << file.name << ": " << error;
        EXPECT_EQ(pcm.bits, 8) << file.name;
        // 200 ms at 11025 one-byte samples a second is 2205 bytes.
        EXPECT_EQ(pcm.data.size(), 11025u * 200u / 1000u) << file.name;
        names.push_back(file.name);
    }
    for (const char* name : {"VAnytime_male_01.wav", "VZeroChance_female_05.wav",
                             "VTacRequest_female_03.wav", "VTacDecline_male_02.wav"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // Sorting brings equal names together, so adjacent_find reaches the end only if no name occurs
    // twice.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}
