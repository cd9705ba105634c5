#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A compiled regular expression of the classic backtracking kind: branches
// with "|", groups "( )" (at most 9), "^", "$", ".", character classes "[ ]"
// with ranges and "^" negation, a backslash quoting the next character, and
// the greedy repetitions "*", "+" and "?". Matching is byte-wise and
// case-sensitive; the first branch that matches wins.
class RegexProgram {
public:
    static constexpr int kGroupSlots = 10;
    static constexpr uint8_t kMarker = 0x9C;

    struct Node {
        uint8_t op = 0;
        int32_t next = -1;  // following node, -1 for none
        int32_t body = -1;  // alternative of a branch, operand of a repetition
        std::string text;   // literal run or class members
    };

    // Slot 0 spans the whole match, slots 1 to 9 the groups; null when unset.
    const char* GroupStart(int slot) const { return mStart[slot]; }
    const char* GroupEnd(int slot) const { return mEnd[slot]; }

    // Every match begins with this character (0 when there is none).
    char FirstCharacter() const { return mFirstCharacter; }
    // The expression begins with "^".
    bool IsAnchored() const { return mAnchored; }
    // The longest literal run every match must contain (may be empty).
    const std::string& MustText() const { return mMustText; }
    // Size of the program in the classic node layout, marker included.
    size_t ProgramSize() const { return mProgramSize; }

private:
    friend std::unique_ptr<RegexProgram> RegexCompile(const char* pattern);
    friend bool RegexMatch(RegexProgram* program, const char* text);
    friend class RegexProgramTestAccess;

    uint8_t mMarker = kMarker;
    const char* mStart[kGroupSlots] = {};
    const char* mEnd[kGroupSlots] = {};
    char mFirstCharacter = 0;
    bool mAnchored = false;
    std::string mMustText;
    size_t mProgramSize = 0;
    std::vector<Node> mNodes;
};

// Compiles a pattern; null (with RegexLastError set) when it is malformed:
// "NULL argument", "regexp too big", "too many ()", "unmatched ()",
// "junk on end", "*+ operand could be empty", "nested *?+",
// "?+* follows nothing", "unmatched []", "invalid [] range", "trailing \\".
std::unique_ptr<RegexProgram> RegexCompile(const char* pattern);

// True when the program matches somewhere in the zero-terminated text; the
// leftmost position wins, and the group positions are filled.
bool RegexMatch(RegexProgram* program, const char* text);

// Text of the last error of RegexCompile or RegexMatch on this thread, or "".
// Errors are otherwise not reported: the call's result tells the caller.
const char* RegexLastError();
