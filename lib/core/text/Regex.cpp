/*
 * Compiles a regular expression into nodes linked by index and matches text against them by
 * backtracking. Compiler descends recursively: Reg reads alternatives, Branch a sequence, Piece an
 * atom with its repetition, and Atom a single item or, through Reg, a group. A node's next leads
 * to what follows, its body to an alternative or a repeated operand. RegexCompile also derives
 * shortcuts that let RegexMatch reject a text or choose start positions before Matcher walks the
 * nodes. Errors go to a per-thread string that compiling and matching clear first, so a plain
 * mismatch leaves it empty.
 */
#include "core/text/Regex.h"

#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Output.h"

namespace {
namespace FILE_LOCAL {

// Group opcodes are sums: group 3 opens as 23 and closes as 33. Other opcodes must therefore stay
// out of 21 to 29 and 31 to 39.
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

// Characters that end a literal run in Atom. A ']' is not among them, so outside a class it is an
// ordinary character.
constexpr const char* kMeta = "^$.[()|?*+\\";
constexpr size_t kProgramLimit = 32767;
// Match calls itself for choices, repetitions and group marks, so this bounds the stack one
// attempt can use.
constexpr int kMaxMatchDepth = 4000;

thread_local const char* t_lastError = "";

// Errors go to the developer trace and are kept for RegexLastError.
void ReportError(const char* error) {
    // Only the pointer is kept. The callers pass string literals; a message built at run time
    // would have to outlive this thread's next compile or match.
    t_lastError = error;
    Output::Trace(Output::Instance(), "regexp: %s", error);
}

inline bool IsRepeat(char c) {
    return c == '*' || c == '+' || c == '?';
}

// Adding a node can move the whole vector, so positions are passed around as indexes; a reference
// to a node must not be held across NewNode. The parsing methods return the index of their first
// node, or -1 on failure.
class Compiler {
public:
    Compiler(const char* pattern, std::vector<RegexProgram::Node>& nodes)
        : mP(pattern), mNodes(nodes) {}

    const char* Error() const { return mError; }

