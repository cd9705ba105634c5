/*
 * Runs scripts against a widget: each line becomes tokens, the tokens a binary tree, and the tree
 * is worked out from its leaves up. Values travel as text: Evaluate overwrites a node's text with
 * its result, and the parent node reads it there. Execute splits the whole script before it runs
 * anything, so an unclosed quotation stops all of it, while a bracket error comes after the
 * earlier lines have run. Names are looked up as properties of the widget, and a root that is no
 * operator goes to RunCommand, which checks its first word before ExecuteCommand is called.
 */
#include "ui/script/UIScriptEngine.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "ui/UIBaseObject.h"
#include "ui/UILog.h"
#include "ui/UIRef.h"

namespace {

// Characters that end a word without white space around them. '<' and '>' are not among them, so
// "a < b" gives three tokens and "a<b" only one.
constexpr std::string_view kOperatorChars = "()+-*/&|!=";

bool IsOperatorChar(char c) {
    return kOperatorChars.find(c) != std::string_view::npos;
}

// The cast is needed because isspace is undefined for negative values other than EOF, which a
// plain char from 0x80 up may be.
bool IsScriptSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool Is(const UIScriptNode& node, std::string_view op) {
    return UIUtils::EqualsNoCase(node.text, op);
}

// The format must hold exactly one %d; a message longer than the buffer would be cut, not overrun
// it.
std::string LineError(const char* format, int line) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, line);
    return buffer;
}

// The standard conversion's reading: leading white space, a sign, then the
// longest number; 0 when the text does not start with one.
double LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsScriptSpace(text[i])) {
        ++i;
    }
    // from_chars accepts a minus sign but neither white space nor a plus sign, so both are stepped
    // over by hand. " +12px" reads as 12, and a number too large for a double gives 0.
    if (i < text.size() && text[i] == '+') {
        ++i;
    }
    double value = 0.0;
    const auto [end, result] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    (void)end;
    return result == std::errc() ? value : 0.0;
}

bool ReadFloat(const std::string& text, float& value) {
    return UIUtils::ParseFloat(UIUtils::NarrowToWide(text), value);
}

bool ReadTruth(const std::string& text) {
    bool value = false;
    return UIUtils::ParseBoolean(UIUtils::NarrowToWide(text), value) && value;
}

std::string FormatFloat(float value) {
    std::u16string out;
    (void)UIUtils::FormatFloat(value, out);
    return UIUtils::WideToNarrow(out);
}

std::string FormatTruth(bool value) {
    return value ? "true" : "false";
}

UIScriptNode* Rightmost(UIScriptNode* root) {
    while (root->right) {
        root = root->right.get();
    }
    return root;
}

// t takes r's place: r becomes t's left child and t moves to where r was
// (the right child of r's parent, or the root).
void TakePlace(std::unique_ptr<UIScriptNode>& root, UIScriptNode* r,
               std::unique_ptr<UIScriptNode> t) {
    UIScriptNode* parent = r->parent;
    // Callers pass the node that Rightmost found, so a parent, if there is one, holds it as its
    // right child. The slot must be emptied into t->left before t is stored in it, or the
    // assignment would destroy r.
    std::unique_ptr<UIScriptNode>& slot = parent != nullptr ? parent->right : root;
    t->left = std::move(slot);
    t->left->parent = t.get();
    t->parent = parent;
    slot = std::move(t);
}

}  // namespace

bool UIScriptEngine::Execute(std::string_view script, UIBaseObject* widget, std::string& error) {
    // A command may let go of the widget whose script runs.
    const UIRef<UIBaseObject> held = KeepAlive(widget);
    TokenLines lines;
    if (!Tokenize(script, lines, error)) {
        return false;
    }
    // Counts the lines that hold tokens, as Tokenize keeps no entry for a blank one. Tokenize's
    // own message counts every newline instead.
    int number = 0;
    for (const TokenLine& line : lines) {
        ++number;
        std::unique_ptr<UIScriptNode> root;
        if (!Parse(line, root, number, error)) {
            return false;
        }
        (void)Evaluate(root.get(), widget, number, error);
    }
    return true;
}

