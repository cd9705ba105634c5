#pragma once
#include <cstddef>
#include <functional>

// A name atom: one pointer to a pooled, zero-terminated text.  Every spelling
// that is equal without regard to letter case interns to the same pointer, so
// atoms compare, order and hash by pointer.
class StringRef {
public:
    // The null name ("null").
    StringRef();
    // Interns text (null pointer or "null" in any case: the null name).
    StringRef(const char* text);  // NOLINT: implicit, so literal names pass where atoms go

    const char* c_str() const { return text_; }
    const char* GetText() const { return text_; }
    bool IsNull() const;
    bool IsEmpty() const;

    bool operator==(const StringRef& other) const { return text_ == other.text_; }
    bool operator!=(const StringRef& other) const { return text_ != other.text_; }
    bool operator<(const StringRef& other) const {
        return std::less<const char*>()(text_, other.text_);
    }

    static StringRef FromPooled(const char* pooled);
    static StringRef NullName();
    static StringRef EmptyName();

private:
    struct PooledTag {};
    StringRef(const char* pooled, PooledTag) : text_(pooled) {}
    const char* text_;
};

// Interns text: the null name for a null pointer or "null" in any case, the
// empty name for "", else the pooled copy of the first spelling seen.
StringRef InternName(const char* text);

template <>
struct std::hash<StringRef> {
    size_t operator()(const StringRef& name) const noexcept {
        return std::hash<const char*>()(name.c_str());
    }
};
