/*
 * Compiles a regular expression into a graph of nodes and runs it against text by backtracking.
 * Compiler is a recursive-descent parser in which Reg handles alternatives, Branch a sequence,
 * Piece a repetition and Atom a single item; each returns the index of its first node. Matcher
 * then walks the nodes from index 0, following next for what comes after and body for an
 * alternative or a repeated operand. RegexCompile also derives hints that let RegexMatch skip
 * hopeless starting points. Errors are kept per thread, and both calls clear the last one when
 * they begin.
 */
#include "core/Regex.h"

#include <cstring>

#include "core/FileLocal.h"
#include "core/Output.h"

namespace {
namespace FILE_LOCAL {

// Group numbers are added to kOpen and kClose, so group 3 opens with 23 and closes with 33. New
// codes must stay out of 21 to 29 and 31 to 39.
enum Op : uint8_t {
    kEnd = 0,
    kBol = 1,
    kEol = 2,
    kAny = 3,
    kAnyOf = 4,
    kAnyBut = 5,
    kBranch = 6,
    kBack = 7,
    kExactly = 8,
    kNothing = 9,
    kStar = 10,
    kPlus = 11,
    kOpen = 20,   // + group number 1..9
    kClose = 30,  // + group number 1..9
};

// What a compiled piece can do.
enum Flags : int {
    kWorst = 0,
    kHasWidth = 1,  // never matches the empty text
    kSimple = 2,    // one character wide, fit for kStar / kPlus
    kSpStart = 4,   // starts with a * or ?
};

// Characters that end a run of plain text. Each needs its own case in Atom, or the run there would
// have length zero. ']' is missing because it is special only inside a class.
constexpr const char* kMeta = "^$.[()|?*+\\";
constexpr size_t kProgramLimit = 32767;
// Bounds the recursion of Match to protect the stack. "(ab)*" nests three calls per pass (loop,
// group start, group end), so the limit comes after about 1333 passes.
constexpr int kMaxMatchDepth = 4000;

// Points at string literals only, so it never needs freeing and outlives the program that caused
// the error.
thread_local const char* t_lastError = "";

// Errors go to the developer trace and are kept for RegexLastError.
void ReportError(const char* error) {
    t_lastError = error;
    Output::Trace(Output::Instance(), "regexp: %s", error);
}

inline bool IsRepeat(char c) {
    return c == '*' || c == '+' || c == '?';
}

// Nodes refer to each other by index, not by pointer, because adding a node may reallocate the
// vector. A negative index returned by a parsing method means failure, and callers pass it
// straight up.
class Compiler {
public:
    Compiler(const char* pattern, std::vector<RegexProgram::Node>& nodes)
        : m_p(pattern), m_nodes(nodes) {}

    const char* Error() const { return m_error; }

    // Parses alternatives up to ')' or the end of the pattern. The branch nodes are chained
    // through next, and both the last branch and the end of each body lead to one closing node.
    // "a|b" gives 0 branch, 1 "a", 2 branch, 3 "b", 4 end, with 0 leading to 2, 2 to 4, and the
    // bodies 1 and 3 to 4. At the top level nothing precedes the first branch, so the program
    // starts at node 0, where Matcher expects it.
    int Reg(bool paren, int& flags) {
        int ret = -1;
        int group = 0;
        flags = kHasWidth;
        if (paren) {
            if (m_groups >= RegexProgram::kGroupSlots) {
                return Fail("too many ()");
            }
            group = m_groups++;
            ret = NewNode(static_cast<uint8_t>(kOpen + group));
        }
        int branchFlags = 0;
        int br = Branch(branchFlags);
        if (br < 0) {
            return -1;
        }
        if (ret >= 0) {
            Tail(ret, br);
        } else {
            ret = br;
        }
        MergeBranchFlags(flags, branchFlags);
        while (*m_p == '|') {
            ++m_p;
            br = Branch(branchFlags);
            if (br < 0) {
                return -1;
            }
            Tail(ret, br);
            MergeBranchFlags(flags, branchFlags);
        }
        const int ender = NewNode(static_cast<uint8_t>(paren ? kClose + group : kEnd));
        Tail(ret, ender);
        // The chain runs over the group start, the branches and the closing node itself, whose
        // next is still -1 and ends the loop.
        for (int scan = ret; scan >= 0; scan = m_nodes[scan].next) {
            OpTail(scan, ender);
        }
        if (paren) {
            if (*m_p != ')') {
                return Fail("unmatched ()");
            }
            ++m_p;
        } else if (*m_p != '\0') {
            return Fail(*m_p == ')' ? "unmatched ()" : "junk on end");
        }
        return ret;
    }

private:
    // The whole has width only if each alternative has; one alternative starting with a repetition
    // is enough to mark the whole.
    static void MergeBranchFlags(int& flags, int branchFlags) {
        if (!(branchFlags & kHasWidth)) {
            flags &= ~kHasWidth;
        }
        flags |= branchFlags & kSpStart;
    }

