/*
 * Splits one line into words in a single pass, gathering characters in token and moving it to
 * words_ at a space or at the end. Each character is classified through the virtual methods, so a
 * derived class changes the rules without touching the states.
 */
#include "core/text/ArgList.h"

template <class S>
typename ArgListTemplate<S>::Char ArgListTemplate<S>::TranslateEscape(Char c) const {
    switch (c) {
        case Char('f'):
            return Char(12);
        case Char('n'):
            return Char(10);
        case Char('t'):
            return Char(9);
        default:
            return c;
    }
}

template <class S>
bool ArgListTemplate<S>::IsSpace(Char c) const {
    return c == Char(' ') || c == Char(9) || c == Char(10) || c == Char(11) || c == Char(12) ||
           c == Char(13);
}

template <class S>
void ArgListTemplate<S>::Parse(const Char* text, size_t length) {
    enum class State { Between, InToken, InQuotes, AfterEscape };
    words_.clear();
    State state = State::Between;
    S token;
    for (size_t i = 0; i < length; ++i) {
        const Char c = text[i];
        if (IsEndOfLine(c)) {
            break;
        }
        switch (state) {
            case State::Between:
                if (IsSpace(c)) {
                    break;
                }
                // The first character may itself be a quote or an escape, so it goes through the
                // token rules too.
                state = State::InToken;
                [[fallthrough]];
            case State::InToken:
                if (IsQuote(c)) {
                    state = State::InQuotes;
                } else if (IsEscape(c)) {
                    state = State::AfterEscape;
                } else if (IsSpace(c)) {
                    words_.push_back(std::move(token));
                    // A moved-from string has an unspecified value, so it is emptied before the
                    // next word.
                    token.clear();
                    state = State::Between;
                } else {
                    token.push_back(c);
                }
                break;
            case State::InQuotes:
                if (IsQuote(c)) {
                    // A closing quote doesn't end the word: a"b c"d becomes the single word ab cd.
                    state = State::InToken;
                } else {
                    // Escapes aren't looked for inside quotes, so a backslash there is kept as it
                    // stands.
                    token.push_back(c);
                }
                break;
            case State::AfterEscape:
                token.push_back(TranslateEscape(c));
                state = State::InToken;
                break;
        }
    }
    // An empty pair of quotes at the end of the line still gives an empty word, and an unclosed
    // quote gives what was gathered.
    if (state != State::Between) {
        words_.push_back(std::move(token));
    }
}

template class ArgListTemplate<std::string>;