    // Links the alternatives through next, then ties both that chain and the last node of each
    // alternative to the closing node, so matching goes on there whichever one was taken. "a|b"
    // gives branches 0 and 2 with bodies 1 and 3, and nodes 1, 2 and 3 all lead to the end node 4.
    int Reg(bool paren, int& flags) {
        int ret = -1;
        int group = 0;
        flags = kHasWidth;
        if (paren) {
            if (mGroups >= RegexProgram::kGroupSlots) {
                return Fail("too many ()");
            }
            // The number is taken at the opening parenthesis, so groups count from the left: in
            // "(a(b))" the outer one is 1 and the inner one 2.
            group = mGroups++;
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
        while (*mP == '|') {
            ++mP;
            br = Branch(branchFlags);
            if (br < 0) {
                return -1;
            }
            Tail(ret, br);
            MergeBranchFlags(flags, branchFlags);
        }
        const int ender = NewNode(static_cast<uint8_t>(paren ? kClose + group : kEnd));
        Tail(ret, ender);
        for (int scan = ret; scan >= 0; scan = mNodes[scan].next) {
            OpTail(scan, ender);
        }
        if (paren) {
            if (*mP != ')') {
                return Fail("unmatched ()");
            }
            ++mP;
        } else if (*mP != '\0') {
            return Fail(*mP == ')' ? "unmatched ()" : "junk on end");
        }
        return ret;
    }

private:
    // Width survives only if all alternatives have it, while a single alternative that starts with
    // a repetition sets kSpStart. "a|b*" therefore ends with kSpStart alone.
    static void MergeBranchFlags(int& flags, int branchFlags) {
        if (!(branchFlags & kHasWidth)) {
            flags &= ~kHasWidth;
        }
        flags |= branchFlags & kSpStart;
    }

    // Keeps the first message; the callers hand the -1 straight up, which ends the parse.
    int Fail(const char* error) {
        if (mError == nullptr) {
            mError = error;
        }
        return -1;
    }

    int NewNode(uint8_t op) {
        mNodes.push_back(RegexProgram::Node{op, -1, -1, {}});
        return static_cast<int>(mNodes.size()) - 1;
    }

    // Links the last node of the chain that starts at `p` to `val`.
    void Tail(int p, int val) {
        // Follows next until -1, so a chain must not be closed into a ring of next links before it
        // is extended.
        int scan = p;
        while (mNodes[scan].next >= 0) {
            scan = mNodes[scan].next;
        }
        mNodes[scan].next = val;
    }

    // Tail on the alternative of a branch node; nothing for other nodes.
    void OpTail(int p, int val) {
        if (p >= 0 && mNodes[p].op == kBranch) {
            Tail(mNodes[p].body, val);
        }
    }

    int Branch(int& flags) {
        flags = kWorst;
        const int ret = NewNode(kBranch);
        int chain = -1;
        int first = -1;
        while (*mP != '\0' && *mP != '|' && *mP != ')') {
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
        // An empty alternative, as in "a|" or "()", still needs a body for the matcher to enter.
        if (chain < 0) {
            first = NewNode(kNothing);
        }
        mNodes[ret].body = first;
        return ret;
    }

    int Piece(int& flags) {
        int atomFlags = 0;
        int ret = Atom(atomFlags);
        if (ret < 0) {
            return -1;
        }
        const char op = *mP;
        if (!IsRepeat(op)) {
            flags = atomFlags;
            return ret;
        }
        // A loop over an operand that can match nothing might never advance. "(a*)*" is refused
        // here, while "(a*)?" passes because '?' does not loop.
        if (!(atomFlags & kHasWidth) && op != '?') {
            return Fail("*+ operand could be empty");
        }
        flags = op != '+' ? (kWorst | kSpStart) : (kWorst | kHasWidth);

        // One-character operands get a counting node, which the matcher runs without a nested call
        // per repetition; "(ab)*" has to be built from branches instead.
        if (op != '?' && (atomFlags & kSimple)) {
            const int rep = NewNode(op == '*' ? kStar : kPlus);
            mNodes[rep].body = ret;
            ret = rep;
        } else if (op == '*') {
            // (x&|): loop back over x, or go on.
            const int loop = NewNode(kBranch);
            // The way back to the loop runs through body, which Tail does not follow, so the node
            // can still be chained to later pieces. The back node is tied to the end of x first
            // and pointed at the loop only afterwards, while the chain is still open.
            mNodes[loop].body = ret;
            const int back = NewNode(kBack);
            Tail(ret, back);
            mNodes[back].next = loop;
            const int skip = NewNode(kBranch);
            mNodes[loop].next = skip;
            const int nothing = NewNode(kNothing);
            mNodes[skip].body = nothing;
            // The empty node also separates this choice from what follows. If skip led straight to
            // a next piece that begins with a branch, the matcher would take that piece for a
            // third alternative.
            mNodes[skip].next = nothing;
            ret = loop;
        } else if (op == '+') {
            // x(&|): after x, loop back to it or go on.
            const int loop = NewNode(kBranch);
            Tail(ret, loop);
            const int back = NewNode(kBack);
            mNodes[back].next = ret;
            mNodes[loop].body = back;
            const int skip = NewNode(kBranch);
            mNodes[loop].next = skip;
            const int nothing = NewNode(kNothing);
            mNodes[skip].body = nothing;
            // By now the chain from x runs through loop and skip, so this sets skip's next and
            // gives later pieces a place to attach.
            Tail(ret, nothing);
        } else {
            // (x|): x, or nothing.
            const int take = NewNode(kBranch);
            mNodes[take].body = ret;
            const int skip = NewNode(kBranch);
            mNodes[take].next = skip;
            const int nothing = NewNode(kNothing);
            mNodes[skip].body = nothing;
            mNodes[skip].next = nothing;
            Tail(ret, nothing);
            ret = take;
        }
        ++mP;
        // Catches "a**" and "a+?" here; otherwise the second sign would reach Atom as a repetition
        // without an operand.
        if (IsRepeat(*mP)) {
            return Fail("nested *?+");
        }
        return ret;
    }

    int Atom(int& flags) {
        flags = kWorst;
        const char c = *mP++;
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
            case '\\': {
                if (*mP == '\0') {
                    return Fail("trailing \\");
                }
                const int ret = NewNode(kExactly);
                // The character after a backslash is taken literally whatever it is: "\d" matches
                // the letter d.
                mNodes[ret].text.assign(1, *mP++);
                flags |= kHasWidth | kSimple;
                return ret;
            }
            default: {
                // The switch has already consumed the first character of the run, so step back to
                // measure it whole.
                --mP;
                size_t len = std::strcspn(mP, kMeta);
                if (len == 0) {
                    return Fail("internal disaster");
                }
                // A repetition applies to the last character of a run alone.
                if (len > 1 && IsRepeat(mP[len])) {
                    // "abc*" yields "ab" now, and the next call returns "c" as a simple operand
                    // for the star.
                    --len;
                }
                flags |= kHasWidth;
                if (len == 1) {
                    flags |= kSimple;
                }
                const int ret = NewNode(kExactly);
                mNodes[ret].text.assign(mP, len);
                mP += len;
                return ret;
            }
        }
    }

    // Expands the class into a plain list of characters, so "[a-d]" is stored as "abcd". A ']' or
    // '-' in first place, after '^' if there is one, is a member, and so is a '-' just before the
    // closing bracket.
    int Class() {
        const int ret = NewNode(kAnyOf);
        std::string members;
        if (*mP == '^') {
            mNodes[ret].op = kAnyBut;
            ++mP;
        }
        if (*mP == ']' || *mP == '-') {
            members += *mP++;
        }
        while (*mP != '\0' && *mP != ']') {
            if (*mP != '-') {
                members += *mP++;
                continue;
            }
            ++mP;
            if (*mP == ']' || *mP == '\0') {
                members += '-';
                continue;
            }
            // The lower end was added on the previous pass, so the range starts one above it:
            // "a-d" adds b, c and d. "a-a" adds nothing more, and "b-a" fails because 'c' is
            // greater than 'b'. Unsigned values keep bytes from 0x80 up in order.
            unsigned from = static_cast<unsigned char>(mP[-2]) + 1;
            const unsigned to = static_cast<unsigned char>(*mP);
            if (from > to + 1) {
                return Fail("invalid [] range");
            }
            for (; from <= to; ++from) {
                members += static_cast<char>(from);
            }
            ++mP;
        }
        if (*mP != ']') {
            return Fail("unmatched []");
        }
        ++mP;
        mNodes[ret].text = std::move(members);
        return ret;
    }

    const char* mP;
    std::vector<RegexProgram::Node>& mNodes;
    int mGroups = 1;
    const char* mError = nullptr;
};

class Matcher {
public:
    Matcher(const std::vector<RegexProgram::Node>& nodes, const char* bol)
        : mNodes(nodes), mBol(bol) {}

