/*
 * Keeps a sequence of DXF groups in memory, so that object data written through the filer can be
 * read back, or turned into two-line DXF text and parsed again. Writing turns a result buffer node
 * into a self-contained item at the end of the list; reading walks a separate position over the
 * same list and rebuilds nodes from the items. Both stop once the filer status is an error, and
 * reset() clears that status along with the items. Ids are stored as handles and looked up in the
 * reading filer's database only when they are read.
 */
#include "db/TyDbMemoryDxfFiler.h"

#include "db/TyDbDatabase.h"
#include "rx/TyRxClass.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

TYRX_CONS_DEFINE_MEMBERS(TyDbMemoryDxfFiler, TyDbDxfFiler);

namespace {

// One group as the filer keeps it: ids and handles as handles, so that a list can be read into
// another database; everything else by value.
struct Item {
    int16_t code = 0;
    // Selects which of the fields below holds the value; the rest keep their defaults.
    TyDb::DwgDataType type = TyDb::kDwgNull;
    // A plain real uses only the first slot; a point uses all three.
    double reals[3] = {0.0, 0.0, 0.0};
    // Holds the integer kinds of each width, and a bool as 0 or 1.
    int64_t integer = 0;
    uint64_t handle = 0;
    TyString text;
    std::vector<char> bytes;
};

// Fills an item from a node of the code's kind; false for a code outside the table or a handle
// text that is no handle.
bool itemFromNode(const resbuf& node, Item& item)
{
    item.code = node.restype;
    item.type = tydbGroupCodeToType(node.restype);
    switch (item.type) {
    case TyDb::kDwgReal:
        item.reals[0] = node.resval.rreal;
        return true;
    case TyDb::kDwg3Real:
        for (int i = 0; i < 3; ++i)
            item.reals[i] = node.resval.rpoint[i];
        return true;
    case TyDb::kDwgInt16:
    case TyDb::kDwgInt8:
        item.integer = node.resval.rint;
        return true;
    case TyDb::kDwgBool:
        item.integer = node.resval.rint != 0 ? 1 : 0;
        return true;
    case TyDb::kDwgInt32:
        item.integer = node.resval.rlong;
        return true;
    case TyDb::kDwgInt64:
        item.integer = node.resval.mnInt64;
        return true;
    case TyDb::kDwgText:
        item.text = TyString(node.resval.rstring);
        return true;
    case TyDb::kDwgHandle: {
        TyDbHandle handle;
        if (!TyDbHandle::parse(node.resval.rstring, handle))
            return false;
        item.handle = handle.value();
        return true;
    }
    case TyDb::kDwgBChunk:
        // A null buffer is accepted only with length 0, which gives an empty chunk; a negative
        // length would make the copied range run backwards.
        if (node.resval.rbinary.clen < 0 || (node.resval.rbinary.clen > 0 && !node.resval.rbinary.buf))
            return false;
        item.bytes.assign(node.resval.rbinary.buf, node.resval.rbinary.buf + node.resval.rbinary.clen);
        return true;
    case TyDb::kDwgSoftPointerId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardOwnershipId: {
        TyDbObjectId id;
        // Only the handle is kept, because the node's name is tied to the database it came from.
        tydbGetObjectId(id, node.resval.rlname);
        item.handle = id.handle().value();
        return true;
    }
    default:
        return false;
    }
}

std::string handleText(uint64_t handle)
{
    char16_t text[20];
    TyDbHandle(handle).getIntoAsciiBuffer(text, 20);
    return TyString(text).utf8();
}

std::string realText(double value)
{
    char text[40];
    // 17 significant digits are enough for any finite double to come back from text as the same
    // value.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Text values cannot hold line ends in the two-line form: caret notation keeps them ("^J" a line
// feed, "^M" a carriage return, "^ " a caret).
std::string escapedText(const TyString& text)
{
    std::string escaped;
    for (char ch : text.utf8()) {
        if (ch == '\n')
            escaped += "^J";
        else if (ch == '\r')
            escaped += "^M";
        else if (ch == '^')
            escaped += "^ ";
        else
            escaped += ch;
    }
    return escaped;
}

// Reverses escapedText() strictly: a caret at the end of the line, or before any other character,
// fails and leaves the output untouched. A literal "a^J" is written as "a^ J" and returns as
// "a^J", not as a line feed.
bool unescapedText(const std::string& line, TyString& text)
{
    std::string plain;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '^') {
            plain += line[i];
            continue;
        }
        if (i + 1 == line.size())
            return false;
        const char next = line[++i];
        if (next == 'J')
            plain += '\n';
        else if (next == 'M')
            plain += '\r';
        else if (next == ' ')
            plain += '^';
        else
            return false;
    }
    text = TyString::fromUtf8(plain);
    return true;
}

