#pragma once
#include <string>
#include <string_view>
#include <vector>

// A list of argument words and the rules that split a console line into them.
// The character classes are virtual so that other tokenisers can reuse the
// state machine of Parse with their own quote, escape and space characters.
template <class S>
class ArgListTemplate {
public:
    using Char = typename S::value_type;

    ArgListTemplate() = default;
    ArgListTemplate(const ArgListTemplate&) = default;
    ArgListTemplate& operator=(const ArgListTemplate&) = default;
    virtual ~ArgListTemplate() = default;

    // Replaces the list with the words of one line.
    virtual void Parse(const Char* text, size_t length);
    virtual Char TranslateEscape(Char c) const;
    virtual bool IsEndOfLine(Char c) const { return c == Char(10); }
    virtual bool IsQuote(Char c) const { return c == Char(34); }
    virtual bool IsEscape(Char c) const { return c == Char(92); }
    virtual bool IsSpace(Char c) const;

    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    const S& operator[](size_t i) const { return words_[i]; }
    typename std::vector<S>::const_iterator begin() const { return words_.begin(); }
    typename std::vector<S>::const_iterator end() const { return words_.end(); }
    const std::vector<S>& Words() const { return words_; }

    void Add(S word) { words_.push_back(std::move(word)); }
    void Clear() { words_.clear(); }

protected:
    std::vector<S> words_;
};

extern template class ArgListTemplate<std::string>;

// The console's argument list over narrow text.
class ArgList : public ArgListTemplate<std::string> {
public:
    ArgList() = default;
    explicit ArgList(std::string_view line) { Parse(line); }
    explicit ArgList(const char* line) : ArgList(std::string_view(line ? line : "")) {}

    using ArgListTemplate<std::string>::Parse;
    void Parse(std::string_view line) { Parse(line.data(), line.size()); }
};
