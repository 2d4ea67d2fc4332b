#pragma once
// The host's wide string: UTF-16 code units (char16_t) on the platform heap. Every length,
// index, comparison and truncation counts 16-bit code units, as the host does.
#include "TyHostExport.h"
#include "pal/TyHeap.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

class TyRxResourceInstance;

class TYHOST_EXPORT TyString {
public:
    using Storage = std::basic_string<char16_t, std::char_traits<char16_t>, TyPalAllocator<char16_t>>;

    TyString() = default;
    TyString(const char16_t* text);              // null gives the empty string
    TyString(const char16_t* text, int length);
    TyString(std::u16string_view text);
    explicit TyString(char16_t ch);

    static TyString fromUtf8(std::string_view utf8);  // invalid sequences become U+FFFD
    std::string utf8() const;

    // printf-style formatting with the host's conventions: %s (and %ls) takes a
    // const char16_t*, %S (and %hs) a const char* in UTF-8, %c a char16_t; a null string
    // argument prints "(null)". The numeric conversions d i u o x X e E f F g G a A p, the
    // length modifiers hh h l ll z j t L and I64, the flags - + space # 0, widths and
    // precisions (also given as *) work as in printf; widths and precisions of strings count
    // UTF-16 code units. "%%" prints one percent sign; an unknown conversion is copied as it
    // stands and consumes no argument.
    static TyString format(const char16_t* fmt, ...);
    static TyString formatV(const char16_t* fmt, va_list args);
    TyString& formatInPlace(const char16_t* fmt, ...);

    // Loads string resource `id` of a resource library; false (and an empty string) when
    // the library has no such string.
    bool loadString(uint32_t id, const TyRxResourceInstance& resources);

    const char16_t* kwszPtr() const { return mText.c_str(); }
    const char16_t* constPtr() const { return mText.c_str(); }
    operator const char16_t*() const { return mText.c_str(); }
    std::u16string_view view() const { return {mText.data(), mText.size()}; }

    int length() const { return int(mText.size()); }
    bool isEmpty() const { return mText.empty(); }
    char16_t getAt(int i) const { return mText[size_t(i)]; }
    void setAt(int i, char16_t ch) { mText[size_t(i)] = ch; }

    // Searches answer the index of the first code unit of the match, or -1. A negative start
    // counts as 0; a start past the end finds nothing. The empty text is found at the start
    // (find) or at the end (findLast).
    int find(char16_t ch, int start = 0) const;
    int find(const TyString& text, int start = 0) const;
    int findLast(char16_t ch) const;
    int findLast(const TyString& text) const;
    // Extracts clamp to the string: a negative start counts as 0, a negative count of mid
    // means "to the end", a negative count of left or right gives the empty string.
    TyString mid(int start, int count = -1) const;
    TyString left(int count) const;
    TyString right(int count) const;
    TyString& truncate(int length);                          // no-op when already shorter
    TyString& trim();                                        // ASCII white space, both ends
    TyString& makeUpper();                                   // ASCII letters only
    TyString& makeLower();
    TyString& replace(char16_t from, char16_t to);
    int replace(const TyString& from, const TyString& to);   // answers the replacement count
    TyString& setEmpty() { mText.clear(); return *this; }

    int compare(const TyString& other) const;                // code-unit order
    int compareNoCase(const TyString& other) const;          // ASCII case folded
    bool operator==(const TyString& other) const { return mText == other.mText; }
    bool operator==(const char16_t* other) const { return *this == TyString(other); }
    bool operator!=(const TyString& other) const { return !(*this == other); }
    bool operator<(const TyString& other) const { return mText < other.mText; }

    TyString& operator+=(const TyString& other) { mText += other.mText; return *this; }
    TyString& operator+=(const char16_t* other);
    TyString& operator+=(char16_t ch) { mText += ch; return *this; }
    friend TyString operator+(TyString a, const TyString& b) { return a += b; }
    friend TyString operator+(TyString a, const char16_t* b) { return a += b; }
    friend TyString operator+(const char16_t* a, const TyString& b) { return TyString(a) += b; }

private:
    Storage mText;
};

template <> struct std::hash<TyString> {
    size_t operator()(const TyString& s) const noexcept { return std::hash<std::u16string_view>()(s.view()); }
};
