// Text: the program's length-counted text of at most 255 bytes. Every
// assignment cuts a longer text, never inside a UTF-8 sequence, so a line
// built from user input or joined phrases can never outgrow the label or the
// settings file's value.
#pragma once

#include <string>
#include <string_view>

namespace pm {

class Text {
public:
    static constexpr std::size_t maxLength = 255;

    Text() = default;
    Text(std::string_view s) { assign(s); }            // NOLINT: implicit on purpose
    Text(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }
    Text(const std::string& s) { assign(s); }

    Text& operator=(std::string_view s) { assign(s); return *this; }
    Text& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
    Text& operator=(const std::string& s) { assign(s); return *this; }

    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    operator std::string_view() const { return text_; }  // NOLINT

    friend bool operator==(const Text& a, const Text& b) { return a.text_ == b.text_; }
    friend bool operator==(const Text& a, std::string_view b) { return a.text_ == b; }
    // Exact matches, so a comparison with a literal or a string is not ambiguous
    // between the two above.
    friend bool operator==(const Text& a, const char* b) { return b ? a.text_ == b : a.text_.empty(); }
    friend bool operator==(const Text& a, const std::string& b) { return a.text_ == b; }

    // The longest prefix of s that fits, cut at a character boundary.
    static std::string_view cut(std::string_view s);

private:
    void assign(std::string_view s) { text_.assign(cut(s)); }
    std::string text_;
};

inline std::string operator+(const Text& a, std::string_view b) { return a.str() + std::string(b); }
inline std::string operator+(std::string_view a, const Text& b) { return std::string(a) + b.str(); }

} // namespace pm
