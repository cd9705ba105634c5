#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UIUtils.h"

class UIBaseObject;

// One node of a script line's expression tree; after evaluation its text is
// the node's value.  A tree lives for the evaluation of one line.
struct UIScriptNode {
    explicit UIScriptNode(std::string token) : text(std::move(token)) {}

    std::string text;
    UIScriptNode* parent = nullptr;
    // Members go in reverse: the left subtree first, then the right.
    std::unique_ptr<UIScriptNode> right;
    std::unique_ptr<UIScriptNode> left;
};

// The event-script language of widgets and styles: a script is cut into
// lines and tokens, each line becomes one right-leaning expression tree, and
// the tree is evaluated against the named properties of the widget whose
// event runs.  "=" sets a property, the other operators compute texts, and
// an operand that names a property of the widget reads its value.
//
// A line whose root is an operand is a command for the host.  It reaches
// ExecuteCommand only when its first word is on the allow-list the host
// fills with its own command words; any other is dropped, and the first
// refusal of each word is written to the UI log.  Operands below the root
// are never handed to the host.
class UIScriptEngine {
public:
    using TokenLine = std::vector<std::string>;
    using TokenLines = std::vector<TokenLine>;

    // Tokens of one line.  A line's tree is evaluated and destroyed
    // recursively, and a right-leaning chain is as deep as the line is long,
    // so a longer line fails to parse ("Line %d: Too long.") instead of
    // running out of stack.
    static constexpr size_t kMaxLineTokens = 1024;

    UIScriptEngine() = default;
    virtual ~UIScriptEngine() = default;
    UIScriptEngine(const UIScriptEngine&) = delete;
    UIScriptEngine& operator=(const UIScriptEngine&) = delete;

    // Runs a whole script: false with the message in error when tokenizing
    // (nothing ran) or parsing a line (earlier lines ran) failed.
    virtual bool Execute(std::string_view script, UIBaseObject* widget, std::string& error);
    // Lines hold at least one token; lines without tokens are not kept.
    virtual bool Tokenize(std::string_view script, TokenLines& lines, std::string& error);
    virtual bool Parse(const TokenLine& line, std::unique_ptr<UIScriptNode>& root, int lineNumber,
                       std::string& error);
    // Rewrites the node texts bottom-up, right side first; always true.
    virtual bool Evaluate(UIScriptNode* node, UIBaseObject* widget, int lineNumber,
                          std::string& error);
    virtual int GetPrecedence(const UIScriptNode& node) const;
    virtual bool IsUnary(const UIScriptNode& node) const;

    // The host's slots.  ExecuteCommand gets an allowed root operand (a
    // command line: its text and the texts of its chain of right children);
    // OnAssignFailed a "=" whose property could not be set.  Their results
    // are not used.
    virtual bool ExecuteCommand(UIScriptNode& node, UIBaseObject* widget);
    virtual bool OnAssignFailed(UIScriptNode& left, UIScriptNode& right);

    // Command words (compared without case, as console words are).
    void AllowCommand(std::string_view word) { mAllowed.emplace(word); }
    bool IsCommandAllowed(std::string_view word) const;

    // The node's text followed by the texts of its chain of right children,
    // each after one blank: the command line a root operand stands for.
    static std::string JoinCommand(const UIScriptNode& node);

private:
    // A root operand: handed to the host when its first word is allowed.
    void RunCommand(UIScriptNode& node, UIBaseObject* widget);

    std::set<std::string, UINameLess> mAllowed;
    // Words already logged as refused.
    std::set<std::string> mRefused;
};
