/*
 * Files values into a growing byte buffer in memory and reads them back from the same position
 * pointer. Each typed value starts with a one-byte tag, followed by a fixed payload or by a 32-bit
 * count and its units. Reads must therefore come in the order and with the types of the writes. A
 * failed typed read sets the filer status, leaves the position alone and makes later typed reads
 * and writes return that status until it is reset. Ids are filed as handles and bound through the
 * database, or as raw references when that mode is on.
 */
#include "db/TyDbMemoryDwgFiler.h"

#include "TyDbTaggedValue.h"
#include "db/TyDbDatabase.h"
#include "ge/TyGePoint2d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeScale3d.h"
#include "ge/TyGeVector2d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyHeap.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

TYRX_CONS_DEFINE_MEMBERS(TyDbMemoryDwgFiler, TyDbDwgFiler);

struct TyDbMemoryDwgFiler::Imp {
    std::vector<uint8_t> mBytes;
    // Stays within 0 and the size of mBytes: put grows the buffer, seek refuses targets outside it
    // and reads check first. left() depends on this, as its subtraction is unsigned.
    size_t mPosition = 0;
    bool mIdsAsReferences = false;

    size_t left() const { return mBytes.size() - mPosition; }

    // Places bytes at the position, over what is there and beyond the end as needed.
    void put(const void* pBytes, size_t count)
    {
        // With 10 bytes and the position at 8, putting 4 overwrites two and grows the buffer to
        // 12. Writing after a rewind keeps old bytes that lie beyond the new ones; use reset for
        // an empty buffer.
        if (mPosition + count > mBytes.size())
            mBytes.resize(mPosition + count);
        std::memcpy(mBytes.data() + mPosition, pBytes, count);
        mPosition += count;
    }
    // One byte is copied, matching the single byte that check() compares.
    void putTag(TyDbValueTag tag) { put(&tag, 1); }

    // Checks that a value of `tag` whose fixed part has `size` bytes follows; moves nothing.
    Tyrn::ErrorStatus check(TyDbValueTag tag, size_t size) const
    {
        // The tag is compared before the payload size, so a wrong type near the end gives
        // eFilerError and a cut-off value eEndOfFile. A double needs 1 + 8 = 9 bytes.
        if (left() < 1)
            return Tyrn::eEndOfFile;
        if (TyDbValueTag(mBytes[mPosition]) != tag)
            return Tyrn::eFilerError;
        if (left() < 1 + size)
            return Tyrn::eEndOfFile;
        return Tyrn::eOk;
    }
    // Skips the tag; meaningful after check() has confirmed that the payload is there.
    const uint8_t* payload() const { return mBytes.data() + mPosition + 1; }
};

