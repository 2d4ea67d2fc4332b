// Value types and values of the property system: the host's plain types, enumerations, and the
// value that carries one datum.
#include "rx/TyRxValue.h"

#include "rx/TyRxClass.h"
#include "rx/TyRxDictionary.h"
#include "rx/TyRxMember.h"
#include "rx/TyRxRegistry.h"

#include <cstdio>
#include <string>

TYRX_NO_CONS_DEFINE_MEMBERS(TyRxValueType, TyRxObject)

ITyRxEnumeration::~ITyRxEnumeration() = default;

// Registers the type under its name as part of construction. Without a class dictionary the type
// still works but cannot be found by name.
TyRxValueType::TyRxValueType(const char16_t* name, unsigned int size, const ITyRxEnumeration* pEnumeration)
    : mName(name), mSize(size), mpEnumeration(pEnumeration), mpAttributes(new TyRxAttributeCollection)
{
    if (TyRxDictionary* pClasses = tyrxClassDictionary())
        pClasses->atPut(mName.constPtr(), this);
}

TyRxValueType::~TyRxValueType()
{
    TyRxDictionary* pClasses = tyrxClassDictionary();
    // Removes the entry only while it still points to this type; another object put under the same
    // name since then keeps its place.
    if (pClasses && pClasses->at(mName.constPtr()) == this)
        pClasses->remove(mName.constPtr());
    delete mpAttributes;
}

const char16_t* TyRxValueType::name() const
{
    return mName.constPtr();
}

unsigned int TyRxValueType::size() const
{
    return mSize;
}

const ITyRxEnumeration* TyRxValueType::enumeration() const
{
    return mpEnumeration;
}

TyRxAttributeCollection& TyRxValueType::attributes()
{
    return *mpAttributes;
}

const TyRxAttributeCollection& TyRxValueType::attributes() const
{
    return *mpAttributes;
}

// A null instance answers -1, the same result as a buffer that is too small, so the subToString
// overrides may dereference without checking.
int TyRxValueType::toString(const void* pInstance, char16_t* pBuffer, size_t size) const
{
    return pInstance ? subToString(pInstance, pBuffer, size) : -1;
}

// Null equals nothing here, not even another null; the subEqualTo overrides rely on both pointers
// being set.
bool TyRxValueType::equalTo(const void* pA, const void* pB) const
{
    return pA && pB && subEqualTo(pA, pB);
}

namespace {

// Copies ASCII text into a buffer of 16-bit code units as the to-text operations answer it.
int writeText(const std::string& text, char16_t* pBuffer, size_t size)
{
    // A null buffer asks for the length alone, without the terminating zero, and ignores size.
    if (!pBuffer)
        return int(text.size());
    // The terminator needs a unit of its own: "42" has length 2, so a size of 2 fails and 3
    // succeeds. Nothing is written on failure.
    if (size <= text.size())
        return -1;
    for (size_t i = 0; i < text.size(); ++i)
        pBuffer[i] = char16_t(text[i]);
    pBuffer[text.size()] = u'\0';
    return int(text.size());
}

// With "%g" the text carries at most six significant digits, so 1234567.0 becomes "1.23457e+06"
// and does not read back as the same number.
std::string printed(const char* format, double value)
{
    char text[64] = {};
    const int length = std::snprintf(text, sizeof text, format, value);
    return length < 0 ? std::string() : std::string(text, size_t(length));
}

template <class T> class TyRxPlainValueType : public TyRxValueType {
public:
    explicit TyRxPlainValueType(const char16_t* name) : TyRxValueType(name, sizeof(T)) {}

protected:
    int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const override
    {
        const T& datum = *static_cast<const T*>(pInstance);
        // The branch is picked at compile time from T; int32_t takes the last one.
        if constexpr (std::is_same_v<T, double>)
            return writeText(printed("%g", datum), pBuffer, size);
        else if constexpr (std::is_same_v<T, bool>)
            return writeText(datum ? "1" : "0", pBuffer, size);
        else
            return tyrxIntegerToString(int32_t(datum), pBuffer, size);
    }
    bool subEqualTo(const void* pA, const void* pB) const override
    {
        return *static_cast<const T*>(pA) == *static_cast<const T*>(pB);
    }
};

class TyRxTextValueType : public TyRxValueType {
public:
    TyRxTextValueType() : TyRxValueType(u"TyString", sizeof(TyString)) {}

protected:
    int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const override
    {
        return tyrxTextToString(*static_cast<const TyString*>(pInstance), pBuffer, size);
    }
    bool subEqualTo(const void* pA, const void* pB) const override
    {
        return *static_cast<const TyString*>(pA) == *static_cast<const TyString*>(pB);
    }
};

}

int tyrxIntegerToString(int32_t value, char16_t* pBuffer, size_t size)
{
    return writeText(std::to_string(value), pBuffer, size);
}

int tyrxTextToString(const TyString& text, char16_t* pBuffer, size_t size)
{
    const size_t length = size_t(text.length());
    if (!pBuffer)
        return int(length);
    if (size <= length)
        return -1;
    // Copies one unit beyond the length to bring the terminating zero along; the size check above
    // has made room for it.
    std::char_traits<char16_t>::copy(pBuffer, text.constPtr(), length + 1);
    return int(length);
}