// Splits the script into one token list per line that is not blank. For example, a=='b c' gives
// the tokens a, == and b c: the quotation marks are dropped and the space between them is kept.
bool UIScriptEngine::Tokenize(std::string_view script, TokenLines& lines, std::string& error) {
    std::string token;
    TokenLine line;
    char quote = 0;
    int physical = 1;
    auto push = [&token, &line]() {
        line.push_back(std::move(token));
        // A moved-from string has an unspecified value, so it is cleared before the next token is
        // gathered.
        token.clear();
    };
    // At a newline and at the end of the script; false inside a quotation.
    auto endLine = [&]() {
        if (quote != 0) {
            error = LineError("Line %d: Unclosed quotation.", physical);
            return false;
        }
        if (!token.empty()) {
            push();
        }
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
        }
        return true;
    };
    for (const char c : script) {
        // Tested before the quotation state, so a quotation cannot run over a line end.
        if (c == '\n') {
            if (!endLine()) {
                return false;
            }
            ++physical;
            continue;
        }
        if (quote != 0) {
            if (c == quote) {
                // Pushed without a test for length, so a quotation with nothing in it still makes
                // a token.
                push();
                quote = 0;
            } else {
                token.push_back(c);
            }
            continue;
        }
        if (IsScriptSpace(c)) {
            if (!token.empty()) {
                push();
            }
            continue;
        }
        if (IsOperatorChar(c)) {
            if (token.empty()) {
                // Only &&, ||, == and != grow to two characters; other operator characters stand
                // alone, so "((" gives two tokens.
                token.push_back(c);
            } else if ((c == '&' && token == "&") || (c == '|' && token == "|") ||
                       (c == '=' && (token == "=" || token == "!"))) {
                token.push_back(c);
            } else {
                push();
                token.push_back(c);
            }
            continue;
        }
        if (!token.empty() && IsOperatorChar(token.front())) {
            push();
        }
        if (c == '\'' || c == '"') {
            // The token gathered so far is not pushed, so ab'c d' becomes the single token abc d.
            quote = c;
        } else {
            token.push_back(c);
        }
    }
    return endLine();
}

bool UIScriptEngine::Parse(const TokenLine& line, std::unique_ptr<UIScriptNode>& root,
                           int lineNumber, std::string& error) {
    root.reset();
    // This bounds the recursion here and in Evaluate: a token makes at most one node, and each
    // bracket level uses up two tokens.
    if (line.size() > kMaxLineTokens) {
        error = LineError("Line %d: Too long.", lineNumber);
        return false;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const std::string& token = line[i];
        if (token == ")") {
            error = LineError("Line %d: Unmatched ')'.", lineNumber);
            return false;
        }
        if (token == "(") {
            // Looks for the bracket that closes this one. In "( a ( b ) c )" the inner pair raises
            // depth to 1 and brings it back to 0, so the match is the last token and the inner
            // list is a ( b ) c.
            size_t match = i + 1;
            int depth = 0;
            for (; match < line.size(); ++match) {
                if (line[match] == "(") {
                    ++depth;
                } else if (line[match] == ")") {
                    if (depth == 0) {
                        break;
                    }
                    --depth;
                }
            }
            if (match >= line.size()) {
                error = LineError("Line %d: Unmatched '('.", lineNumber);
                return false;
            }
            const TokenLine inner(line.begin() + static_cast<ptrdiff_t>(i) + 1,
                                  line.begin() + static_cast<ptrdiff_t>(match));
            std::unique_ptr<UIScriptNode> group;
            if (!Parse(inner, group, lineNumber, error)) {
                return false;
            }
            // The loop's own step then passes the closing bracket, which is why a ")" met at the
            // top of the loop has no partner.
            i = match;
            if (!group) {
                continue;
            }
            if (!root) {
                root = std::move(group);
            } else if (!root->left) {
                group->parent = root.get();
                root->left = std::move(group);
            } else {
                UIScriptNode* r = Rightmost(root.get());
                group->parent = r;
                r->right = std::move(group);
            }
            continue;
        }

        auto t = std::make_unique<UIScriptNode>(token);
        if (!root) {
            root = std::move(t);
            continue;
        }
        UIScriptNode* r = Rightmost(root.get());
        // '!' keeps its operand on the left. In "!a == b", a fills that side; '==' then finds it
        // filled and takes the place of '!', which becomes its left child.
        if (IsUnary(*r)) {
            if (!r->left) {
                t->parent = r;
                r->left = std::move(t);
            } else {
                TakePlace(root, r, std::move(t));
            }
            continue;
        }
        const int rank = GetPrecedence(*t);
        // In "a + b * c", '*' ranks 7 and the rightmost node b ranks 0, so '*' takes b's place
        // under '+' with b as its left child, and c then goes to its right.
        if (GetPrecedence(*r) < rank) {
            TakePlace(root, r, std::move(t));
            continue;
        }
        // An operand ranks 0, so the climb passes every ancestor and the operand is hung to the
        // right of r. "say a b" becomes say, then a, then b down the right links, the chain
        // JoinCommand follows.
        UIScriptNode* p = r->parent;
        while (p != nullptr && GetPrecedence(*p) >= rank) {
            p = p->parent;
        }
        if (p != nullptr) {
            t->left = std::move(p->right);
            t->left->parent = t.get();
            t->parent = p;
            p->right = std::move(t);
        } else {
            t->parent = r;
            r->right = std::move(t);
        }
    }
    return true;
}