namespace {

// T sets how many bytes are stored, in the machine's own byte order. Writer and reader must use
// the same type for a tag, which is why callers convert bools, handles and pointers to fixed-width
// integers first.
template <class T>
Tyrn::ErrorStatus writeFixed(TyDbMemoryDwgFiler& filer, TyDbMemoryDwgFiler::Imp& imp, TyDbValueTag tag,
                             const T& value)
{
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    imp.putTag(tag);
    imp.put(&value, sizeof value);
    return Tyrn::eOk;
}

// Reads a value with a fixed size: the target is written only when tag and size fit.
template <class T>
Tyrn::ErrorStatus readFixed(TyDbMemoryDwgFiler& filer, TyDbMemoryDwgFiler::Imp& imp, TyDbValueTag tag, T* pValue)
{
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    // The position has not moved on failure, so tell() still names the start of the refused value.
    if (const Tyrn::ErrorStatus es = imp.check(tag, sizeof(T)); es != Tyrn::eOk) {
        filer.setFilerStatus(es);
        return es;
    }
    std::memcpy(pValue, imp.payload(), sizeof(T));
    imp.mPosition += 1 + sizeof(T);
    return Tyrn::eOk;
}

// Writes a value made of a 32-bit count and count units.
Tyrn::ErrorStatus writeCounted(TyDbMemoryDwgFiler& filer, TyDbMemoryDwgFiler::Imp& imp, TyDbValueTag tag,
                               const void* pUnits, uint32_t count, size_t unitSize)
{
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    imp.putTag(tag);
    imp.put(&count, sizeof count);
    // An empty value copies nothing, so pUnits may be null then.
    if (count != 0)
        imp.put(pUnits, size_t(count) * unitSize);
    return Tyrn::eOk;
}

// Checks a counted value: its count must fit in what is left before anything is sized to it.
// Answers the count; moves nothing.
Tyrn::ErrorStatus checkCounted(const TyDbMemoryDwgFiler::Imp& imp, TyDbValueTag tag, size_t unitSize,
                               uint32_t& count)
{
    if (const Tyrn::ErrorStatus es = imp.check(tag, sizeof(uint32_t)); es != Tyrn::eOk)
        return es;
    std::memcpy(&count, imp.payload(), sizeof count);
    // Divides what is left instead of multiplying the count, which cannot overflow. With 15 bytes
    // left and 2-byte units, (15 - 1 - 4) / 2 allows up to 5 units. The subtraction cannot wrap,
    // since check() has found at least 5 bytes.
    if (size_t(count) > (imp.left() - 1 - sizeof count) / unitSize)
        return Tyrn::eEndOfFile;
    return Tyrn::eOk;
}

// Valid after checkCounted has passed, and before skipCounted moves the position.
const uint8_t* countedUnits(const TyDbMemoryDwgFiler::Imp& imp)
{
    return imp.payload() + sizeof(uint32_t);
}

void skipCounted(TyDbMemoryDwgFiler::Imp& imp, uint32_t count, size_t unitSize)
{
    imp.mPosition += 1 + sizeof(uint32_t) + size_t(count) * unitSize;
}

Tyrn::ErrorStatus writeId(TyDbMemoryDwgFiler& filer, TyDbMemoryDwgFiler::Imp& imp, TyDbValueTag tag,
                          const TyDbObjectId& id)
{
    // The stub's address is filed as it is, which has meaning only inside the running process. It
    // comes before the erased test, so in this mode ids of erased objects are kept too.
    if (imp.mIdsAsReferences)
        return writeFixed(filer, imp, tag, uint64_t(reinterpret_cast<uintptr_t>(id.stub())));
    // A drawing file holds no erased object, so an id naming one is filed as the null id.
    if (filer.filerType() == TyDb::kFileFiler && id.isErased())
        return writeFixed(filer, imp, tag, uint64_t(0));
    return writeFixed(filer, imp, tag, id.handle().value());
}

// Binds a filed handle in the filer's database; a handle met before its object gets an empty
// row that the object fills when it is read. Ids kept as references come back as they were.
Tyrn::ErrorStatus readId(TyDbMemoryDwgFiler& filer, TyDbMemoryDwgFiler::Imp& imp, TyDbValueTag tag,
                         TyDbObjectId* pValue)
{
    if (filer.filerStatus() != Tyrn::eOk)
        return filer.filerStatus();
    uint64_t filed = 0;
    if (const Tyrn::ErrorStatus es = imp.check(tag, sizeof filed); es != Tyrn::eOk) {
        filer.setFilerStatus(es);
        return es;
    }
    std::memcpy(&filed, imp.payload(), sizeof filed);
    // Stays null when the filed value is zero, which therefore needs no database.
    TyDbObjectId id;
    if (imp.mIdsAsReferences)
        id = TyDbObjectId(reinterpret_cast<TyDbStub*>(uintptr_t(filed)));
    else if (filed != 0) {
        if (!filer.database()) {
            filer.setFilerStatus(Tyrn::eNoDatabase);
            return Tyrn::eNoDatabase;
        }
        // The true argument asks for a row to be made when the handle is not known yet.
        if (const Tyrn::ErrorStatus es = filer.database()->getTyDbObjectId(id, true, TyDbHandle(filed));
            es != Tyrn::eOk) {
            filer.setFilerStatus(es);
            return es;
        }
    }
    // Moves on after the id is bound, so a failed lookup leaves both the position and the target
    // as they were.
    imp.mPosition += 1 + sizeof filed;
    *pValue = id;
    return Tyrn::eOk;
}

// Plain doubles without padding, so writeFixed and readFixed can copy the whole structure as 16
// bytes, or 24 for the three-part form.
struct Coordinates2 {
    double a, b;
};
struct Coordinates3 {
    double a, b, c;
};

// Texts end at the zero unit wherever they are handed on, and the text form holds UTF-8, in
// which a surrogate without its pair has no form: a text holding either could not be written
// back as it was read.
bool isWritableText(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A low surrogate met here has no high one before it, because the loop steps over those
        // that complete a pair.
        if (unit == 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit < 0xD800 || unit > 0xDBFF)
            continue;
        // A high surrogate needs a low one next: D83D DE00 passes, while D83D at the end or before
        // a letter fails. The length test guards the look ahead.
        if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
            return false;
        ++i;
    }
    return true;
}