// Each Desc specialization builds its type on first use and returns that same object afterwards.
// TyRxValue compares types by address, so there must be just one object for each.
template <> const TyRxValueType& TyRxValueType::Desc<double>::value()
{
    static const TyRxPlainValueType<double> type(u"double");
    return type;
}

template <> const TyRxValueType& TyRxValueType::Desc<int32_t>::value()
{
    static const TyRxPlainValueType<int32_t> type(u"int");
    return type;
}

template <> const TyRxValueType& TyRxValueType::Desc<bool>::value()
{
    static const TyRxPlainValueType<bool> type(u"bool");
    return type;
}

template <> const TyRxValueType& TyRxValueType::Desc<TyString>::value()
{
    static const TyRxTextValueType type;
    return type;
}

// The base constructor receives a pointer to an object still being built. It only stores the
// pointer; calling count or getAt through it has to wait until construction is finished.
TyRxEnumType::TyRxEnumType(const char16_t* name, unsigned int size)
    : TyRxValueType(name, size, static_cast<const ITyRxEnumeration*>(this))
{
}

// The enumeration owns its tags and deletes them with itself, so a tag must not be appended to two
// enumerations.
TyRxEnumType::~TyRxEnumType()
{
    for (int i = mTags.length() - 1; i >= 0; --i)
        delete mTags[i];
}

int TyRxEnumType::count() const
{
    return mTags.length();
}

const TyRxEnumTag& TyRxEnumType::getAt(int index) const
{
    return *mTags[index];
}

// Takes over the tag and records this type as its owner. Null is ignored, which lets getAt
// dereference each stored pointer.
void TyRxEnumType::append(TyRxEnumTag* pTag)
{
    if (!pTag)
        return;
    mTags.append(pTag);
    tydbImpSetOwnerForEnumTag(pTag, this);
}

// Gives the number, not the tag's name. The datum is read as an int32_t, so the instance must be
// at least that large.
int TyRxEnumType::subToString(const void* pInstance, char16_t* pBuffer, size_t size) const
{
    return tyrxIntegerToString(*static_cast<const int32_t*>(pInstance), pBuffer, size);
}

bool TyRxEnumType::subEqualTo(const void* pA, const void* pB) const
{
    return *static_cast<const int32_t*>(pA) == *static_cast<const int32_t*>(pB);
}

void TyRxValue::setEmpty()
{
    // mBytes keeps its old content, but datum answers null without a type, so it is not reached.
    mpType = nullptr;
    mText = TyString();
}

// Stores a datum as raw bytes, so it suits only types that may be copied with memcpy; size must
// fit mBytes. Text lives in mText instead, which is cleared here.
void TyRxValue::setBytes(const TyRxValueType& type, const void* pDatum, size_t size)
{
    mpType = &type;
    mText = TyString();
    // Clears the whole buffer first, so a shorter datum leaves no bytes of the previous one behind
    // it.
    std::memset(mBytes, 0, sizeof mBytes);
    std::memcpy(mBytes, pDatum, size);
}

const void* TyRxValue::datum() const
{
    if (!mpType)
        return nullptr;
    // The type decides which member holds the datum: the text object for TyString, the byte buffer
    // for the rest.
    if (mpType == &TyRxValueType::Desc<TyString>::value())
        return &mText;
    return mBytes;
}

bool TyRxValue::getEnumValue(int32_t& value) const
{
    // Requires an enumeration of exactly four bytes; otherwise value is left untouched. A plain
    // int fails too, since its type has no enumeration.
    if (!mpType || !mpType->enumeration() || mpType->size() != sizeof(int32_t))
        return false;
    std::memcpy(&value, mBytes, sizeof value);
    return true;
}

const TyRxEnumTag* TyRxValue::getEnumTag() const
{
    int32_t value = 0;
    if (!getEnumValue(value))
        return nullptr;
    const ITyRxEnumeration* pEnumeration = mpType->enumeration();
    for (int i = 0; i < pEnumeration->count(); ++i) {
        const TyRxEnumTag& tag = pEnumeration->getAt(i);
        const int32_t* pTagValue = tag.value().get<int32_t>();
        // Tags without an int32_t value are skipped, and when two tags share a number the first
        // one appended wins.
        if (pTagValue && *pTagValue == value)
            return &tag;
    }
    return nullptr;
}

TyString TyRxValue::toString() const
{
    if (!mpType)
        return TyString();
    // Works in two passes: the first call measures, the second writes. For the integer 42 the
    // first answers 2, and the buffer gets 3 units to hold the terminator. A failure in either
    // pass gives an empty text.
    const int length = mpType->toString(datum(), nullptr, 0);
    if (length < 0)
        return TyString();
    std::u16string text(size_t(length) + 1, u'\0');
    if (mpType->toString(datum(), text.data(), text.size()) < 0)
        return TyString();
    return TyString(text.c_str(), length);
}

bool TyRxValue::operator==(const TyRxValue& other) const
{
    // Values of different types are unequal even when the numbers agree, such as int 1 and double
    // 1.0. Two empty values are equal.
    if (mpType != other.mpType)
        return false;
    return !mpType || mpType->equalTo(datum(), other.datum());
}
