// The value types of the database library and the general properties of an entity as the
// property system shows them.
#include "TyDbEntityMembers.h"

#include "db/TyDbEntity.h"
#include "db/TyDbRxValueTypes.h"
#include "db/TyrnErrorStatus.h"

#include <string>

namespace {

// An id is shown by its handle, in upper-case hexadecimal.
class TyDbObjectIdValueType : public TyRxValueType {
public:
    // The size handed to the base is that of the id object itself, not of the text it is shown as.
    TyDbObjectIdValueType() : TyRxValueType(u"TyDbObjectId", sizeof(TyDbObjectId)) {}

protected:
    int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const override
    {
        // The pointer carries no type of its own, so the caller must pass the address of a
        // TyDbObjectId.
        const TyDbObjectId& id = *static_cast<const TyDbObjectId*>(pInstance);
        // The format writes no prefix and no leading zeros: handle 255 shows as FF. The cast is
        // needed because %llX reads an unsigned long long from the argument list.
        const TyString text = TyString::format(u"%llX", static_cast<unsigned long long>(id.handle().value()));
        return tyrxTextToString(text, pBuffer, size);
    }
    bool subEqualTo(const void* pA, const void* pB) const override
    {
        return *static_cast<const TyDbObjectId*>(pA) == *static_cast<const TyDbObjectId*>(pB);
    }
};

// Serves types that convert to int32_t and compare with ==. A value is shown as its number, not by
// the name of an enumerator, and it must fit in 32 bits to be shown unchanged.
template <class T> class TyDbIntegerValueType : public TyRxValueType {
public:
    explicit TyDbIntegerValueType(const char16_t* name) : TyRxValueType(name, sizeof(T)) {}

protected:
    int subToString(const void* pInstance, char16_t* pBuffer, size_t size) const override
    {
        return tyrxIntegerToString(int32_t(*static_cast<const T*>(pInstance)), pBuffer, size);
    }
    bool subEqualTo(const void* pA, const void* pB) const override
    {
        return *static_cast<const T*>(pA) == *static_cast<const T*>(pB);
    }
};

// A general property read from the entity through one accessor; none of them is written here.
template <class T, T (*Read)(const TyDbEntity&)> class TyDbEntityProperty : public TyRxProperty {
public:
    // The value type is the shared descriptor of T, so a property of a new T needs a Desc for that
    // type. Read is a template argument, which gives each accessor a property class of its own
    // with no function pointer to store.
    explicit TyDbEntityProperty(const char16_t* name) : TyRxProperty(name, TyRxValueType::Desc<T>::value()) {}

protected:
    Tyrn::ErrorStatus subGetValue(const TyRxObject* pObject, TyRxValue& value) const override
    {
        // Read takes a reference, so an object that is not an entity has to be turned away before
        // the pointer is dereferenced.
        const TyDbEntity* pEntity = TyDbEntity::cast(pObject);
        if (!pEntity)
            return Tyrn::eWrongObjectType;
        value.set(Read(*pEntity));
        return Tyrn::eOk;
    }
};

// A member function does not match the Read parameter, so free functions such as this one adapt
// the accessors of the entity to it.
TyDbObjectId linetypeIdOf(const TyDbEntity& entity)
{
    return entity.linetypeId();
}

double linetypeScaleOf(const TyDbEntity& entity)
{
    return entity.linetypeScale();
}

TyDb::LineWeight lineWeightOf(const TyDbEntity& entity)
{
    return entity.lineWeight();
}

TyDb::Visibility visibilityOf(const TyDbEntity& entity)
{
    return entity.visibility();
}

// The stand-in host has no materials: every entity shows the null material.
TyDbObjectId materialIdOf(const TyDbEntity&)
{
    return TyDbObjectId();
}

// The stand-in host draws no shadows: every entity shows 0, casting and receiving them.
int32_t shadowDisplayOf(const TyDbEntity&)
{
    return 0;
}

}

// The descriptor is built on the first call and lives until the program ends; later calls return
// the same object, so the reference may be kept.
template <> const TyRxValueType& TyRxValueType::Desc<TyDbObjectId>::value()
{
    static const TyDbObjectIdValueType type;
    return type;
}

template <> const TyRxValueType& TyRxValueType::Desc<TyDb::LineWeight>::value()
{
    static const TyDbIntegerValueType<TyDb::LineWeight> type(u"TyDb::LineWeight");
    return type;
}

template <> const TyRxValueType& TyRxValueType::Desc<TyDb::Visibility>::value()
{
    static const TyDbIntegerValueType<TyDb::Visibility> type(u"TyDb::Visibility");
    return type;
}

// The calls are made for their side effect: the first one to reach each function builds its
// descriptor. A repeated call changes nothing.
void tydbMakeValueTypes()
{
    TyRxValueType::Desc<TyDbObjectId>::value();
    TyRxValueType::Desc<TyDb::LineWeight>::value();
    TyRxValueType::Desc<TyDb::Visibility>::value();
}

// Each property is created with new and handed to the builder; nothing here deletes it. The type
// in the template must be the return type of the reader beside it.
void tydbEntityMembers(TyRxMemberCollectionBuilder& builder, void*)
{
    builder.add(new TyDbEntityProperty<TyDbObjectId, linetypeIdOf>(u"LinetypeId"));
    builder.add(new TyDbEntityProperty<double, linetypeScaleOf>(u"LinetypeScale"));
    builder.add(new TyDbEntityProperty<TyDb::LineWeight, lineWeightOf>(u"LineWeight"));
    builder.add(new TyDbEntityProperty<TyDbObjectId, materialIdOf>(u"MaterialId"));
    builder.add(new TyDbEntityProperty<int32_t, shadowDisplayOf>(u"ShadowDisplay"));
    builder.add(new TyDbEntityProperty<TyDb::Visibility, visibilityOf>(u"Visibility"));
}