// A read NaN keeps only its sign: the text form writes every NaN of a sign alike, so its other
// bits could not be written back.
double storable(double value)
{
    return std::isnan(value) ? std::copysign(std::numeric_limits<double>::quiet_NaN(), value) : value;
}

}

TyDbMemoryDwgFiler::TyDbMemoryDwgFiler(TyDbDatabase* pDatabase, TyDb::FilerType filerType)
    : TyDbDwgFiler(pDatabase, filerType), mpImp(new Imp)
{
}

TyDbMemoryDwgFiler::~TyDbMemoryDwgFiler()
{
    delete mpImp;
}

// Points into the buffer, so a later write, setData or reset can make it stale. Pair it with
// size().
const uint8_t* TyDbMemoryDwgFiler::data() const
{
    return mpImp->mBytes.data();
}

size_t TyDbMemoryDwgFiler::size() const
{
    return mpImp->mBytes.size();
}

// Copies the bytes, so the caller's buffer may go afterwards. The filer status is left as it is.
void TyDbMemoryDwgFiler::setData(const uint8_t* pBytes, size_t count)
{
    mpImp->mBytes.assign(pBytes, pBytes + count);
    mpImp->mPosition = 0;
}

void TyDbMemoryDwgFiler::rewind()
{
    mpImp->mPosition = 0;
}

// Has to be set before ids are written and also on the filer that reads them, as the bytes do not
// record which form was used. reset() leaves the mode on.
void TyDbMemoryDwgFiler::keepIdsAsReferences()
{
    mpImp->mIdsAsReferences = true;
}

// Clears the status along with the bytes, unlike rewind and setData, so a filer that failed can be
// used again.
void TyDbMemoryDwgFiler::reset()
{
    mpImp->mBytes.clear();
    mpImp->mPosition = 0;
    resetFilerStatus();
}

// Appends bytes that already carry their tags, such as those from readTaggedData; no tag or count
// is added.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeTaggedData(const uint8_t* pBytes, size_t count)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    if (count != 0)
        mpImp->put(pBytes, count);
    return Tyrn::eOk;
}

// Hands over everything from the position to the end, tags included, and leaves nothing to read.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readTaggedData(TyArray<uint8_t>& bytes)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    bytes.setLogicalLength(int(mpImp->left()));
    if (mpImp->left() != 0)
        std::memcpy(bytes.asArrayPtr(), mpImp->mBytes.data() + mpImp->mPosition, mpImp->left());
    mpImp->mPosition = mpImp->mBytes.size();
    return Tyrn::eOk;
}

int64_t TyDbMemoryDwgFiler::tell() const
{
    return int64_t(mpImp->mPosition);
}

// Follows the whence values of fseek: with 10 bytes, SEEK_END and -4 lead to 6. The end itself is
// allowed, anything past it is not. The target should be the start of a value, such as an earlier
// tell(), since the next read takes that byte for a tag.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::seek(int64_t offset, int whence)
{
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(mpImp->mPosition);
    else if (whence == SEEK_END)
        base = int64_t(mpImp->mBytes.size());
    else if (whence != SEEK_SET)
        return Tyrn::eInvalidInput;
    const int64_t target = base + offset;
    if (target < 0 || target > int64_t(mpImp->mBytes.size()))
        return Tyrn::eInvalidInput;
    mpImp->mPosition = size_t(target);
    return Tyrn::eOk;
}

size_t TyDbMemoryDwgFiler::bytesLeft() const
{
    return mpImp->left();
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readBool(bool* pValue)
{
    // Read as a byte because a bool may not hold an arbitrary one; any value but zero counts as
    // true.
    uint8_t value = 0;
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kBool, &value);
    if (es == Tyrn::eOk)
        *pValue = value != 0;
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeBool(bool value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kBool, uint8_t(value ? 1 : 0));
}

