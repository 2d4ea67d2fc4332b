#pragma once
// Value types of the property system and the value that carries one datum of such a type: the
// host's plain types (double, 32-bit integer, text), enumerations with their tags, and the types
// the libraries above add (object ids, line weights, visibility) through the same descriptor.
#include "TyHostExport.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxAttribute.h"
#include "rx/TyRxObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

class TyRxEnumTag;
class TyRxValue;

// What a drop-down list asks of an enumeration: its tags in order.
class TYHOST_EXPORT ITyRxEnumeration {
public:
    virtual ~ITyRxEnumeration();
    virtual int count() const = 0;
    virtual const TyRxEnumTag& getAt(int index) const = 0;
};

// A value type: a named kind of datum of a fixed size. Constructing one enters it into the class
// dictionary under its name; destroying one takes it out again when it is still there.
class TYHOST_EXPORT TyRxValueType : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxValueType);
    ~TyRxValueType() override;
    TyRxValueType(const TyRxValueType&) = delete;
    TyRxValueType& operator=(const TyRxValueType&) = delete;

    const char16_t* name() const;
    unsigned int size() const;
    // Null unless the type is an enumeration.
    const ITyRxEnumeration* enumeration() const;
    TyRxAttributeCollection& attributes();
    const TyRxAttributeCollection& attributes() const;

    // Writes the datum at `pInstance` as text into `pBuffer` of `size` code units and answers
    // the code units written; with no buffer, the code units the text needs; -1 when it cannot.
    int toString(const void* pInstance, char16_t* pBuffer, size_t size) const;
    bool equalTo(const void* pA, const void* pB) const;

    // The value type of `T`; each type the property system knows specialises value().
    template <class T> struct Desc {
        static const TyRxValueType& value();
    };

protected:
    TyRxValueType(const char16_t* name, unsigned int size, const ITyRxEnumeration* pEnumeration = nullptr);
    virtual int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const = 0;
    virtual bool subEqualTo(const void* pA, const void* pB) const = 0;

private:
    TyString mName;
    unsigned int mSize;
    const ITyRxEnumeration* mpEnumeration;
    TyRxAttributeCollection* mpAttributes;
};

template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<double>::value();
template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<int32_t>::value();
template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<bool>::value();
template <> TYHOST_EXPORT const TyRxValueType& TyRxValueType::Desc<TyString>::value();

// Writes a 32-bit integer as "%d" the way the to-text operation of a value type answers.
TYHOST_EXPORT int tyrxIntegerToString(int32_t value, char16_t* pBuffer, size_t size);
// Writes a text the same way: its length without a buffer, -1 when the buffer is too small.
TYHOST_EXPORT int tyrxTextToString(const TyString& text, char16_t* pBuffer, size_t size);

// An enumeration of 32-bit values: its tags in the order appended, which it owns.
class TYHOST_EXPORT TyRxEnumType : public TyRxValueType, public ITyRxEnumeration {
public:
    TyRxEnumType(const char16_t* name, unsigned int size = 4);
    // Deletes the tags, the last appended first.
    ~TyRxEnumType() override;

    int count() const override;
    const TyRxEnumTag& getAt(int index) const override;
    // Takes ownership and makes this type the tag's owner.
    void append(TyRxEnumTag* pTag);

protected:
    int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const override;
    bool subEqualTo(const void* pA, const void* pB) const override;

private:
    TyArray<TyRxEnumTag*> mTags;
};

// One datum of a value type, or nothing. Plain data of up to 16 bytes is held in place, text
// beside it; a value answers its datum only when asked for its own type.
class TYHOST_EXPORT TyRxValue {
public:
    TyRxValue() = default;
    template <class T> explicit TyRxValue(const T& datum) { set(datum); }

    bool isEmpty() const { return mpType == nullptr; }
    const TyRxValueType* type() const { return mpType; }
    void setEmpty();

    template <class T> void set(const T& datum)
    {
        if constexpr (std::is_same_v<T, TyString>) {
            mpType = &TyRxValueType::Desc<TyString>::value();
            mText = datum;
        } else {
            static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= kInPlaceSize);
            setBytes(TyRxValueType::Desc<T>::value(), &datum, sizeof(T));
        }
    }
    void set(const char16_t* pText) { set(TyString(pText)); }

    // The datum when the value holds one of type `T`; null otherwise.
    template <class T> const T* get() const
    {
        if (mpType != &TyRxValueType::Desc<T>::value())
            return nullptr;
        if constexpr (std::is_same_v<T, TyString>)
            return &mText;
        else
            return reinterpret_cast<const T*>(mBytes);
    }

    // The datum of an enumeration value as its 32-bit integer; false for any other value.
    bool getEnumValue(int32_t& value) const;
    // The tag of the enumeration that carries this value; null when the type is no enumeration
    // or none of its tags carries it.
    const TyRxEnumTag* getEnumTag() const;
    // The datum as its type writes it; empty for an empty value.
    TyString toString() const;
    bool operator==(const TyRxValue& other) const;

private:
    static constexpr size_t kInPlaceSize = 16;
    void setBytes(const TyRxValueType& type, const void* pDatum, size_t size);
    const void* datum() const;

    const TyRxValueType* mpType = nullptr;
    alignas(8) unsigned char mBytes[kInPlaceSize] = {};
    TyString mText;
};