    // Runs the program at `at`; fills the slots on success.
    bool Try(const char* at, const char** start, const char** end) {
        // Record writes a slot only while it is null, so an attempt has to start with empty slots.
        for (int i = 0; i < RegexProgram::kGroupSlots; ++i) {
            mStart[i] = mEnd[i] = nullptr;
        }
        mInput = at;
        // Node 0 is the start, because the outermost Reg creates its first branch before any other
        // node.
        if (!Match(0)) {
            return false;
        }
        mStart[0] = at;
        mEnd[0] = mInput;
        for (int i = 0; i < RegexProgram::kGroupSlots; ++i) {
            start[i] = mStart[i];
            end[i] = mEnd[i];
        }
        return true;
    }

private:
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(++d) {}
        ~DepthGuard() { --depth; }
    };

    // True means that kEnd was reached, so a nested call answers for the whole rest of the
    // pattern, not for one piece. Plain sequences are walked in the loop; nested calls come only
    // where the input may have to be put back or a position noted.
    bool Match(int scan) {
        DepthGuard guard(mDepth);
        if (mDepth > kMaxMatchDepth) {
            ReportError("internal foulup");
            return false;
        }
        while (scan >= 0 && scan < static_cast<int>(mNodes.size())) {
            const RegexProgram::Node& node = mNodes[scan];
            int next = node.next;
            switch (node.op) {
                case kBol:
                    if (mInput != mBol) {
                        return false;
                    }
                    break;
                case kEol:
                    if (*mInput != '\0') {
                        return false;
                    }
                    break;
                case kAny:
                    if (*mInput == '\0') {
                        return false;
                    }
                    ++mInput;
                    break;
                case kExactly:
                    // A shorter input ends the comparison at its zero byte, so a literal longer
                    // than the remaining text just fails.
                    if (*mInput != node.text[0] ||
                        std::strncmp(mInput, node.text.c_str(), node.text.size()) != 0) {
                        return false;
                    }
                    mInput += node.text.size();
                    break;
                case kAnyOf:
                    if (*mInput == '\0' || node.text.find(*mInput) == std::string::npos) {
                        return false;
                    }
                    ++mInput;
                    break;
                case kAnyBut:
                    // Without the test for the terminator, the zero byte would count as a
                    // character outside the list and the input would run past the end of the text.
                    if (*mInput == '\0' || node.text.find(*mInput) != std::string::npos) {
                        return false;
                    }
                    ++mInput;
                    break;
                case kNothing:
                case kBack:
                    break;
                case kBranch:
                    if (next < 0 || mNodes[next].op != kBranch) {
                        next = node.body;  // one alternative: no choice to make
                        break;
                    }
                    for (int alt = scan; alt >= 0 && mNodes[alt].op == kBranch;
                         alt = mNodes[alt].next) {
                        // A failed alternative may have advanced the input, so each one starts
                        // from the saved place. The first that lets the rest match wins, not the
                        // longest: "a|ab" on "ab" matches only "a".
                        const char* save = mInput;
                        if (Match(mNodes[alt].body)) {
                            return true;
                        }
                        mInput = save;
                    }
                    return false;
                case kStar:
                case kPlus: {
                    // When a literal follows, its first character filters the positions worth a
                    // nested call; '\0' means there is no such literal and every count is tried.
                    const char nextChar =
                        next >= 0 && mNodes[next].op == kExactly ? mNodes[next].text[0] : '\0';
                    const int min = node.op == kStar ? 0 : 1;
                    const char* save = mInput;
                    // Greedy: the highest count goes first and one character is given back at a
                    // time. For ".*c" on "abcd", Repeat returns 4; counts 4 and 3 are skipped
                    // because no 'c' stands there, and count 2 matches.
                    for (int count = Repeat(node.body); count >= min; --count) {
                        mInput = save + count;
                        if ((nextChar == '\0' || *mInput == nextChar) && Match(next)) {
                            return true;
                        }
                    }
                    mInput = save;
                    return false;
                }
                case kEnd:
                    return true;
                default:
                    // The distance from the base is the slot, so 23 notes the start of group 3.
                    // Slot 0 is left to Try, which sets it for the whole match.
                    if (node.op > kOpen && node.op < kOpen + RegexProgram::kGroupSlots) {
                        return Record(mStart[node.op - kOpen], next);
                    }
                    if (node.op > kClose && node.op < kClose + RegexProgram::kGroupSlots) {
                        return Record(mEnd[node.op - kClose], next);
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
        // Saved first because the nested Match moves the input. For "(a|b)*" on "ab", the pass
        // over 'b' returns first and fills the slot; the pass over 'a' then finds it taken, so the
        // group holds "b".
        const char* save = mInput;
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
        // The compiler builds repetition nodes only over kSimple atoms, so the operand is one of
        // the four kinds below.
        const RegexProgram::Node& node = mNodes[operand];
        const char* s = mInput;
        size_t count = 0;
        switch (node.op) {
            case kAny:
                count = std::strlen(s);
                break;
            case kExactly:
                // Stops at the end of the input too, since a literal taken from the pattern is
                // never the zero byte.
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
        mInput = s + count;
        return static_cast<int>(count);
    }

    const std::vector<RegexProgram::Node>& mNodes;
    const char* mBol;
    const char* mInput = nullptr;
    const char* mStart[RegexProgram::kGroupSlots] = {};
    const char* mEnd[RegexProgram::kGroupSlots] = {};
    int mDepth = 0;
};

}  // namespace FILE_LOCAL
}  // namespace

std::unique_ptr<RegexProgram> RegexCompile(const char* pattern) {
    using namespace FILE_LOCAL;
    t_lastError = "";
    if (pattern == nullptr) {
        ReportError("NULL argument");
        return nullptr;
    }
    auto program = std::make_unique<RegexProgram>();
    Compiler compiler(pattern, program->mNodes);
    int flags = 0;
    const int start = compiler.Reg(false, flags);
    if (start < 0) {
        ReportError(compiler.Error() ? compiler.Error() : "internal disaster");
        return nullptr;
    }
    // Adds up a packed size, not the memory in use: three bytes a node, plus text and terminator
    // for nodes that carry one. "ab" has a branch, a literal and an end node, which makes 1 + 3 +
    // 6 + 3 = 13.
    size_t size = 1;  // marker byte
    for (const auto& node : program->mNodes) {
        size += 3;
        if (node.op == kExactly || node.op == kAnyOf || node.op == kAnyBut) {
            size += node.text.size() + 1;
        }
    }
    if (size >= kProgramLimit) {
        ReportError("regexp too big");
        return nullptr;
    }
    program->mProgramSize = size;

    const auto& nodes = program->mNodes;
    // With several alternatives, next is another branch, and a hint taken from the first would
    // wrongly rule out matches of the others.
    if (nodes[nodes[start].next].op == kEnd) {  // a single top-level branch
        int scan = nodes[start].body;
        if (nodes[scan].op == kExactly) {
            // A literal found here is mandatory, because a repeated or optional one is wrapped in
            // another node: "a?b" sets no first character.
            program->mFirstCharacter = nodes[scan].text[0];
        } else if (nodes[scan].op == kBol) {
            program->mAnchored = true;
        }
        // Such a pattern usually has no first character to search for, so a literal that must
        // occur somewhere is kept instead. Following next alone leaves out text inside groups and
        // optional parts. ".*ab.*wxyz" keeps "wxyz"; among equal lengths the later one is kept.
        if (flags & kSpStart) {
            const std::string* longest = nullptr;
            for (; scan >= 0; scan = nodes[scan].next) {
                if (nodes[scan].op == kExactly &&
                    (longest == nullptr || nodes[scan].text.size() >= longest->size())) {
                    longest = &nodes[scan].text;
                }
            }
            if (longest != nullptr) {
                program->mMustText = *longest;
            }
        }
    }
    return program;
}

bool RegexMatch(RegexProgram* program, const char* text) {
    using namespace FILE_LOCAL;
    t_lastError = "";
    if (program == nullptr || text == nullptr) {
        ReportError("NULL parameter");
        return false;
    }
    if (program->mMarker != RegexProgram::kMarker || program->mNodes.empty()) {
        ReportError("corrupted program");
        return false;
    }
    // Results are stored in the program as pointers into text, so it holds one match at a time and
    // they are usable only while text lives. After a mismatch they stay null.
    for (int i = 0; i < RegexProgram::kGroupSlots; ++i) {
        program->mStart[i] = program->mEnd[i] = nullptr;
    }
    // A plain substring search spares the backtracking when the required literal is absent.
    if (!program->mMustText.empty() && std::strstr(text, program->mMustText.c_str()) == nullptr) {
        return false;
    }
    Matcher matcher(program->mNodes, text);
    if (program->mAnchored) {
        return matcher.Try(text, program->mStart, program->mEnd);
    }
    if (program->mFirstCharacter != '\0') {
        // strchr jumps from candidate to candidate; the step past a failed one stays inside the
        // text, because s points at a non-zero character.
        for (const char* s = text; (s = std::strchr(s, program->mFirstCharacter)) != nullptr; ++s) {
            if (matcher.Try(s, program->mStart, program->mEnd)) {
                return true;
            }
        }
        return false;
    }
    const char* s = text;
    // The position of the terminator is tried as well, so patterns that match the empty text can
    // succeed there: "$" on "ab" fails at 0 and 1 and matches at 2.
    do {
        if (matcher.Try(s, program->mStart, program->mEnd)) {
            return true;
        }
    } while (*s++ != '\0');
    return false;
}

const char* RegexLastError() {
    return FILE_LOCAL::t_lastError;
}