// Width and sign are both part of the tag: a value written with writeUInt8 is refused here with
// eFilerError, although it has the same size.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readInt8(int8_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kInt8, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeInt8(int8_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kInt8, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readUInt8(uint8_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kUInt8, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeUInt8(uint8_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kUInt8, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readInt16(int16_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kInt16, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeInt16(int16_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kInt16, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readUInt16(uint16_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kUInt16, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeUInt16(uint16_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kUInt16, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readInt32(int32_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kInt32, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeInt32(int32_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kInt32, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readUInt32(uint32_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kUInt32, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeUInt32(uint32_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kUInt32, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readInt64(int64_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kInt64, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeInt64(int64_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kInt64, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readUInt64(uint64_t* pValue)
{
    return readFixed(*this, *mpImp, TyDbValueTag::kUInt64, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeUInt64(uint64_t value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kUInt64, value);
}

// A NaN is reduced on reading; writeDouble stores the bits it is given.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readDouble(double* pValue)
{
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kDouble, pValue);
    if (es == Tyrn::eOk)
        *pValue = storable(*pValue);
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeDouble(double value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kDouble, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readPoint2d(TyGePoint2d* pValue)
{
    // Read into a local first, so the caller's point changes only on success.
    Coordinates2 c{};
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kPoint2d, &c);
    if (es == Tyrn::eOk)
        *pValue = TyGePoint2d(storable(c.a), storable(c.b));
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writePoint2d(const TyGePoint2d& value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kPoint2d, Coordinates2{value.x, value.y});
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readPoint3d(TyGePoint3d* pValue)
{
    Coordinates3 c{};
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kPoint3d, &c);
    if (es == Tyrn::eOk)
        *pValue = TyGePoint3d(storable(c.a), storable(c.b), storable(c.c));
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writePoint3d(const TyGePoint3d& value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kPoint3d, Coordinates3{value.x, value.y, value.z});
}

// Points and vectors have the same payload but different tags, so one cannot be read as the other.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readVector2d(TyGeVector2d* pValue)
{
    Coordinates2 c{};
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kVector2d, &c);
    if (es == Tyrn::eOk)
        *pValue = TyGeVector2d(storable(c.a), storable(c.b));
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeVector2d(const TyGeVector2d& value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kVector2d, Coordinates2{value.x, value.y});
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readVector3d(TyGeVector3d* pValue)
{
    Coordinates3 c{};
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kVector3d, &c);
    if (es == Tyrn::eOk)
        *pValue = TyGeVector3d(storable(c.a), storable(c.b), storable(c.c));
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeVector3d(const TyGeVector3d& value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kVector3d, Coordinates3{value.x, value.y, value.z});
}

// Three doubles like a point, under a tag of its own; each passes through storable on the way in.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readScale3d(TyGeScale3d* pValue)
{
    Coordinates3 c{};
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kScale3d, &c);
    if (es == Tyrn::eOk)
        *pValue = TyGeScale3d(storable(c.a), storable(c.b), storable(c.c));
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeScale3d(const TyGeScale3d& value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kScale3d, Coordinates3{value.sx, value.sy, value.sz});
}

// Count, then contents are checked before the target or the position changes. A text with a zero
// unit or an unpaired surrogate fails with eFilerError.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readString(TyString& value)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = checkCounted(*mpImp, TyDbValueTag::kString, sizeof(char16_t), count);
        es != Tyrn::eOk) {
        setFilerStatus(es);
        return es;
    }
    // Sized by a count that checkCounted has already held against the bytes left, so a damaged
    // count cannot ask for a huge string.
    std::u16string text(count, u'\0');
    if (count != 0)
        std::memcpy(text.data(), countedUnits(*mpImp), size_t(count) * sizeof(char16_t));
    if (!isWritableText(text)) {
        setFilerStatus(Tyrn::eFilerError);
        return Tyrn::eFilerError;
    }
    value = TyString(std::u16string_view(text));
    skipCounted(*mpImp, count, sizeof(char16_t));
    return Tyrn::eOk;
}

