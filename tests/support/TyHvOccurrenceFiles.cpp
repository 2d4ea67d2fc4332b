/*
 * Decodes the two byte layouts, occurrence information and fix-up, into plain records and turns
 * such records into text. Each decoder walks one ByteReader through the fields, so the order of
 * the read calls is the file format itself. The first failure sticks in the reader: later reads
 * give zeros and do not advance, so the record readers need no checks of their own and finish()
 * gives the verdict. The caller's record is assigned only after a successful finish(). The
 * describing functions join one-line texts built from the small formatting helpers.
 */
#include "TyHvOccurrenceFiles.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Reads little-endian values from the front of the bytes; the first failure sticks and is named.
class ByteReader {
public:
    explicit ByteReader(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    // Puts the bytes together low byte first, so 2A 01 read as a uint16_t gives 0x012A. T can be
    // at most 8 bytes wide. The memcpy takes the first sizeof(T) bytes of `bits`, which are the
    // low ones on a little-endian host, and it carries doubles over bit for bit.
    template <class T> T value(const char* what)
    {
        if (!take(sizeof(T), what))
            return T();
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= uint64_t(mBytes[mAt + i]) << (8 * i);
        mAt += sizeof(T);
        T result;
        std::memcpy(&result, &bits, sizeof(T));
        return result;
    }
    // A count of items of at least `minBytes` each: refused when the bytes left cannot hold it.
    uint32_t count(const char* what, size_t minBytes)
    {
        // Kept from before the read, so that the error names the byte where the count starts and
        // not the one after it.
        const size_t at = mAt;
        const uint32_t n = value<uint32_t>(what);
        // The product is taken in 64 bits, so a huge count cannot wrap round and pass. Three
        // occurrences of at least 21 bytes need 63: with 62 left the count is refused before any
        // record is read.
        if (ok() && uint64_t(n) * minBytes > mBytes.size() - mAt)
            fail(what, at, "count larger than the bytes left");
        // Zero after a failure keeps the caller's loop from starting.
        return ok() ? n : 0;
    }
    bool ok() const { return mError.empty(); }
    bool finish(std::string& error)
    {
        // Decoding must use up the bytes exactly; a remainder counts as a failure like a short
        // file.
        if (ok() && mAt != mBytes.size())
            fail("end", mAt, "bytes left over");
        // Assigned on success too, which empties whatever text the caller's string held.
        error = mError;
        return ok();
    }

private:
    // Only checks that the bytes are there; value() advances. Since mAt never passes the end, the
    // subtraction cannot wrap.
    bool take(size_t size, const char* what)
    {
        if (!ok())
            return false;
        if (mBytes.size() - mAt >= size)
            return true;
        fail(what, mAt, "bytes end early");
        return false;
    }
    void fail(const char* what, size_t at, const char* why)
    {
        if (ok())
            mError = std::string(what) + " at byte " + std::to_string(at) + ": " + why;
    }

    // Held by reference: the vector must outlive the reader and keep its size meanwhile.
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
    std::string mError;
};

std::optional<GUID> readGuid(ByteReader& reader)
{
    // Any non-zero flag counts as the null GUID. A failed read gives 0 and runs on into the fields
    // below, which then read as zeros; finish() still reports the failure.
    if (reader.value<uint8_t>("GUID flag") != 0)
        return std::nullopt;
    GUID guid;
    guid.Data1 = reader.value<uint32_t>("GUID");
    guid.Data2 = reader.value<uint16_t>("GUID");
    guid.Data3 = reader.value<uint16_t>("GUID");
    for (uint8_t& byte : guid.Data4)
        byte = reader.value<uint8_t>("GUID");
    return guid;
}

std::array<double, 16> readMatrix(ByteReader& reader)
{
    // The identity has its ones at entries 0, 5, 10 and 15, so mask A is 0x8421, mask B is 0x7BDE
    // and no doubles follow. A shift of 10 along x clears bit 3 of mask B (0x7BD6), and one double
    // follows for entry 3.
    const uint16_t maskA = reader.value<uint16_t>("matrix mask");
    const uint16_t maskB = reader.value<uint16_t>("matrix mask");
    std::array<double, 16> entries = {};
    for (int i = 0; i < 16; ++i) {
        const bool a = (maskA >> i) & 1;
        const bool b = (maskB >> i) & 1;
        entries[i] = a && b ? -1.0 : a ? 1.0 : b ? 0.0 : reader.value<double>("matrix entry");
    }
    return entries;
}

std::array<double, 3> readPoint(ByteReader& reader)
{
    std::array<double, 3> point = {};
    for (double& coordinate : point)
        coordinate = reader.value<double>("point");
    return point;
}

// The fewest bytes a record takes: a null GUID and, for an occurrence, an empty path and a
// matrix of masks only.
constexpr size_t kMinBodyBytes = 1 + 8 + 48;
// Path length, body handle, GUID flag, two masks and change code: 21 bytes. These minimums must
// not exceed what a record can really take, or count() would refuse valid files.
constexpr size_t kMinOccurrenceBytes = 4 + 8 + 1 + 4 + 4;

TyHvFiledBody readBody(ByteReader& reader)
{
    TyHvFiledBody body;
    body.guid = readGuid(reader);
    body.handle = reader.value<uint64_t>("body handle");
    body.minPoint = readPoint(reader);
    body.maxPoint = readPoint(reader);
    return body;
}

TyHvFiledOccurrence readOccurrence(ByteReader& reader)
{
    TyHvFiledOccurrence occurrence;
    const uint32_t length = reader.count("path length", 8);
    for (uint32_t i = 0; i < length && reader.ok(); ++i)
        occurrence.path.push_back(reader.value<uint64_t>("path handle"));
    occurrence.bodyHandle = reader.value<uint64_t>("body handle");
    occurrence.guid = readGuid(reader);
    occurrence.transform = readMatrix(reader);
    occurrence.changeCode = reader.value<uint32_t>("change code");
    return occurrence;
}

std::string hex(uint64_t value)
{
    char text[20];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
}

// %g keeps six significant digits, so 10.0000001 prints as 10 and two descriptions can match
// although the doubles differ slightly.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string guidText(const std::optional<GUID>& guid)
{
    if (!guid)
        return "{null}";
    // The text is 38 characters long, 39 with its terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid->Data1, guid->Data2,
                  guid->Data3, guid->Data4[0], guid->Data4[1], guid->Data4[2], guid->Data4[3], guid->Data4[4],
                  guid->Data4[5], guid->Data4[6], guid->Data4[7]);
    return text;
}