bool UIScriptEngine::Evaluate(UIScriptNode* node, UIBaseObject* widget, int lineNumber,
                              std::string& error) {
    // Ends the recursion, and also covers a line such as "()", for which Parse leaves no root.
    if (node == nullptr) {
        return true;
    }
    (void)Evaluate(node->right.get(), widget, lineNumber, error);
    // The left side of '=' is left unevaluated because its text must remain the property's name;
    // evaluating it could swap the name for its value. The right side has already run, so "a = b =
    // 1" sets b first and then a.
    const bool assignment = Is(*node, "=");
    if (!assignment) {
        (void)Evaluate(node->left.get(), widget, lineNumber, error);
    }
    UIScriptNode* left = node->left.get();
    UIScriptNode* right = node->right.get();
    const bool both = left != nullptr && right != nullptr;

    if (assignment) {
        if (both) {
            const bool set = widget != nullptr &&
                             widget->SetProperty(left->text, UIUtils::NarrowToWide(right->text));
            if (!set) {
                (void)OnAssignFailed(*left, *right);
            }
            // Done even when the property was refused, so an outer assignment still receives the
            // value.
            node->text = right->text;
        }
    } else if (Is(*node, "==") || Is(*node, "!=")) {
        if (both) {
            // The comparison is on text, not numbers, so "1" and "1.0" differ while "True" equals
            // "true".
            const bool equal = UIUtils::CompareNoCase(left->text, right->text) == 0;
            node->text = FormatTruth(Is(*node, "==") ? equal : !equal);
        }
    } else if (Is(*node, "<") || Is(*node, "<=") || Is(*node, ">") || Is(*node, ">=")) {
        if (both) {
            const double a = LeadingNumber(left->text);
            const double b = LeadingNumber(right->text);
            bool result = false;
            if (Is(*node, "<")) {
                result = a < b;
            } else if (Is(*node, "<=")) {
                result = a <= b;
            } else if (Is(*node, ">")) {
                result = a > b;
            } else {
                result = a >= b;
            }
            node->text = FormatTruth(result);
        }
    } else if (Is(*node, "&&") || Is(*node, "||")) {
        // Both sides were evaluated above, so the right one has run even when the left one alone
        // decides the result.
        if (both) {
            const bool a = ReadTruth(left->text);
            const bool b = ReadTruth(right->text);
            node->text = FormatTruth(Is(*node, "&&") ? (a && b) : (a || b));
        }
    } else if (Is(*node, "!")) {
        if (left != nullptr) {
            node->text = FormatTruth(!ReadTruth(left->text));
        }
    } else if (Is(*node, "+") || Is(*node, "-") || Is(*node, "*")) {
        if (both) {
            float a = 0.0f;
            float b = 0.0f;
            // Text that is no number counts as 0, whatever the failed read left in the variable.
            if (!ReadFloat(left->text, a)) {
                a = 0.0f;
            }
            if (!ReadFloat(right->text, b)) {
                b = 0.0f;
            }
            const float result = Is(*node, "+") ? a + b : Is(*node, "-") ? a - b : a * b;
            node->text = FormatFloat(result);
        }
    } else if (Is(*node, "/")) {
        if (both) {
            float divisor = 0.0f;
            // A zero or unreadable divisor gives "0", so no infinity or NaN arises from dividing
            // by zero.
            if (!ReadFloat(right->text, divisor) || divisor == 0.0f) {
                node->text = "0";
            } else {
                float a = 0.0f;
                if (!ReadFloat(left->text, a)) {
                    a = 0.0f;
                }
                node->text = FormatFloat(a / divisor);
            }
        }
    } else if (widget != nullptr) {
        // The root is the command and every other plain word an operand. Operands are evaluated
        // before the root, so a command argument that names a property has become its value by the
        // time the command runs; one that names none keeps its text.
        if (node->parent == nullptr) {
            RunCommand(*node, widget);
        } else {
            std::u16string value;
            if (widget->GetProperty(node->text, value)) {
                node->text = UIUtils::WideToNarrow(value);
            }
        }
    }
    return true;
}