// The count is in UTF-16 units, without a terminator: "AB" takes 1 + 4 + 4 = 9 bytes.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeString(const TyString& value)
{
    return writeCounted(*this, *mpImp, TyDbValueTag::kString, value.constPtr(), uint32_t(value.length()),
                        sizeof(char16_t));
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readBytes(void* pBuffer, size_t count)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    uint32_t stored = 0;
    Tyrn::ErrorStatus es = checkCounted(*mpImp, TyDbValueTag::kBytes, 1, stored);
    // The caller must ask for exactly the stored length; a shorter read is refused rather than
    // leaving a remainder.
    if (es == Tyrn::eOk && stored != count)
        es = Tyrn::eFilerError;
    if (es != Tyrn::eOk) {
        setFilerStatus(es);
        return es;
    }
    if (count != 0)
        std::memcpy(pBuffer, countedUnits(*mpImp), count);
    skipCounted(*mpImp, stored, 1);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeBytes(const void* pBuffer, size_t count)
{
    // The stored count has 32 bits, so a longer buffer is refused before the conversion could cut
    // it.
    if (count > UINT32_MAX) {
        setFilerStatus(Tyrn::eInvalidInput);
        return filerStatus();
    }
    return writeCounted(*this, *mpImp, TyDbValueTag::kBytes, pBuffer, uint32_t(count), 1);
}

// On success the buffer comes from tyHeapAlloc and passes to the caller, who has to free it. An
// empty chunk gives a length of 0 and a null buffer.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readBinaryChunk(TyResbufBinary* pValue)
{
    if (filerStatus() != Tyrn::eOk)
        return filerStatus();
    uint32_t count = 0;
    Tyrn::ErrorStatus es = checkCounted(*mpImp, TyDbValueTag::kBinaryChunk, 1, count);
    // clen is a signed 16-bit field, so a count above 32767 would not fit. The test precedes the
    // allocation.
    if (es == Tyrn::eOk && count > uint32_t(INT16_MAX))
        es = Tyrn::eBadChunkSize;
    char* pBytes = nullptr;
    if (es == Tyrn::eOk && count != 0) {
        pBytes = static_cast<char*>(tyHeapAlloc(count));
        if (!pBytes)
            es = Tyrn::eOutOfMemory;
    }
    // Covers a bad value, a bad size and a failed allocation alike; pValue has not been touched.
    if (es != Tyrn::eOk) {
        setFilerStatus(es);
        return es;
    }
    if (count != 0)
        std::memcpy(pBytes, countedUnits(*mpImp), count);
    skipCounted(*mpImp, count, 1);
    pValue->clen = int16_t(count);
    pValue->buf = pBytes;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeBinaryChunk(int16_t length, const char* pBuffer)
{
    // A null buffer is accepted with length 0, which writeCounted files as a count alone.
    if (length < 0 || (length > 0 && !pBuffer)) {
        setFilerStatus(Tyrn::eBadChunkSize);
        return filerStatus();
    }
    return writeCounted(*this, *mpImp, TyDbValueTag::kBinaryChunk, pBuffer, uint32_t(length), 1);
}

// Gives the bare handle without looking it up, so unlike the id reads it needs no database.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readHandle(TyDbHandle* pValue)
{
    uint64_t value = 0;
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kHandle, &value);
    if (es == Tyrn::eOk)
        *pValue = TyDbHandle(value);
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeHandle(TyDbHandle value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kHandle, value.value());
}

// The four id kinds share readId and writeId and differ by tag, so an id must be read back as the
// kind it was written as.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readSoftPointerId(TyDbSoftPointerId* pValue)
{
    return readId(*this, *mpImp, TyDbValueTag::kSoftPointerId, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeSoftPointerId(const TyDbSoftPointerId& value)
{
    return writeId(*this, *mpImp, TyDbValueTag::kSoftPointerId, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readHardPointerId(TyDbHardPointerId* pValue)
{
    return readId(*this, *mpImp, TyDbValueTag::kHardPointerId, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeHardPointerId(const TyDbHardPointerId& value)
{
    return writeId(*this, *mpImp, TyDbValueTag::kHardPointerId, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readSoftOwnershipId(TyDbSoftOwnershipId* pValue)
{
    return readId(*this, *mpImp, TyDbValueTag::kSoftOwnershipId, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeSoftOwnershipId(const TyDbSoftOwnershipId& value)
{
    return writeId(*this, *mpImp, TyDbValueTag::kSoftOwnershipId, value);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::readHardOwnershipId(TyDbHardOwnershipId* pValue)
{
    return readId(*this, *mpImp, TyDbValueTag::kHardOwnershipId, pValue);
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeHardOwnershipId(const TyDbHardOwnershipId& value)
{
    return writeId(*this, *mpImp, TyDbValueTag::kHardOwnershipId, value);
}

// Filed as 64 bits whatever the pointer size. The address is good only in the process that wrote
// it.
Tyrn::ErrorStatus TyDbMemoryDwgFiler::readAddress(void** pValue)
{
    uint64_t value = 0;
    const Tyrn::ErrorStatus es = readFixed(*this, *mpImp, TyDbValueTag::kAddress, &value);
    if (es == Tyrn::eOk)
        *pValue = reinterpret_cast<void*>(uintptr_t(value));
    return es;
}

Tyrn::ErrorStatus TyDbMemoryDwgFiler::writeAddress(const void* value)
{
    return writeFixed(*this, *mpImp, TyDbValueTag::kAddress, uint64_t(reinterpret_cast<uintptr_t>(value)));
}
