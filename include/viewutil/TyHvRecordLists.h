#pragma once
// Internal to the module: shared between its folders, not exported.
// Lists inside a filed record whose elements file themselves (each with dwgInFields and
// dxfInFields and their writing pair): a 32-bit count, in text a group 90, then each element. A
// reader checks the count against what the filer still holds before it trusts it and appends an
// element only once all of it was read; the first element that fails ends the list with its
// status. The caller stores the list only when its whole record was read. Lists of ids follow
// the same rules.
#include "TyHvRecordReading.h"
#include "db/TyDb.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace TyHvRecordLists {

template <class Element>
void append(std::vector<Element>& elements, Element&& element)
{
    elements.push_back(std::move(element));
}

template <class Element>
void append(TyArray<Element>& elements, Element&& element)
{
    elements.append(std::move(element));
}

template <class List>
uint32_t countOf(const List& elements)
{
    return uint32_t(std::end(elements) - std::begin(elements));
}

// The binary reader of each kind of id.
inline Tyrn::ErrorStatus readId(TyDbDwgFiler* pFiler, TyDbSoftPointerId& id)
{
    return pFiler->readSoftPointerId(&id);
}

inline Tyrn::ErrorStatus readId(TyDbDwgFiler* pFiler, TyDbHardPointerId& id)
{
    return pFiler->readHardPointerId(&id);
}

inline Tyrn::ErrorStatus readId(TyDbDwgFiler* pFiler, TyDbSoftOwnershipId& id)
{
    return pFiler->readSoftOwnershipId(&id);
}

inline Tyrn::ErrorStatus readId(TyDbDwgFiler* pFiler, TyDbHardOwnershipId& id)
{
    return pFiler->readHardOwnershipId(&id);
}

}

template <class List>
Tyrn::ErrorStatus tyhvDwgOutList(TyDbDwgFiler* pFiler, const List& elements)
{
    pFiler->writeUInt32(TyHvRecordLists::countOf(elements));
    for (const auto& element : elements)
        element.dwgOutFields(pFiler);
    return pFiler->filerStatus();
}

template <class List>
Tyrn::ErrorStatus tyhvDxfOutList(TyDbDxfFiler* pFiler, const List& elements)
{
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(TyHvRecordLists::countOf(elements)));
    for (const auto& element : elements)
        element.dxfOutFields(pFiler);
    return pFiler->filerStatus();
}

template <class List>
Tyrn::ErrorStatus tyhvDwgInList(TyDbDwgFiler* pFiler, List& elements)
{
    uint32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt32(&count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (uint32_t i = 0; i < count; ++i) {
        std::decay_t<decltype(*std::begin(elements))> element;
        if (const Tyrn::ErrorStatus es = element.dwgInFields(pFiler); es != Tyrn::eOk)
            return es;
        TyHvRecordLists::append(elements, std::move(element));
    }
    return Tyrn::eOk;
}

template <class List>
Tyrn::ErrorStatus tyhvDxfInList(TyDbDxfFiler* pFiler, List& elements)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        std::decay_t<decltype(*std::begin(elements))> element;
        if (const Tyrn::ErrorStatus es = element.dxfInFields(pFiler); es != Tyrn::eOk)
            return es;
        TyHvRecordLists::append(elements, std::move(element));
    }
    return Tyrn::eOk;
}

// Lists of ids of one kind: a signed 32-bit count, checked as above, then each id, in binary
// filed as an `IdKind`, in text as a group of `idGroup`. Each id read is appended at once.
template <class IdKind>
Tyrn::ErrorStatus tyhvDwgInIdList(TyDbDwgFiler* pFiler, TyDbObjectIdArray& ids)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        IdKind id;
        if (const Tyrn::ErrorStatus es = TyHvRecordLists::readId(pFiler, id); es != Tyrn::eOk)
            return es;
        ids.append(id);
    }
    return Tyrn::eOk;
}

inline Tyrn::ErrorStatus tyhvDxfInIdList(TyDbDxfFiler* pFiler, int idGroup, TyDbObjectIdArray& ids)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        TyDbObjectId id;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, idGroup, id); es != Tyrn::eOk)
            return es;
        ids.append(id);
    }
    return Tyrn::eOk;
}