void UIScriptEngine::RunCommand(UIScriptNode& node, UIBaseObject* widget) {
    const std::string_view text = node.text;
    size_t start = 0;
    while (start < text.size() && IsScriptSpace(text[start])) {
        ++start;
    }
    size_t end = start;
    while (end < text.size() && !IsScriptSpace(text[end])) {
        ++end;
    }
    // A quoted token may hold spaces, so only its first word is checked: for 'echo hi' that is
    // echo. The view points into node.text, which must not change while it is in use.
    const std::string_view word = text.substr(start, end - start);
    if (IsCommandAllowed(word)) {
        (void)ExecuteCommand(node, widget);
        return;
    }
    // The set remembers refused words, so each is logged once per engine, however often a script
    // repeats it.
    if (mRefused.emplace(word).second) {
        UILog::Get() << "Script command '" << UILog::Printable(word) << "' is not allowed\n";
    }
}

int UIScriptEngine::GetPrecedence(const UIScriptNode& node) const {
    if (Is(node, "*") || Is(node, "/")) {
        return 7;
    }
    if (Is(node, "+") || Is(node, "-")) {
        return 6;
    }
    if (Is(node, "<") || Is(node, "<=") || Is(node, ">") || Is(node, ">=")) {
        return 5;
    }
    if (Is(node, "==") || Is(node, "!=")) {
        return 4;
    }
    if (Is(node, "&&")) {
        return 3;
    }
    if (Is(node, "||")) {
        return 2;
    }
    if (Is(node, "=")) {
        return 1;
    }
    // Operands rank 0, and so does '!', which Parse handles through IsUnary before it compares
    // ranks.
    return 0;
}

bool UIScriptEngine::IsUnary(const UIScriptNode& node) const {
    return node.text == "!";
}

// The base engine runs nothing; a host such as UIConsoleScriptEngine overrides this. RunCommand
// ignores the result.
bool UIScriptEngine::ExecuteCommand(UIScriptNode& node, UIBaseObject* widget) {
    (void)node;
    (void)widget;
    return false;
}

bool UIScriptEngine::OnAssignFailed(UIScriptNode& left, UIScriptNode& right) {
    (void)left;
    (void)right;
    return true;
}

bool UIScriptEngine::IsCommandAllowed(std::string_view word) const {
    return !word.empty() && mAllowed.find(word) != mAllowed.end();
}

// Follows the right links only and puts one space between texts. Quotation marks are not restored,
// so say "a b" is joined as say a b.
std::string UIScriptEngine::JoinCommand(const UIScriptNode& node) {
    std::string line = node.text;
    for (const UIScriptNode* next = node.right.get(); next != nullptr; next = next->right.get()) {
        line += ' ';
        line += next->text;
    }
    return line;
}
