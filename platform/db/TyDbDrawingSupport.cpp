/*
 * Does the steps that drawing saves and drawing reads have in common. On a save,
 * tydbPrepareObjectsForSave lets the objects change first; the caller then lists the rows with
 * tydbStubsInHandleOrder and gathers their classes with tydbClassTableOf. On a read, each object
 * is made from its filed class and put into the row of its handle, and tydbReadPlacedObjects fills
 * in the fields once the caller has placed them all. What the steps share is the handle table in
 * TyDbDatabase::Imp, whose rows own the objects.
 */
#include "TyDbDrawingSupport.h"

#include "TyDbObjectImp.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCompositionManager.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbProxyObject.h"
#include "db/TyDbRegAppTable.h"
#include "rx/TyRxClass.h"

#include <algorithm>

std::vector<TyDbStub*> tydbStubsInHandleOrder(const TyDbDatabase::Imp& imp)
{
    std::vector<TyDbStub*> stubs;
    for (const TyDbStub& stub : imp.mStubs) {
        // A row can exist without an object, and an erased object keeps its row; both are left
        // out, so callers may use mpObject without a null test.
        if (stub.mpObject && !stub.mErased)
            stubs.push_back(const_cast<TyDbStub*>(&stub));
    }
    std::sort(stubs.begin(), stubs.end(), [](const TyDbStub* a, const TyDbStub* b) { return a->mHandle < b->mHandle; });
    return stubs;
}

namespace {

TyDbObjectIdArray idsOf(const std::vector<TyDbStub*>& stubs)
{
    TyDbObjectIdArray ids;
    for (TyDbStub* pStub : stubs)
        ids.append(TyDbObjectId(pStub));
    return ids;
}

Tyrn::ErrorStatus decomposeObject(TyDbObject* pObject, int version)
{
    TyDbObject* pReplaceObject = nullptr;
    TyDbObjectId replaceId;
    bool exchangeXData = false;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    {
        // The scope covers just the decompose call and ends before a replacement object is
        // deleted.
        const TyDbFilingScope filing(pObject);
        es = pObject->decomposeForSave(TyDb::TyDbDwgVersion(version), pReplaceObject, replaceId, exchangeXData);
    }
    // A replacement without an id belongs to no database, so it is deleted here, also when
    // decomposing failed. One with an id has a row that owns it.
    if (pReplaceObject && pReplaceObject->objectId().isNull())
        delete pReplaceObject;
    if (es != Tyrn::eOk)
        return es;
    // An object that asks to be replaced, by pointer or by id, cannot be saved this way:
    // eNotApplicable stops the whole save. The pointer may be deleted by now and is only tested
    // for null.
    return pReplaceObject || !replaceId.isNull() ? Tyrn::eNotApplicable : Tyrn::eOk;
}

}

Tyrn::ErrorStatus tydbPrepareObjectsForSave(TyDbDatabase* pDatabase, int version, bool textForm)
{
    // The ids are taken before composing, so objects that reactors add are neither composed nor
    // decomposed in this run.
    const TyDbObjectIdArray ids = idsOf(tydbStubsInHandleOrder(*pDatabase->imp()));
    if (const TyDbCompositionManager* pManager = tydbCompositionManager()) {
        TyDbCompositionData data(pDatabase, TyDb::TyDbDwgVersion(version), textForm);
        if (const Tyrn::ErrorStatus es = pManager->compose(data, ids); es != Tyrn::eOk)
            return es;
    }
    if (version >= TyDb::kDHL_CURRENT)
        return Tyrn::eOk;
    for (const TyDbObjectId& id : ids)
        if (const Tyrn::ErrorStatus es = decomposeObject(id.stub()->mpObject, version); es != Tyrn::eOk)
            return es;
    return Tyrn::eOk;
}

TyDbFiledClass tydbFiledClassOf(const TyDbObject* pObject)
{
    // A proxy is filed under the class it stands for, so the drawing keeps the original names when
    // saved again.
    if (const TyDbProxyObject* pProxy = TyDbProxyObject::cast(pObject))
        return {pProxy->originalClassName(), pProxy->originalDxfName(), pProxy->applicationName()};
    const TyRxClass* pClass = pObject->isA();
    const TyString name(pClass->name());
    const TyString dxfName(pClass->dxfName());
    // A class without a DXF name is filed under its class name, so the name written before an
    // object is not left empty for want of a DXF name.
    return {name, dxfName.isEmpty() ? name : dxfName, TyString(pClass->appName())};
}

