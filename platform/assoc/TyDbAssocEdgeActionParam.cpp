/*
 * Holds and files the edges an action parameter refers to, each as a path of ids, the id of the
 * leaf entity, and the kind and index of a subentity in it. setEdgeRef keeps at most one edge,
 * while a drawing may bring in several. For each format a pair of helpers files a single edge,
 * writer and reader in the same order. Reading collects everything in locals and stores it after
 * the last check, so a bad record leaves the parameter's edges unchanged.
 */
#include "assoc/TyDbAssocEdgeActionParam.h"

#include "TyDbAssocFiling.h"
#include "db/TyDbPointRef.h"
#include "rx/TyRxClass.h"

#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocEdgeActionParam, TyDbAssocActionParam, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent,
                        0, u"TYASSOCEDGEACTIONPARAM", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocEdgeActionParam";
// The codes repeat for each edge, so the reader depends on their order and on the count written
// before them.
constexpr int kPathGroup = 330;
constexpr int kLeafGroup = 331;
constexpr int kSubentTypeGroup = 91;
constexpr int kSubentIndexGroup = 160;
// The smallest filed edge: an empty path count, a leaf id, a kind and an index.
constexpr size_t kMinFiledEdgeBytes = 4 + 1 + 4 + 8;

// Filing writes just the kind and the index, so the class of a subentity that has one would be
// lost. The kind is tested as the readers test it, so that an edge accepted here can be read back.
bool isFileableSubent(const TyDbSubentId& subentId)
{
    return subentId.typeClass() == nullptr && tydbIsSubentType(subentId.type());
}

// The kind is cast without a test; the callers check it first with tydbIsSubentType.
TyDbEdgeRef edgeRefOf(const TyDbObjectIdArray& path, TyDbObjectId leafId, int32_t type, int64_t index)
{
    TyDbCompoundObjectId entity;
    entity.set(path, leafId);
    return TyDbEdgeRef(entity, TyDbSubentId(TyDb::SubentType(type), index));
}

Tyrn::ErrorStatus dwgInEdgeRef(TyDbDwgFiler* pFiler, TyDbEdgeRef& edgeRef)
{
    TyDbObjectIdArray path;
    TyDbObjectId leafId;
    int32_t type = 0;
    int64_t index = 0;
    if (const Tyrn::ErrorStatus es = tyassocDwgInIds(pFiler, TyAssocIdKind::kSoftPointer, path); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInId(pFiler, TyAssocIdKind::kSoftPointer, leafId); es != Tyrn::eOk)
        return es;
    pFiler->readInt32(&type);
    pFiler->readInt64(&index);
    // Covers the two reads above, whose results are dropped.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // The kind came from the drawing and is checked before the cast in edgeRefOf.
    if (!tydbIsSubentType(type))
        return Tyrn::eInvalidInput;
    edgeRef = edgeRefOf(path, leafId, type, index);
    return Tyrn::eOk;
}

void dwgOutEdgeRef(TyDbDwgFiler* pFiler, const TyDbEdgeRef& edgeRef)
{
    // The path is filed apart from the leaf; edgeRefOf puts the two together again.
    TyDbObjectIdArray path;
    edgeRef.entity().getPath(path);
    tyassocDwgOutIds(pFiler, TyAssocIdKind::kSoftPointer, path);
    tyassocDwgOutId(pFiler, TyAssocIdKind::kSoftPointer, edgeRef.entity().leafId());
    pFiler->writeInt32(int32_t(edgeRef.edgeSubentId().type()));
    pFiler->writeInt64(edgeRef.edgeSubentId().index());
}

Tyrn::ErrorStatus dxfInEdgeRef(TyDbDxfFiler* pFiler, TyDbEdgeRef& edgeRef)
{
    TyDbObjectIdArray path;
    TyDbObjectId leafId;
    int32_t type = 0;
    int64_t index = 0;
    if (const Tyrn::ErrorStatus es = tyassocDxfInIds(pFiler, kPathGroup, path); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInId(pFiler, kLeafGroup, leafId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, kSubentTypeGroup, type); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt64(pFiler, kSubentIndexGroup, index); es != Tyrn::eOk)
        return es;
    if (!tydbIsSubentType(type))
        return Tyrn::eInvalidInput;
    edgeRef = edgeRefOf(path, leafId, type, index);
    return Tyrn::eOk;
}

