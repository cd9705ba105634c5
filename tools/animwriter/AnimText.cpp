/*
 * Parses a line-based text into animations with tracks and keys. Order gives the nesting: a track
 * joins the latest animation, and positions, rotations and keys join the latest track. Blank lines
 * and text after # are skipped but still counted, so error messages give the true line number. The
 * first bad line ends the parse, and animations already read stay in the output.
 */
#include "animwriter/AnimText.h"

#include <sstream>

namespace animwriter {

namespace {

// Succeeds only on exactly n numbers; a trailing word also fails it. On failure, out may already
// be partly overwritten.
bool ReadFloats(std::istringstream& in, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        if (!(in >> out[i])) {
            return false;
        }
    }
    std::string rest;
    return !(in >> rest);
}

void AddKey(std::optional<Keys>& keys, uint32_t kind, const float* v, int n) {
    // The optional stays empty until the first key, so a track without keys of this kind has no
    // key set at all.
    if (!keys) {
        keys = Keys{};
        keys->kind = kind;
    }
    // The first number is the time and the next n are the components: "poskey 0.5 1 2 3" adds the
    // time 0.5 and the values 1, 2, 3. Keys stay in input order, with n values per time.
    keys->times.push_back(v[0]);
    keys->values.insert(keys->values.end(), v + 1, v + 1 + n);
}

}  // namespace

bool ParseAnimationText(const std::string& text, std::vector<PackAnimation>& out,
                        std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        // Sized for the longest statement, a rotkey with its time and four components.
        float v[5];
        if (word == "animation") {
            PackAnimation a;
            if (!(in >> a.name >> a.duration)) {
                return fail("animation NAME DURATION [VALUE]");
            }
            in >> a.value;
            out.push_back(std::move(a));
            continue;
        }
        if (out.empty()) {
            return fail("no animation yet");
        }
        PackAnimation& a = out.back();
        if (word == "track") {
            PackTrack t;
            if (!(in >> t.name)) {
                return fail("track BONE");
            }
            a.tracks.push_back(std::move(t));
            continue;
        }
        if (a.tracks.empty()) {
            return fail("no track yet");
        }
        PackTrack& t = a.tracks.back();
        // The conditions do the reading, so the first two bodies stay empty. A known word with a
        // wrong number count falls through to the final error.
        if (word == "position" && ReadFloats(in, t.position, 3)) {
        } else if (word == "rotation" && ReadFloats(in, t.rotation, 4)) {
        } else if (word == "poskey" && ReadFloats(in, v, 4)) {
            AddKey(t.positionKeys, kPosition, v, 3);
        } else if (word == "rotkey" && ReadFloats(in, v, 5)) {
            AddKey(t.rotationKeys, kRotation, v, 4);
        } else {
            return fail("unknown statement or wrong number count");
        }
    }
    return true;
}

}  // namespace animwriter