std::vector<TyDbFiledClass> tydbClassTableOf(const std::vector<TyDbStub*>& stubs)
{
    std::vector<TyDbFiledClass> classes;
    for (const TyDbStub* pStub : stubs) {
        TyDbFiledClass filed = tydbFiledClassOf(pStub->mpObject);
        // Classes count as the same by mName alone. Objects of classes A, B, A give the table A,
        // B, with the other names taken from the first A.
        const bool known = std::any_of(classes.begin(), classes.end(),
                                       [&filed](const TyDbFiledClass& c) { return c.mName == filed.mName; });
        if (!known)
            classes.push_back(std::move(filed));
    }
    return classes;
}

std::unique_ptr<TyDbObject> tydbNewFiledObject(const TyDbFiledClass& filedClass, bool keptAsGroups)
{
    const TyRxClass* pClass = keptAsGroups ? nullptr : tyrxFindTyRxClass(filedClass.mName.constPtr());
    // The proxy class itself is turned away here, since a proxy must be told its original class,
    // which happens below.
    if (pClass && pClass->isDerivedFrom(TyDbObject::desc()) && pClass != TyDbProxyObject::desc()) {
        std::unique_ptr<TyRxObject> pMade(pClass->create());
        // pMade keeps ownership until the cast has succeeded; if it fails, the object is destroyed
        // and a proxy is made instead.
        if (TyDbObject* pObject = TyDbObject::cast(pMade.get())) {
            pMade.release();
            return std::unique_ptr<TyDbObject>(pObject);
        }
    }
    auto pProxy = std::make_unique<TyDbProxyObject>();
    pProxy->setOriginalClass(filedClass.mName, filedClass.mDxfName, filedClass.mAppName);
    return pProxy;
}

Tyrn::ErrorStatus tydbPlaceFiledObject(TyDbDatabase* pDatabase, TyDbHandle handle, std::unique_ptr<TyDbObject>& pObject,
                                       bool erased)
{
    TyDbObjectId id;
    if (const Tyrn::ErrorStatus es = pDatabase->getTyDbObjectId(id, true, handle); es != Tyrn::eOk)
        return es;
    TyDbStub* pStub = id.stub();
    // A row may already be there without an object, which is fine; only a row that holds one is
    // refused. The caller's pointer is released after this test.
    if (pStub->mpObject)
        return Tyrn::eHandleInUse;
    pStub->mpObject = pObject.release();
    pStub->mErased = erased;
    pStub->mpObject->imp()->mpStub = pStub;
    // A new block reference makes an index of references built earlier out of date.
    if (TyDbBlockReference::cast(pStub->mpObject))
        pDatabase->imp()->forgetReferenceIndex();
    return Tyrn::eOk;
}

namespace {

bool holds(TyDbObjectId id, const TyRxClass* pClass)
{
    // The id is tested first, because only a valid id can be asked for its class.
    return id.isValid() && id.objectClass()->isDerivedFrom(pClass);
}

}

Tyrn::ErrorStatus tydbCheckFixedObjects(const TyDbDatabase::Imp& imp)
{
    const bool whole = holds(imp.mNamedObjectsDictionary, TyDbDictionary::desc())
        && holds(imp.mBlockTable, TyDbBlockTable::desc()) && holds(imp.mLayerTable, TyDbLayerTable::desc())
        && holds(imp.mLinetypeTable, TyDbLinetypeTable::desc()) && holds(imp.mRegAppTable, TyDbRegAppTable::desc())
        && holds(imp.mClayer, TyDbLayerTableRecord::desc());
    return whole ? Tyrn::eOk : Tyrn::eBadDwgHeader;
}

const TyDbFiledClass* tydbFindByDxfName(const std::vector<TyDbFiledClass>& classes, const TyString& dxfName)
{
    for (const TyDbFiledClass& filed : classes) {
        if (filed.mDxfName == dxfName)
            return &filed;
    }
    return nullptr;
}

Tyrn::ErrorStatus tydbReadPlacedObjects(TyDbDatabase::Imp& imp, const std::vector<const TyDbStub*>& placed)
{
    for (const TyDbStub* pStub : placed) {
        if (const Tyrn::ErrorStatus es = imp.readPending(pStub); es != Tyrn::eOk)
            return es;
    }
    // Pending reads are finished before the fixed objects are checked, and the fixed ids are
    // looked up only in a drawing that passed the check.
    if (const Tyrn::ErrorStatus es = imp.finishPendingReads(); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tydbCheckFixedObjects(imp); es != Tyrn::eOk)
        return es;
    imp.findFixedIds();
    return Tyrn::eOk;
}