void dxfOutEdgeRef(TyDbDxfFiler* pFiler, const TyDbEdgeRef& edgeRef)
{
    TyDbObjectIdArray path;
    edgeRef.entity().getPath(path);
    tyassocDxfOutIds(pFiler, kPathGroup, path);
    pFiler->writeObjectId(kLeafGroup, edgeRef.entity().leafId());
    pFiler->writeInt32(kSubentTypeGroup, int32_t(edgeRef.edgeSubentId().type()));
    pFiler->writeInt64(kSubentIndexGroup, edgeRef.edgeSubentId().index());
}

}

TyDbAssocEdgeActionParam::TyDbAssocEdgeActionParam() = default;

TyDbAssocEdgeActionParam::~TyDbAssocEdgeActionParam() = default;

Tyrn::ErrorStatus TyDbAssocEdgeActionParam::setEdgeRef(const TyDbEdgeRef& edgeRef)
{
    // An empty reference is let through, because it means clearing the parameter.
    if (!edgeRef.isEmpty() && !isFileableSubent(edgeRef.edgeSubentId()))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mEdgeRefs.removeAll();
    if (!edgeRef.isEmpty())
        mEdgeRefs.append(edgeRef);
    return Tyrn::eOk;
}

// Replaces what the caller's array held with the edges, or with nothing if none is set.
Tyrn::ErrorStatus TyDbAssocEdgeActionParam::getEdgeRef(TyArray<TyDbEdgeRef>& edgeRefs) const
{
    assertReadEnabled();
    edgeRefs = mEdgeRefs;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocEdgeActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDwgOutVersion(pFiler);
    // The count goes first, since the reader has nothing else to tell it where the edges stop.
    pFiler->writeInt32(int32_t(mEdgeRefs.length()));
    for (const TyDbEdgeRef& edgeRef : mEdgeRefs)
        dwgOutEdgeRef(pFiler, edgeRef);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocEdgeActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    // With 100 bytes left, at most 100 / 17 = 5 edges pass the test below, and a count of 6 is
    // refused.
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&count); es != Tyrn::eOk)
        return es;
    // The count comes from the drawing: each edge fills some bytes, so a count the filer cannot
    // hold is refused before anything is sized to it.
    if (count < 0 || size_t(count) > pFiler->bytesLeft() / kMinFiledEdgeBytes)
        return Tyrn::eInvalidInput;
    TyArray<TyDbEdgeRef> edgeRefs;
    for (int32_t i = 0; i < count; ++i) {
        TyDbEdgeRef edgeRef;
        if (const Tyrn::ErrorStatus es = dwgInEdgeRef(pFiler, edgeRef); es != Tyrn::eOk)
            return es;
        edgeRefs.append(edgeRef);
    }
    // The base part and the edges are replaced together, after the last read that can fail.
    storeParamPart(part);
    // The swap hands over the new array and lets the old one go with the local.
    std::swap(mEdgeRefs, edgeRefs);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocEdgeActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mEdgeRefs.length()));
    for (const TyDbEdgeRef& edgeRef : mEdgeRefs)
        dxfOutEdgeRef(pFiler, edgeRef);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocEdgeActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tydbDxfInInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    // The array grows one edge at a time as each is read, so nothing is sized to this count; a
    // negative one is refused.
    if (count < 0)
        return Tyrn::eInvalidInput;
    TyArray<TyDbEdgeRef> edgeRefs;
    for (int32_t i = 0; i < count; ++i) {
        TyDbEdgeRef edgeRef;
        if (const Tyrn::ErrorStatus es = dxfInEdgeRef(pFiler, edgeRef); es != Tyrn::eOk)
            return es;
        edgeRefs.append(edgeRef);
    }
    storeParamPart(part);
    std::swap(mEdgeRefs, edgeRefs);
    return Tyrn::eOk;
}