void appendPair(std::string& out, int code, const std::string& value)
{
    char codeText[16];
    // The code is padded to three columns, so 5 becomes "  5"; parseCode() trims the padding off
    // again.
    std::snprintf(codeText, sizeof codeText, "%3d\n", code);
    out += codeText;
    out += value;
    out += '\n';
}

void appendItemText(std::string& out, const Item& item)
{
    switch (item.type) {
    case TyDb::kDwgReal:
        appendPair(out, item.code, realText(item.reals[0]));
        return;
    case TyDb::kDwg3Real:
        // A point becomes three pairs, each code 10 above the last: a point under code 11 is
        // written as 11, 21 and 31. parseItems() expects exactly that order.
        for (int i = 0; i < 3; ++i)
            appendPair(out, item.code + 10 * i, realText(item.reals[i]));
        return;
    case TyDb::kDwgText:
        appendPair(out, item.code, escapedText(item.text));
        return;
    case TyDb::kDwgBChunk: {
        std::string hex;
        for (char byte : item.bytes) {
            char pair[3];
            // Going through uint8_t keeps a negative char from being sign-extended: the byte -1
            // prints as "FF", not as eight digits that the three-character buffer would cut off.
            std::snprintf(pair, sizeof pair, "%02X", unsigned(uint8_t(byte)));
            hex += pair;
        }
        appendPair(out, item.code, hex);
        return;
    }
    case TyDb::kDwgHandle:
    case TyDb::kDwgSoftPointerId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardOwnershipId:
        appendPair(out, item.code, handleText(item.handle));
        return;
    // The integer kinds and bool end up here; itemFromNode() and parseValue() let no other kind
    // into the list.
    default:
        appendPair(out, item.code, std::to_string(item.integer));
        return;
    }
}

