/*
 * Ties an action parameter to one database object through a dependency object, whose id is the
 * parameter's own data. setObject makes the dependency, hands it to the parent action and attaches
 * it to the target; objectId and getDependencies later open that dependency to answer from it. The
 * parameter must therefore be in a database and have a parent action before an object can be set.
 * Filing in gathers a FiledPart through the class chain and stores it only when the whole record
 * has been read.
 */
#include "assoc/TyDbAssocObjectActionParam.h"

#include "TyDbAssocFiling.h"
#include "assoc/TyDbAssocAction.h"
#include "assoc/TyDbAssocDependency.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectPointer.h"
#include "rx/TyRxClass.h"

#include <memory>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocObjectActionParam, TyDbAssocActionParam, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"TYASSOCOBJECTACTIONPARAM", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocObjectActionParam";
constexpr int kDependencyGroup = 330;

Tyrn::ErrorStatus postDependency(TyDbDatabase* pDatabase, bool isRead, bool isWrite, TyDbObjectId& dependencyId)
{
    // The pointer owns the dependency until the database has accepted it, so a failed
    // addTyDbObject frees it. After that the database owns it, hence release and then close, which
    // lets setObject open it again by id.
    auto pDependency = std::make_unique<TyDbAssocDependency>();
    pDependency->setIsReadDependency(isRead);
    pDependency->setIsWriteDependency(isWrite);
    if (const Tyrn::ErrorStatus es = pDatabase->addTyDbObject(dependencyId, pDependency.get()); es != Tyrn::eOk)
        return es;
    return pDependency.release()->close();
}

}

TyDbAssocObjectActionParam::TyDbAssocObjectActionParam() = default;

TyDbAssocObjectActionParam::~TyDbAssocObjectActionParam() = default;

Tyrn::ErrorStatus TyDbAssocObjectActionParam::setObject(TyDbObjectId objectId, bool isReadDependency,
                                                        bool isWriteDependency)
{
    // These checks come before anything is created, so a refused call leaves no new dependency in
    // the database.
    if (!database())
        return Tyrn::eNotInDatabase;
    if (objectId.isNull())
        return Tyrn::eNullObjectId;
    const TyDbObjectId actionId = parentAction();
    if (actionId.isNull())
        return Tyrn::eNotApplicable;
    // The action stays open for write through the rest of the call, since dependencies are both
    // added to it and removed from it below.
    TyDbObjectPointer<TyDbAssocAction> pAction(actionId, TyDb::kForWrite);
    if (pAction.openStatus() != Tyrn::eOk)
        return pAction.openStatus();
    TyDbObjectId dependencyId;
    if (const Tyrn::ErrorStatus es = postDependency(database(), isReadDependency, isWriteDependency, dependencyId);
        es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = pAction->addDependency(dependencyId); es != Tyrn::eOk)
        return es;
    TyDbObjectPointer<TyDbAssocDependency> pDependency(dependencyId, TyDb::kForWrite);
    // The former dependency is given up only after the new one is attached. When attaching fails,
    // mDependencyId still names the former one and the parameter keeps its object.
    if (const Tyrn::ErrorStatus es = pDependency->attachToObject(objectId); es != Tyrn::eOk) {
        pAction->removeDependency(dependencyId, true);
        return es;
    }
    // There is nothing to drop the first time an object is set. Later calls have the action remove
    // the former dependency and erase it, so the parameter refers to one at a time.
    if (!mDependencyId.isNull())
        pAction->removeDependency(mDependencyId, true);
    assertWriteEnabled();
    mDependencyId = dependencyId;
    return Tyrn::eOk;
}

TyDbObjectId TyDbAssocObjectActionParam::objectId() const
{
    assertReadEnabled();
    // The answer is the object depended on, not the id of this parameter. It is null when no
    // dependency is set or when it cannot be opened for read.
    TyDbObjectPointer<TyDbAssocDependency> pDependency(mDependencyId, TyDb::kForRead);
    return pDependency.openStatus() == Tyrn::eOk ? pDependency->dependentOnObject() : TyDbObjectId::kNull;
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::setObject(const TyDbCompoundObjectId& compoundId, bool isReadDependency,
                                                        bool isWriteDependency, int)
{
    // Only the leaf of the compound id is used; the path leading to it is not kept, and the last
    // argument has no effect.
    return setObject(compoundId.leafId(), isReadDependency, isWriteDependency);
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::getObject(TyDbCompoundObjectId& compoundId) const
{
    // The compound id is built from the leaf alone, and the call answers eOk even when that id is
    // null.
    compoundId = TyDbCompoundObjectId(objectId());
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::getDependencies(bool readDependenciesWanted,
                                                              bool writeDependenciesWanted,
                                                              TyDbObjectIdArray& dependencyIds) const
{
    assertReadEnabled();
    TyDbObjectPointer<TyDbAssocDependency> pDependency(mDependencyId, TyDb::kForRead);
    // A missing dependency is not an error: the array is left as it was.
    if (pDependency.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    // The id is appended at most once, even when both kinds are wanted and the dependency is both.
    // A read-only dependency adds nothing when just write ones are wanted. Earlier entries of the
    // array are kept.
    if ((readDependenciesWanted && pDependency->isReadDependency())
        || (writeDependenciesWanted && pDependency->isWriteDependency()))
        dependencyIds.append(mDependencyId);
    return Tyrn::eOk;
}

TyDbObjectId TyDbAssocObjectActionParam::dependencyId() const
{
    assertReadEnabled();
    return mDependencyId;
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDwgOutVersion(pFiler);
    return tyassocDwgOutId(pFiler, TyAssocIdKind::kSoftPointer, mDependencyId);
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::dwgInParamPart(TyDbDwgFiler* pFiler, FiledPart& part)
{
    // The base part is read before this class's version and id, matching dwgOutFields. Everything
    // lands in part, so the object is untouched if a step fails.
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDwgInVersion(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDwgInId(pFiler, TyAssocIdKind::kSoftPointer, part.dependencyId);
}

void TyDbAssocObjectActionParam::storeParamPart(FiledPart& part) noexcept
{
    // This step cannot fail, which lets the base data and the dependency id change together once
    // reading is done.
    TyDbAssocActionParam::storeParamPart(part);
    mDependencyId = part.dependencyId;
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // Reached only after the full record has been read; an earlier return leaves the parameter as
    // it was.
    storeParamPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    tyassocDxfOutVersion(pFiler, kSubclass);
    return pFiler->writeObjectId(kDependencyGroup, mDependencyId);
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::dxfInParamPart(TyDbDxfFiler* pFiler, FiledPart& part)
{
    // The same two steps as for DWG: base part, then the subclass version and the id in group 330,
    // in the order dxfOutFields writes them.
    if (const Tyrn::ErrorStatus es = TyDbAssocActionParam::dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyassocDxfInVersion(pFiler, kSubclass); es != Tyrn::eOk)
        return es;
    return tydbDxfInId(pFiler, kDependencyGroup, part.dependencyId);
}

Tyrn::ErrorStatus TyDbAssocObjectActionParam::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    return Tyrn::eOk;
}
