/*
 * Supplies a small set of award definitions as text and compiles them into the bytes of a database
 * file. SampleAwardRecords pairs each record's name with its lines, and BuildAwards feeds those
 * pairs in order to a DbCompiler. The text is available without compiling, so a caller can use
 * either form.
 */
#include <string>
#include <utility>
#include <vector>

#include "dbcompiler/DbCompiler.h"
#include "samplecontent/SampleContent.h"

namespace samplecontent {

// Four awards and their bar palette (colours 0xAARRGGBB in decimal, half
// opaque: a record's number is at most 2^31 - 1): two for every empire (one with a
// requirement, one without, which the progress window leaves out), one of
// the first empire and one that cannot be displayed.
std::vector<std::pair<std::string, std::string>> SampleAwardRecords() {
    std::vector<std::pair<std::string, std::string>> records;
    // Row 0 is 0x7FC03030. An alpha of 0x7F is the highest that fits: 0x80 would bring the number
    // to 2^31 or more. The adjacent string literals join into one text, so each needs its own \n
    // or two lines would fuse.
    records.emplace_back("award_colors",
                         "award_begin award_colors\n"
                         "award_color 0 2143301680\n"
                         "award_color 1 2133901360\n"
                         "award_color 2 2133876960\n"
                         "award_color 3 2145435712\n");
    // The name is given twice, as the pair's first half and after award_begin, and the two agree
    // in every record; rename both together. Its bar colours use indexes 0, 1 and 2 of
    // award_colors.
    records.emplace_back("sample_marksman",
                         "award_begin sample_marksman\n"
                         "award_property displayname @award_sample_marksman_displayname\n"
                         "award_property title @award_sample_marksman_title\n"
                         "award_property description @award_sample_marksman_desc\n"
                         "award_property requirements @award_sample_marksman_reqs\n"
                         "award_property type weapons\n"
                         "award_property level advanced\n"
                         "award_property qualification_count 5\n"
                         "award_property completion_count 5\n"
                         "award_property bar_color0 0\n"
                         "award_property bar_color1 1\n"
                         "award_property bar_color2 2\n"
                         "award_property requirement0_type award\n"
                         "award_property requirement0_qualificationcount 5\n");
    // The award without a requirement: it has neither a requirements text nor a requirement0_type
    // line. Its bar uses index 3, the last in the palette, so a higher index would need a new
    // award_color line.
    records.emplace_back("sample_veteran",
                         "award_begin sample_veteran\n"
                         "award_property displayname @award_sample_veteran_displayname\n"
                         "award_property title @award_sample_veteran_title\n"
                         "award_property description @award_sample_veteran_desc\n"
                         "award_property type general\n"
                         "award_property level basic\n"
                         "award_property bar_color0 3\n");
    // The only record with an empire line. Its qualification and completion counts differ (3 and
    // 2), where sample_marksman has 5 for both, so code that mixes them up gives a different
    // result here.
    records.emplace_back("sample_guardian",
                         "award_begin sample_guardian\n"
                         "award_property displayname @award_sample_guardian_displayname\n"
                         "award_property title @award_sample_guardian_title\n"
                         "award_property description @award_sample_guardian_desc\n"
                         "award_property requirements @award_sample_guardian_reqs\n"
                         "award_property empire AU\n"
                         "award_property type support\n"
                         "award_property level expert\n"
                         "award_property qualification_count 3\n"
                         "award_property completion_count 2\n"
                         "award_property requirement0_type qualified\n");
    // Kept out of display by its displayable line, not by a lack of requirements, since it has
    // one.
    records.emplace_back("sample_hidden",
                         "award_begin sample_hidden\n"
                         "award_property displayname @award_sample_hidden_displayname\n"
                         "award_property description @award_sample_hidden_desc\n"
                         "award_property requirements @award_sample_hidden_reqs\n"
                         "award_property displayable false\n"
                         "award_property type command\n"
                         "award_property level master\n"
                         "award_property requirement0_type age\n");
    return records;
}

std::vector<uint8_t> BuildAwards() {
    // The compiler is given the same keyword that opens each record's text above, so the two must
    // change together.
    DbCompiler compiler("award_begin");
    // The loop keeps the returned vector alive until it ends, so name and text may be references
    // into it.
    for (const auto& [name, text] : SampleAwardRecords()) {
        compiler.AddRecordText(name, text);
    }
    return compiler.BuildFile();
}

}  // namespace samplecontent