    // The first error wins, so the message names the original cause even if an outer level fails
    // as well.
    int Fail(const char* error) {
        if (m_error == nullptr) {
            m_error = error;
        }
        return -1;
    }

    int NewNode(uint8_t op) {
        m_nodes.push_back(RegexProgram::Node{op, -1, -1, {}});
        return static_cast<int>(m_nodes.size()) - 1;
    }

    // Links the last node of the chain that starts at `p` to `val`.
    void Tail(int p, int val) {
        int scan = p;
        while (m_nodes[scan].next >= 0) {
            scan = m_nodes[scan].next;
        }
        m_nodes[scan].next = val;
    }

    // Tail on the alternative of a branch node; nothing for other nodes.
    void OpTail(int p, int val) {
        if (p >= 0 && m_nodes[p].op == kBranch) {
            Tail(m_nodes[p].body, val);
        }
    }

    // Links the pieces up to '|', ')' or the end in sequence. An empty alternative, as in "a|",
    // gets a kNothing node so that the body is always a valid index.
    int Branch(int& flags) {
        flags = kWorst;
        const int ret = NewNode(kBranch);
        int chain = -1;
        int first = -1;
        while (*m_p != '\0' && *m_p != '|' && *m_p != ')') {
            int pieceFlags = 0;
            const int latest = Piece(pieceFlags);
            if (latest < 0) {
                return -1;
            }
            flags |= pieceFlags & kHasWidth;
            if (chain < 0) {
                flags |= pieceFlags & kSpStart;
                first = latest;
            } else {
                Tail(chain, latest);
            }
            chain = latest;
        }
        if (chain < 0) {
            first = NewNode(kNothing);
        }
        m_nodes[ret].body = first;
        return ret;
    }