// Used for codes, numbers, handles and hex, where outer blanks mean nothing. Text values bypass
// it, since their blanks are part of the value.
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Accepts a decimal number only if it fills the whole trimmed line and lies within low to high,
// both included. On failure the output keeps its old value.
bool parseInteger(const std::string& text, int64_t low, int64_t high, int64_t& value)
{
    const std::string digits = trimmed(text);
    if (digits.empty())
        return false;
    // strtoll reports overflow through errno but never clears it, so a stale error would reject a
    // good number.
    errno = 0;
    char* pEnd = nullptr;
    const long long parsed = std::strtoll(digits.c_str(), &pEnd, 10);
    if (errno != 0 || *pEnd != '\0' || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool parseReal(const std::string& text, double& value)
{
    const std::string digits = trimmed(text);
    if (digits.empty())
        return false;
    char* pEnd = nullptr;
    // The output is written before the check, so after a failure the caller must drop it;
    // parseItems() discards the whole item.
    value = std::strtod(digits.c_str(), &pEnd);
    return *pEnd == '\0';
}

bool parseHandle(const std::string& text, uint64_t& value)
{
    TyDbHandle handle;
    if (!TyDbHandle::parse(TyString::fromUtf8(trimmed(text)), handle))
        return false;
    value = handle.value();
    return true;
}

bool parseChunk(const std::string& text, std::vector<char>& bytes)
{
    const std::string hex = trimmed(text);
    // Two hex digits make one byte, so an odd count is malformed. The size limit is the one
    // writeItem() applies, so both ways into the list keep chunks within kMaxChunkSize.
    if (hex.size() % 2 != 0 || hex.size() / 2 > size_t(TyDbDxfFiler::kMaxChunkSize))
        return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        char pair[3] = {hex[i], hex[i + 1], 0};
        char* pEnd = nullptr;
        const long byte = std::strtol(pair, &pEnd, 16);
        // strtol takes a sign as part of a number, so "-1" would otherwise pass as a byte.
        if (*pEnd != '\0' || pair[0] == '-' || pair[0] == '+')
            return false;
        bytes.push_back(char(byte));
    }
    return true;
}

// Parses the value line of an item whose code is already set; points are assembled by the
// caller from their coordinate lines.
bool parseValue(Item& item, const std::string& line)
{
    int64_t integer = 0;
    switch (item.type) {
    case TyDb::kDwgReal:
    case TyDb::kDwg3Real:
        return parseReal(line, item.reals[0]);
    case TyDb::kDwgInt8:
        // The range spans the signed and unsigned readings of the width, and the cast folds them
        // together: "255" and "-1" both store -1. The 16-bit and 32-bit cases work the same way.
        if (!parseInteger(line, INT8_MIN, UINT8_MAX, integer))
            return false;
        item.integer = int8_t(integer);
        return true;
    case TyDb::kDwgInt16:
        if (!parseInteger(line, INT16_MIN, UINT16_MAX, integer))
            return false;
        item.integer = int16_t(integer);
        return true;
    case TyDb::kDwgBool:
        if (!parseInteger(line, INT16_MIN, INT16_MAX, integer))
            return false;
        item.integer = integer != 0 ? 1 : 0;
        return true;
    case TyDb::kDwgInt32:
        if (!parseInteger(line, INT32_MIN, UINT32_MAX, integer))
            return false;
        item.integer = int32_t(integer);
        return true;
    case TyDb::kDwgInt64:
        return parseInteger(line, INT64_MIN, INT64_MAX, item.integer);
    case TyDb::kDwgText:
        return unescapedText(line, item.text);
    case TyDb::kDwgBChunk:
        return parseChunk(line, item.bytes);
    case TyDb::kDwgHandle:
    case TyDb::kDwgSoftPointerId:
    case TyDb::kDwgHardPointerId:
    case TyDb::kDwgSoftOwnershipId:
    case TyDb::kDwgHardOwnershipId:
        return parseHandle(line, item.handle);
    default:
        return false;
    }
}

// Splits at line feeds. A final line feed ends the last line and adds no empty one, so "  1\n\n"
// gives two lines, the code and an empty value.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Drops the carriage return of a CR LF line end. One that belongs to a text value is not
        // lost, because escapedText() wrote it as "^M".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The range check is what makes the later cast of the code to int16_t lossless.
bool parseCode(const std::string& line, int& code)
{
    int64_t value = 0;
    if (!parseInteger(line, INT16_MIN, INT16_MAX, value))
        return false;
    code = int(value);
    return true;
}

// A point's y and z travel as the groups 10 and 20 above its code; the memory form keeps the
// point whole.
bool takeCoordinate(const std::vector<std::string>& lines, size_t& next, int code, double& value)
{
    int lineCode = 0;
    // Both lines of the pair must exist and the code must match exactly; the index moves on only
    // when the coordinate has been read.
    if (next + 1 >= lines.size() || !parseCode(lines[next], lineCode) || lineCode != code)
        return false;
    if (!parseReal(lines[next + 1], value))
        return false;
    next += 2;
    return true;
}

bool parseItems(const std::string& text, std::vector<Item>& items)
{
    const std::vector<std::string> lines = linesOf(text);
    // Code and value lines come in pairs. The even count, with steps of two, is what makes reading
    // lines[next + 1] below stay in range.
    if (lines.size() % 2 != 0)
        return false;
    size_t next = 0;
    while (next < lines.size()) {
        Item item;
        int code = 0;
        if (!parseCode(lines[next], code))
            return false;
        item.code = int16_t(code);
        item.type = tydbGroupCodeToType(code);
        if (item.type == TyDb::kDwgNotRecognized || !parseValue(item, lines[next + 1]))
            return false;
        next += 2;
        // parseValue() has already read x from the first pair. For code 10 the next two pairs must
        // be 20 and 30, or the whole text is refused.
        if (item.type == TyDb::kDwg3Real
            && (!takeCoordinate(lines, next, code + 10, item.reals[1])
                || !takeCoordinate(lines, next, code + 20, item.reals[2])))
            return false;
        items.push_back(std::move(item));
    }
    return true;
}

}

// The item list and the read state. The position never passes the end of the list, since whatever
// empties or replaces the list also rewinds.
struct TyDbMemoryDxfFiler::Imp {
    std::vector<Item> mItems;
    size_t mPosition = 0;
    // True only when the last change was a successful read, so the position is then at least 1 and
    // one step back cannot go below zero.
    bool mCanPushBack = false;
    // What the last item read lends to its node until the next read.
    std::u16string mLentText;
    std::vector<char> mLentBytes;
};

TyDbMemoryDxfFiler::TyDbMemoryDxfFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : TyDbDxfFiler(pDatabase, filerType), mpImp(new Imp)
{
}

TyDbMemoryDxfFiler::~TyDbMemoryDxfFiler()
{
    // The filer owns its Imp, which is a complete type at this point.
    delete mpImp;
}

