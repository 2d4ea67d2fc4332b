// The host's wide string: construction, searching, extracting and comparing, all in UTF-16
// code units.
#include "pal/TyString.h"

#include "pal/TyPal.h"

#include <algorithm>

namespace {
bool isAsciiSpace(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

// Case mapping covers A to Z only, so accented and non-Latin letters stay unchanged.
char16_t asciiUpper(char16_t ch)
{
    return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch;
}

char16_t asciiLower(char16_t ch)
{
    return ch >= u'A' && ch <= u'Z' ? char16_t(ch - u'A' + u'a') : ch;
}

int indexOrNone(size_t pos)
{
    return pos == std::u16string_view::npos ? -1 : int(pos);
}
}

TyString::TyString(const char16_t* text)
{
    if (text)
        mText = text;
}

// The length is trusted to fit the buffer, and embedded null characters are kept.
TyString::TyString(const char16_t* text, int length)
{
    if (text && length > 0)
        mText.assign(text, size_t(length));
}

TyString::TyString(std::u16string_view text) : mText(text.data(), text.size()) {}

TyString::TyString(char16_t ch) : mText(1, ch) {}

// A missing id clears the old text, so a false return never leaves a stale string behind.
bool TyString::loadString(uint32_t id, const TyRxResourceInstance& resources)
{
    const char16_t* text = resources.findString(id);
    if (!text) {
        mText.clear();
        return false;
    }
    mText = text;
    return true;
}

// A negative start counts as 0.
int TyString::find(char16_t ch, int start) const
{
    if (start >= length())
        return -1;
    return indexOrNone(view().find(ch, size_t(std::max(start, 0))));
}

int TyString::find(const TyString& text, int start) const
{
    start = std::max(start, 0);
    // A start equal to the length is allowed here, unlike in the character search, because an
    // empty text is found there: searching "abc" for "" from 3 gives 3.
    if (start > length())
        return -1;
    return indexOrNone(view().find(text.view(), size_t(start)));
}

int TyString::findLast(char16_t ch) const
{
    return indexOrNone(view().rfind(ch));
}

int TyString::findLast(const TyString& text) const
{
    return indexOrNone(view().rfind(text.view()));
}

// A negative count means the rest of the string: on "abcdef", mid(2, -1) gives "cdef" and mid(4,
// 5) gives "ef".
TyString TyString::mid(int start, int count) const
{
    start = std::max(start, 0);
    if (start >= length())
        return TyString();
    int available = length() - start;
    int taken = count < 0 ? available : std::min(count, available);
    return TyString(view().substr(size_t(start), size_t(taken)));
}

TyString TyString::left(int count) const
{
    if (count <= 0)
        return TyString();
    return TyString(view().substr(0, size_t(std::min(count, length()))));
}

TyString TyString::right(int count) const
{
    if (count <= 0)
        return TyString();
    int taken = std::min(count, length());
    return TyString(view().substr(size_t(length() - taken)));
}

// This only shortens; a larger length changes nothing and a negative one empties the string.
TyString& TyString::truncate(int newLength)
{
    if (newLength < length())
        mText.resize(size_t(std::max(newLength, 0)));
    return *this;
}

TyString& TyString::trim()
{
    auto first = std::find_if_not(mText.begin(), mText.end(), isAsciiSpace);
    // base() turns the reverse iterator into the position just past the last non-space character.
    // In a blank string first is then the end and last the beginning, which the next test catches.
    auto last = std::find_if_not(mText.rbegin(), mText.rend(), isAsciiSpace).base();
    if (first >= last) {
        mText.clear();
        return *this;
    }
    mText = Storage(first, last);
    return *this;
}

TyString& TyString::makeUpper()
{
    std::transform(mText.begin(), mText.end(), mText.begin(), asciiUpper);
    return *this;
}

TyString& TyString::makeLower()
{
    std::transform(mText.begin(), mText.end(), mText.begin(), asciiLower);
    return *this;
}

TyString& TyString::replace(char16_t from, char16_t to)
{
    std::replace(mText.begin(), mText.end(), from, to);
    return *this;
}

int TyString::replace(const TyString& from, const TyString& to)
{
    // An empty search text would match at the same position forever.
    if (from.isEmpty())
        return 0;
    Storage result;
    int count = 0;
    size_t pos = 0;
    // Matches are taken left to right without overlap, and inserted text is not searched again:
    // replacing "aa" by "b" in "aaa" gives "ba" and a count of 1. Building into a separate result
    // also lets either argument be this string itself.
    for (size_t hit; (hit = mText.find(from.mText, pos)) != Storage::npos; pos = hit + from.mText.size()) {
        result.append(mText, pos, hit - pos);
        result += to.mText;
        ++count;
    }
    result.append(mText, pos, Storage::npos);
    mText = std::move(result);
    return count;
}

// The order is by code unit, not by language rules or code point.
int TyString::compare(const TyString& other) const
{
    return mText.compare(other.mText);
}

int TyString::compareNoCase(const TyString& other) const
{
    size_t common = std::min(mText.size(), other.mText.size());
    for (size_t i = 0; i < common; ++i) {
        // Folding to lower case decides where the characters between 'Z' and 'a' sort: '_' comes
        // before every letter, whereas folding to upper case would put it after them.
        char16_t a = asciiLower(mText[i]);
        char16_t b = asciiLower(other.mText[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With equal common parts the shorter string comes first.
    if (mText.size() == other.mText.size())
        return 0;
    return mText.size() < other.mText.size() ? -1 : 1;
}

TyString& TyString::operator+=(const char16_t* other)
{
    if (other)
        mText += other;
    return *this;
}