    int Piece(int& flags) {
        int atomFlags = 0;
        int ret = Atom(atomFlags);
        if (ret < 0) {
            return -1;
        }
        const char op = *m_p;
        if (!IsRepeat(op)) {
            flags = atomFlags;
            return ret;
        }
        // Repeating something that can match empty text could loop without using up input, so
        // "(a*)*" is refused. "(a*)?" is allowed, as '?' tries its operand at most once.
        if (!(atomFlags & kHasWidth) && op != '?') {
            return Fail("*+ operand could be empty");
        }
        flags = op != '+' ? (kWorst | kSpStart) : (kWorst | kHasWidth);

        // A one-character operand is counted in a plain loop by Matcher::Repeat, which saves a
        // nested Match for each repetition. The operand hangs on body alone and has no next.
        if (op != '?' && (atomFlags & kSimple)) {
            const int rep = NewNode(op == '*' ? kStar : kPlus);
            m_nodes[rep].body = ret;
            ret = rep;
        } else if (op == '*') {
            // (x&|): loop back over x, or go on.
            const int loop = NewNode(kBranch);
            m_nodes[loop].body = ret;
            const int back = NewNode(kBack);
            Tail(ret, back);
            m_nodes[back].next = loop;
            const int skip = NewNode(kBranch);
            m_nodes[loop].next = skip;
            // The kNothing node keeps this pair of branches apart from what follows. In
            // "(ab)*(cd)*" the second loop also begins with a branch; linked directly to skip, it
            // would be taken for a third alternative of the first loop.
            const int nothing = NewNode(kNothing);
            m_nodes[skip].body = nothing;
            m_nodes[skip].next = nothing;
            ret = loop;
        } else if (op == '+') {
            // x(&|): after x, loop back to it or go on.
            const int loop = NewNode(kBranch);
            // x comes before the branch, so one pass is compulsory. The head of the piece stays x
            // itself, which is why ret does not change here.
            Tail(ret, loop);
            const int back = NewNode(kBack);
            m_nodes[back].next = ret;
            m_nodes[loop].body = back;
            const int skip = NewNode(kBranch);
            m_nodes[loop].next = skip;
            const int nothing = NewNode(kNothing);
            m_nodes[skip].body = nothing;
            Tail(ret, nothing);
        } else {
            // (x|): x, or nothing.
            const int take = NewNode(kBranch);
            m_nodes[take].body = ret;
            const int skip = NewNode(kBranch);
            m_nodes[take].next = skip;
            const int nothing = NewNode(kNothing);
            m_nodes[skip].body = nothing;
            m_nodes[skip].next = nothing;
            // Taking x must lead to the same exit as skipping it, so that whatever is linked after
            // this piece follows both ways.
            Tail(ret, nothing);
            ret = take;
        }
        ++m_p;
        if (IsRepeat(*m_p)) {
            return Fail("nested *?+");
        }
        return ret;
    }

    int Atom(int& flags) {
        flags = kWorst;
        const char c = *m_p++;
        switch (c) {
            case '^':
                return NewNode(kBol);
            case '$':
                return NewNode(kEol);
            case '.':
                flags |= kHasWidth | kSimple;
                return NewNode(kAny);
            case '[':
                flags |= kHasWidth | kSimple;
                return Class();
            case '(': {
                int groupFlags = 0;
                const int ret = Reg(true, groupFlags);
                if (ret < 0) {
                    return -1;
                }
                flags |= groupFlags & (kHasWidth | kSpStart);
                return ret;
            }
            case '\0':
            case '|':
            case ')':
                return Fail("internal urp");  // the branch parser stops before these
            case '?':
            case '+':
            case '*':
                return Fail("?+* follows nothing");
            // The escaped character is taken literally whatever it is: "\d" matches the letter d.
            case '\\': {
                if (*m_p == '\0') {
                    return Fail("trailing \\");
                }
                const int ret = NewNode(kExactly);
                m_nodes[ret].text.assign(1, *m_p++);
                flags |= kHasWidth | kSimple;
                return ret;
            }
            default: {
                --m_p;
                size_t len = std::strcspn(m_p, kMeta);
                if (len == 0) {
                    return Fail("internal disaster");
                }
                // A repetition applies to the last character of a run alone.
                if (len > 1 && IsRepeat(m_p[len])) {
                    // "abc*" becomes "ab" followed by a separate "c" under the star; without this
                    // the star would apply to all three letters.
                    --len;
                }
                flags |= kHasWidth;
                if (len == 1) {
                    flags |= kSimple;
                }
                const int ret = NewNode(kExactly);
                m_nodes[ret].text.assign(m_p, len);
                m_p += len;
                return ret;
            }
        }
    }