// Hands out the item at the position and moves past it. Running off the end or failing to resolve
// an id sets the filer status, so later reads return that error until it is cleared. In both cases
// the node and the position stay as they were.
Tyrn::ErrorStatus TyDbMemoryDxfFiler::readItem(resbuf* pNode)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    if (mpImp->mPosition >= mpImp->mItems.size()) {
        setFilerStatus(Tyrn::eEndOfFile);
        return Tyrn::eEndOfFile;
    }
    const Item& item = mpImp->mItems[mpImp->mPosition];
    TyResval value{};
    switch (item.type) {
    case TyDb::kDwgReal:
        value.rreal = item.reals[0];
        break;
    case TyDb::kDwg3Real:
        for (int i = 0; i < 3; ++i)
            value.rpoint[i] = item.reals[i];
        break;
    case TyDb::kDwgInt16:
    case TyDb::kDwgInt8:
    case TyDb::kDwgBool:
        value.rint = int16_t(item.integer);
        break;
    case TyDb::kDwgInt32:
        value.rlong = int32_t(item.integer);
        break;
    case TyDb::kDwgInt64:
        value.mnInt64 = item.integer;
        break;
    case TyDb::kDwgText:
        // The node points into this copy, not into the item, so a later write that makes the list
        // reallocate does not disturb it. The next text or handle read overwrites it.
        mpImp->mLentText.assign(item.text.view());
        value.rstring = mpImp->mLentText.data();
        break;
    case TyDb::kDwgHandle: {
        char16_t text[20];
        TyDbHandle(item.handle).getIntoAsciiBuffer(text, 20);
        mpImp->mLentText.assign(text);
        value.rstring = mpImp->mLentText.data();
        break;
    }
    case TyDb::kDwgBChunk:
        mpImp->mLentBytes = item.bytes;
        value.rbinary.clen = int16_t(item.bytes.size());
        value.rbinary.buf = mpImp->mLentBytes.data();
        break;
    default: {
        TyDbObjectId id;
        // A zero handle reads as a null id and needs no database; any other handle without a
        // database fails with eNoDatabase.
        if (item.handle != 0) {
            Tyrn::ErrorStatus es = Tyrn::eNoDatabase;
            if (database())
                es = database()->getTyDbObjectId(id, true, TyDbHandle(item.handle));
            if (es != Tyrn::eOk) {
                setFilerStatus(es);
                return es;
            }
        }
        tydbGetAdsName(value.rlname, id);
        break;
    }
    }
    pNode->restype = item.code;
    pNode->resval = value;
    ++mpImp->mPosition;
    mpImp->mCanPushBack = true;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbMemoryDxfFiler::pushBackItem()
{
    // Only one step back is possible: a second call without a read between them, or a call after a
    // write or rewind, returns eNotApplicable and leaves the filer status alone.
    if (!mpImp->mCanPushBack)
        return Tyrn::eNotApplicable;
    --mpImp->mPosition;
    mpImp->mCanPushBack = false;
    return Tyrn::eOk;
}

bool TyDbMemoryDxfFiler::atEOF()
{
    // Looks at the position only, so it can be false while an error status already stops reading.
    return mpImp->mPosition >= mpImp->mItems.size();
}

// Appends at the end of the list wherever the read position is, and leaves that position alone. A
// refused node sets the filer status, which blocks further reads and writes, and adds nothing.
Tyrn::ErrorStatus TyDbMemoryDxfFiler::writeItem(const resbuf& node)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    Item item;
    if (!itemFromNode(node, item)) {
        setFilerStatus(Tyrn::eInvalidInput);
        return Tyrn::eInvalidInput;
    }
    if (item.type == TyDb::kDwgBChunk && item.bytes.size() > size_t(kMaxChunkSize)) {
        setFilerStatus(Tyrn::eBadChunkSize);
        return Tyrn::eBadChunkSize;
    }
    mpImp->mItems.push_back(std::move(item));
    mpImp->mCanPushBack = false;
    return Tyrn::eOk;
}

size_t TyDbMemoryDxfFiler::itemCount() const
{
    return mpImp->mItems.size();
}

int TyDbMemoryDxfFiler::groupCodeAt(size_t index) const
{
    // An index past the end gives kDxfInvalid instead of an error.
    return index < mpImp->mItems.size() ? int(mpImp->mItems[index].code) : int(TyDb::kDxfInvalid);
}

size_t TyDbMemoryDxfFiler::position() const
{
    return mpImp->mPosition;
}

void TyDbMemoryDxfFiler::rewind()
{
    mpImp->mPosition = 0;
    mpImp->mCanPushBack = false;
}

void TyDbMemoryDxfFiler::reset()
{
    mpImp->mItems.clear();
    rewind();
    resetFilerStatus();
}

TyString TyDbMemoryDxfFiler::toText() const
{
    std::string text;
    for (const Item& item : mpImp->mItems)
        appendItemText(text, item);
    return TyString::fromUtf8(text);
}

Tyrn::ErrorStatus TyDbMemoryDxfFiler::fromText(const TyString& text)
{
    // Parsing goes into a local list that is swapped in only on success, so bad text leaves the
    // present items and read position as they were.
    std::vector<Item> items;
    if (!parseItems(text.utf8(), items))
        return Tyrn::eBadDxfSequence;
    mpImp->mItems.swap(items);
    rewind();
    return Tyrn::eOk;
}