std::string pointText(const std::array<double, 3>& point)
{
    return "(" + number(point[0]) + "," + number(point[1]) + "," + number(point[2]) + ")";
}

std::string describeBody(const TyHvFiledBody& body)
{
    return "body " + guidText(body.guid) + " h=" + hex(body.handle) + " min=" + pointText(body.minPoint)
        + " max=" + pointText(body.maxPoint);
}

std::string describeOccurrence(const TyHvFiledOccurrence& occurrence)
{
    std::string text = "occ code=" + std::to_string(occurrence.changeCode) + " path=[";
    for (size_t i = 0; i < occurrence.path.size(); ++i)
        text += (i ? "," : "") + hex(occurrence.path[i]);
    text += "] body=" + hex(occurrence.bodyHandle) + " " + guidText(occurrence.guid) + " t=[";
    // Entries 4, 8 and 12 start a new matrix row and get a semicolon before them; the others after
    // the first get a comma.
    for (int i = 0; i < 16; ++i)
        text += (i == 0 ? "" : i % 4 == 0 ? ";" : ",") + number(occurrence.transform[i]);
    return text + "]";
}

}

bool tyhvReadOccurrenceInfo(const std::vector<uint8_t>& bytes, TyHvOccurrenceInfo& info, std::string& error)
{
    ByteReader reader(bytes);
    TyHvOccurrenceInfo read;
    read.unitFlag = reader.value<uint32_t>("unit flag");
    const uint32_t bodies = reader.count("body count", kMinBodyBytes);
    // The count was checked against the smallest record only, so longer records can still run out
    // of bytes; ok() ends the loop at the first one that does.
    for (uint32_t i = 0; i < bodies && reader.ok(); ++i)
        read.bodies.push_back(readBody(reader));
    const uint32_t occurrences = reader.count("occurrence count", kMinOccurrenceBytes);
    for (uint32_t i = 0; i < occurrences && reader.ok(); ++i)
        read.occurrences.push_back(readOccurrence(reader));
    if (!reader.finish(error))
        return false;
    info = std::move(read);
    return true;
}

bool tyhvReadOccurrenceFixup(const std::vector<uint8_t>& bytes, TyHvOccurrenceFixup& fixup, std::string& error)
{
    ByteReader reader(bytes);
    TyHvOccurrenceFixup read;
    const uint32_t bodies = reader.count("body pair count", 2 * kMinBodyBytes);
    for (uint32_t i = 0; i < bodies && reader.ok(); ++i) {
        // Read in a statement of its own: the order in which two arguments of one call are
        // evaluated is unspecified, so two readBody calls there could swap before and after.
        TyHvFiledBody before = readBody(reader);
        read.bodies.emplace_back(std::move(before), readBody(reader));
    }
    const uint32_t occurrences = reader.count("occurrence pair count", 2 * kMinOccurrenceBytes);
    for (uint32_t i = 0; i < occurrences && reader.ok(); ++i) {
        TyHvFiledOccurrence before = readOccurrence(reader);
        read.occurrences.emplace_back(std::move(before), readOccurrence(reader));
    }
    if (!reader.finish(error))
        return false;
    fixup = std::move(read);
    return true;
}

std::vector<uint8_t> tyhvFileBytes(const std::string& posixPath)
{
    std::ifstream in(posixPath, std::ios::binary);
    // A stream that failed to open yields no characters, so a missing file and an empty one look
    // the same here.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string tyhvDescribe(const TyHvOccurrenceInfo& info)
{
    std::string text = "unit " + std::to_string(info.unitFlag) + "\n";
    for (const TyHvFiledBody& body : info.bodies)
        text += describeBody(body) + "\n";
    for (const TyHvFiledOccurrence& occurrence : info.occurrences)
        text += describeOccurrence(occurrence) + "\n";
    return text;
}

std::string tyhvDescribe(const TyHvOccurrenceFixup& fixup)
{
    // A fix-up without pairs gives an empty text, whereas the occurrence information always has
    // its unit line.
    std::string text;
    for (const auto& [before, after] : fixup.bodies)
        text += describeBody(before) + " -> " + describeBody(after) + "\n";
    for (const auto& [before, after] : fixup.occurrences)
        text += describeOccurrence(before) + " -> " + describeOccurrence(after) + "\n";
    return text;
}