    // Expands the class into a plain list of member characters. A ']' or '-' right at the start is
    // a member, and so is a '-' just before the closing bracket. A backslash has no special
    // meaning here.
    int Class() {
        const int ret = NewNode(kAnyOf);
        std::string members;
        if (*m_p == '^') {
            m_nodes[ret].op = kAnyBut;
            ++m_p;
        }
        if (*m_p == ']' || *m_p == '-') {
            members += *m_p++;
        }
        while (*m_p != '\0' && *m_p != ']') {
            if (*m_p != '-') {
                members += *m_p++;
                continue;
            }
            ++m_p;
            if (*m_p == ']' || *m_p == '\0') {
                members += '-';
                continue;
            }
            // The lower end was already added as an ordinary member, so the range starts one above
            // it: "[a-c]" adds b and c here. "[a-a]" adds nothing more, while "[c-a]" is an error.
            // The counter is wider than a character, so a range up to 255 still ends.
            unsigned from = static_cast<unsigned char>(m_p[-2]) + 1;
            const unsigned to = static_cast<unsigned char>(*m_p);
            if (from > to + 1) {
                return Fail("invalid [] range");
            }
            for (; from <= to; ++from) {
                members += static_cast<char>(from);
            }
            ++m_p;
        }
        if (*m_p != ']') {
            return Fail("unmatched []");
        }
        ++m_p;
        m_nodes[ret].text = std::move(members);
        return ret;
    }

    const char* m_p;
    std::vector<RegexProgram::Node>& m_nodes;
    int m_groups = 1;
    const char* m_error = nullptr;
};

// Holds the state of one search: the current input position, the group slots and the recursion
// depth. m_bol is the start of the whole text, so '^' does not match after a line break.
class Matcher {
public:
    Matcher(const std::vector<RegexProgram::Node>& nodes, const char* bol)
        : m_nodes(nodes), m_bol(bol) {}

    // Runs the program at `at`; fills the slots on success.
    bool Try(const char* at, const char** start, const char** end) {
        for (int i = 0; i < RegexProgram::kGroupSlots; ++i) {
            m_start[i] = m_end[i] = nullptr;
        }
        m_input = at;
        if (!Match(0)) {
            return false;
        }
        // On success m_input has been left where the match ended. Slot 0 is the whole match, and
        // groups that took no part stay null.
        m_start[0] = at;
        m_end[0] = m_input;
        for (int i = 0; i < RegexProgram::kGroupSlots; ++i) {
            start[i] = m_start[i];
            end[i] = m_end[i];
        }
        return true;
    }

private:
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    };

