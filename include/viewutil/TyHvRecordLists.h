#pragma once
// Internal to the module: shared between its folders, not exported.
// Lists inside a filed record whose elements file themselves (each with dwgInFields and
// dxfInFields and their writing pair): a 32-bit count, in text a group 90, then each element. A
// reader checks the count against what the filer still holds before it trusts it and appends an
// element only once all of it was read; the first element that fails ends the list with its
// status. The caller stores the list only when its whole record was read.
#include "TyHvRecordReading.h"
#include "db/TyDb.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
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
