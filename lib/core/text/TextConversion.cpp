#include "core/text/TextConversion.h"

#include <cstring>

bool ToNarrowString(const char16_t* text, char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return false;
    }
    if (text == nullptr) {
        buffer[0] = '\0';
        return true;
    }
    size_t i = 0;
    for (; text[i] != u'\0'; ++i) {
        if (i + 1 >= capacity || text[i] >= 256) {
            buffer[i] = '\0';
            return false;
        }
        buffer[i] = static_cast<char>(static_cast<unsigned char>(text[i]));
    }
    buffer[i] = '\0';
    return true;
}

bool ToNarrowString(const std::u16string& text, std::string& out) {
    out.assign(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 256) {
            return false;
        }
        out[i] = static_cast<char>(static_cast<unsigned char>(text[i]));
    }
    return true;
}

size_t ToWideString(const char* text, std::u16string& out) {
    const size_t length = text != nullptr ? strlen(text) : 0;
    out.resize(length);
    for (size_t i = 0; i < length; ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    return length;
}

size_t ToWideString(const std::string& text, std::u16string& out) {
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    }
    return text.size();
}

std::u16string ToWideString(const char* text) {
    std::u16string out;
    ToWideString(text, out);
    return out;
}

std::u16string ToWideString(const std::string& text) {
    std::u16string out;
    ToWideString(text, out);
    return out;
}