    // Follows a plain sequence in the loop and recurses only where it may have to come back: at
    // alternatives, repetitions and group marks. True means that everything up to kEnd matched,
    // not just this node. Past the depth limit a call fails, and the callers go on with the
    // choices they have left.
    bool Match(int scan) {
        DepthGuard guard(m_depth);
        if (m_depth > kMaxMatchDepth) {
            ReportError("internal foulup");
            return false;
        }
        while (scan >= 0 && scan < static_cast<int>(m_nodes.size())) {
            const RegexProgram::Node& node = m_nodes[scan];
            int next = node.next;
            switch (node.op) {
                case kBol:
                    if (m_input != m_bol) {
                        return false;
                    }
                    break;
                case kEol:
                    if (*m_input != '\0') {
                        return false;
                    }
                    break;
                case kAny:
                    if (*m_input == '\0') {
                        return false;
                    }
                    ++m_input;
                    break;
                case kExactly:
                    if (*m_input != node.text[0] ||
                        std::strncmp(m_input, node.text.c_str(), node.text.size()) != 0) {
                        return false;
                    }
                    m_input += node.text.size();
                    break;
                case kAnyOf:
                    if (*m_input == '\0' || node.text.find(*m_input) == std::string::npos) {
                        return false;
                    }
                    ++m_input;
                    break;
                case kAnyBut:
                    if (*m_input == '\0' || node.text.find(*m_input) != std::string::npos) {
                        return false;
                    }
                    ++m_input;
                    break;
                case kNothing:
                case kBack:
                    break;
                case kBranch:
                    if (next < 0 || m_nodes[next].op != kBranch) {
                        next = node.body;  // one alternative: no choice to make
                        break;
                    }
                    for (int alt = scan; alt >= 0 && m_nodes[alt].op == kBranch;
                         alt = m_nodes[alt].next) {
                        const char* save = m_input;
                        if (Match(m_nodes[alt].body)) {
                            return true;
                        }
                        // A failed alternative may have moved the input, and the next one has to
                        // begin at the same place.
                        m_input = save;
                    }
                    return false;
                case kStar:
                case kPlus: {
                    // Takes as many as possible and gives them back one at a time. If plain text
                    // follows, its first character rules out positions without a nested call. For
                    // "a*ab" on "aaab", Repeat counts 3; the next character is then 'b', so that
                    // is skipped, and with count 2 the remaining "ab" matches.
                    const char nextChar =
                        next >= 0 && m_nodes[next].op == kExactly ? m_nodes[next].text[0] : '\0';
                    const int min = node.op == kStar ? 0 : 1;
                    const char* save = m_input;
                    for (int count = Repeat(node.body); count >= min; --count) {
                        m_input = save + count;
                        if ((nextChar == '\0' || *m_input == nextChar) && Match(next)) {
                            return true;
                        }
                    }
                    m_input = save;
                    return false;
                }
                case kEnd:
                    return true;
                default:
                    if (node.op > kOpen && node.op < kOpen + RegexProgram::kGroupSlots) {
                        return Record(m_start[node.op - kOpen], next);
                    }
                    if (node.op > kClose && node.op < kClose + RegexProgram::kGroupSlots) {
                        return Record(m_end[node.op - kClose], next);
                    }
                    ReportError("memory corruption");
                    return false;
            }
            scan = next;
        }
        ReportError("corrupted pointers");
        return false;
    }

    // A group position is kept only when the rest of the expression matched,
    // and the innermost (last) record of it wins.
    bool Record(const char*& slot, int next) {
        // Slots are filled while the calls return, so the last pass of a loop writes first and
        // earlier passes find the slot taken: "(ab)*" on "abab" records the second "ab".
        const char* save = m_input;
        if (!Match(next)) {
            return false;
        }
        if (slot == nullptr) {
            slot = save;
        }
        return true;
    }

    // How often the one-character operand matches from the input on; the
    // input moves past all of them.
    int Repeat(int operand) {
        const RegexProgram::Node& node = m_nodes[operand];
        const char* s = m_input;
        size_t count = 0;
        switch (node.op) {
            case kAny:
                count = std::strlen(s);
                break;
            case kExactly:
                // Stops at the end of the text too, since the operand's character is never the
                // terminator.
                while (s[count] == node.text[0]) {
                    ++count;
                }
                break;
            case kAnyOf:
                while (s[count] != '\0' && node.text.find(s[count]) != std::string::npos) {
                    ++count;
                }
                break;
            case kAnyBut:
                while (s[count] != '\0' && node.text.find(s[count]) == std::string::npos) {
                    ++count;
                }
                break;
            default:
                ReportError("internal foulup");
                break;
        }
        m_input = s + count;
        return static_cast<int>(count);
    }

    const std::vector<RegexProgram::Node>& m_nodes;
    const char* m_bol;
    const char* m_input = nullptr;
    const char* m_start[RegexProgram::kGroupSlots] = {};
    const char* m_end[RegexProgram::kGroupSlots] = {};
    int m_depth = 0;
};

}  // namespace FILE_LOCAL
}  // namespace

// Returns null on failure, with the reason in RegexLastError. The hints set at the end only speed
// up matching; a pattern that yields none is tried at every position.
std::unique_ptr<RegexProgram> RegexCompile(const char* pattern) {
    using namespace FILE_LOCAL;
    t_lastError = "";
    if (pattern == nullptr) {
        ReportError("NULL argument");
        return nullptr;
    }
    auto program = std::make_unique<RegexProgram>();
    Compiler compiler(pattern, program->m_nodes);
    int flags = 0;
    const int start = compiler.Reg(false, flags);
    if (start < 0) {
        ReportError(compiler.Error() ? compiler.Error() : "internal disaster");
        return nullptr;
    }
    // A computed size of three bytes per node plus text and terminator, not the memory really
    // used. "abc" has a branch, a text and an end node: 1 + 9 + 4 = 14.
    size_t size = 1;  // marker byte
    for (const auto& node : program->m_nodes) {
        size += 3;
        if (node.op == kExactly || node.op == kAnyOf || node.op == kAnyBut) {
            size += node.text.size() + 1;
        }
    }
    if (size >= kProgramLimit) {
        ReportError("regexp too big");
        return nullptr;
    }
    program->m_programSize = size;

    const auto& nodes = program->m_nodes;
    // With several alternatives, no single first character or anchor would hold for all of them,
    // so the hints are left unset.
    if (nodes[nodes[start].next].op == kEnd) {  // a single top-level branch
        int scan = nodes[start].body;
        if (nodes[scan].op == kExactly) {
            program->m_firstCharacter = nodes[scan].text[0];
        } else if (nodes[scan].op == kBol) {
            program->m_anchored = true;
        }
        // A pattern starting with a repetition has no fixed first character, so a text that each
        // match must contain is kept instead. Following next alone skips the bodies of loops and
        // options, whose text is not compulsory. "a*bc.d" yields "bc"; among equal lengths the
        // last is taken.
        if (flags & kSpStart) {
            const std::string* longest = nullptr;
            for (; scan >= 0; scan = nodes[scan].next) {
                if (nodes[scan].op == kExactly &&
                    (longest == nullptr || nodes[scan].text.size() >= longest->size())) {
                    longest = &nodes[scan].text;
                }
            }
            if (longest != nullptr) {
                program->m_mustText = *longest;
            }
        }
    }
    return program;
}

// The slots point into the given text and are valid only as long as it is. False covers both no
// match and an error; RegexLastError tells them apart.
bool RegexMatch(RegexProgram* program, const char* text) {
    using namespace FILE_LOCAL;
    t_lastError = "";
    if (program == nullptr || text == nullptr) {
        ReportError("NULL parameter");
        return false;
    }
    if (program->m_marker != RegexProgram::kMarker || program->m_nodes.empty()) {
        ReportError("corrupted program");
        return false;
    }
    // Cleared before the quick rejections below, so a failed call never leaves positions from an
    // earlier text.
    for (int i = 0; i < RegexProgram::kGroupSlots; ++i) {
        program->m_start[i] = program->m_end[i] = nullptr;
    }
    if (!program->m_mustText.empty() && std::strstr(text, program->m_mustText.c_str()) == nullptr) {
        return false;
    }
    Matcher matcher(program->m_nodes, text);
    if (program->m_anchored) {
        return matcher.Try(text, program->m_start, program->m_end);
    }
    if (program->m_firstCharacter != '\0') {
        // Only places where the required first character occurs are tried, from left to right, so
        // the leftmost match wins.
        for (const char* s = text; (s = std::strchr(s, program->m_firstCharacter)) != nullptr;
             ++s) {
            if (matcher.Try(s, program->m_start, program->m_end)) {
                return true;
            }
        }
        return false;
    }
    const char* s = text;
    // The position of the terminator is tried as well, because a pattern may match empty text
    // there: "$" on "ab" matches at index 2.
    do {
        if (matcher.Try(s, program->m_start, program->m_end)) {
            return true;
        }
    } while (*s++ != '\0');
    return false;
}

// Empty if the calling thread's last compile or match reported nothing. A successful match can
// still leave an error here, if one path hit the depth limit and another went through.
const char* RegexLastError() {
    return FILE_LOCAL::t_lastError;
}
