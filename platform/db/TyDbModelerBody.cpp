/*
 * Keeps a body's box and revision GUID together and files both in binary and text form. A modeler
 * entity forwards its extents and filing here and calls geometryChanged after changing the box,
 * while users of the revision-GUID extension reach the same state through TyDbModelerBody::of.
 * Each reader takes its values in the order its writer puts them, so the two must change together.
 * tydbInitModelerBodies attaches the extension, which has to happen before it can be found on the
 * three classes.
 */
#include "TyDbModelerBody.h"

#include "TyDbCurveFiling.h"
#include "db/TyDb3dSolid.h"
#include "db/TyDbRegion.h"
#include "db/TyDbSurface.h"
#include "rx/TyRxClass.h"

namespace {
// dxfOut and dxfIn share these codes: changing one makes text already written unreadable.
constexpr int kHasBoxGroup = 290;
constexpr int kMinGroup = 10;
constexpr int kMaxGroup = 11;

// The revision GUID of the host's bodies, kept in the body itself and filed with it.
class TyDbModelerBodyRevisionGuidPE : public TyDbRevisionGuidPE {
public:
    bool isEnabled(const TyDbObject* pObject) const override
    {
        pObject->assertReadEnabled();
        return TyDbModelerBody::of(pObject)->mRevision.isEnabled();
    }
    GUID getGuid(const TyDbObject* pObject) const override
    {
        pObject->assertReadEnabled();
        return TyDbModelerBody::of(pObject)->mRevision.guid();
    }
    Tyrn::ErrorStatus enable(TyDbObject* pObject, bool enabling) override
    {
        TyDbModelerBody* pBody = TyDbModelerBody::of(pObject);
        if (!pBody)
            return Tyrn::eNotThatKindOfClass;
        // Asserted only after the class check, so an object of another class is refused without
        // being marked as written.
        pObject->assertWriteEnabled();
        pBody->mRevision.setEnabled(enabling);
        // Only a null GUID is replaced: enabling a body that already holds one keeps it, so this
        // alone does not signal a change.
        if (enabling && tydbIsNullGuid(pBody->mRevision.guid()))
            return generateDifferent(pObject);
        return Tyrn::eOk;
    }
    // Replaces the GUID whether or not tracking is enabled, unlike geometryChanged.
    Tyrn::ErrorStatus generateDifferent(TyDbObject* pObject) override
    {
        TyDbModelerBody* pBody = TyDbModelerBody::of(pObject);
        if (!pBody)
            return Tyrn::eNotThatKindOfClass;
        pObject->assertWriteEnabled();
        GUID guid;
        tydbNewGuid(guid);
        pBody->mRevision.setGuid(guid);
        return Tyrn::eOk;
    }
};
}

TyDbModelerBody* TyDbModelerBody::of(const TyDbObject* pObject)
{
    // The cast also yields null for a null pObject.
    const auto* pEntity = dynamic_cast<const TyDbModelerEntity*>(pObject);
    return pEntity ? pEntity->mpBody : nullptr;
}

// Leaves write access to the caller: the entity asserts it before touching the box.
void TyDbModelerBody::geometryChanged()
{
    if (!mRevision.isEnabled())
        return;
    GUID guid;
    tydbNewGuid(guid);
    mRevision.setGuid(guid);
}

// An empty box gives eInvalidExtents and leaves the caller's extents as they were.
Tyrn::ErrorStatus TyDbModelerBody::extents(TyDbExtents& extents) const
{
    if (mBox.isEmpty())
        return Tyrn::eInvalidExtents;
    extents = mBox;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbModelerBody::dwgOut(TyDbDwgFiler* pFiler) const
{
    tydbDwgOutClassVersion(pFiler);
    // The flag tells the reader whether corners follow: a box from (0,0,0) to (2,3,4) files true
    // and two points, an empty one files false and goes straight on to the revision record.
    pFiler->writeBool(!mBox.isEmpty());
    if (!mBox.isEmpty()) {
        pFiler->writePoint3d(mBox.minPoint());
        pFiler->writePoint3d(mBox.maxPoint());
    }
    return mRevision.dwgOutFields(pFiler);
}

// Fills `read` step by step, so after a failure it may already hold the box; the entity passes a
// temporary and drops it.
Tyrn::ErrorStatus TyDbModelerBody::dwgIn(TyDbDwgFiler* pFiler, TyDbModelerBody& read)
{
    if (const Tyrn::ErrorStatus es = tydbDwgInClassVersion(pFiler); es != Tyrn::eOk)
        return es;
    bool hasBox = false;
    pFiler->readBool(&hasBox);
    if (hasBox) {
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
        pFiler->readPoint3d(&minPoint);
        pFiler->readPoint3d(&maxPoint);
        // Keeps corners from a failed read out of the box.
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
        if (const Tyrn::ErrorStatus es = read.mBox.set(minPoint, maxPoint); es != Tyrn::eOk)
            return es;
    }
    // For a body without a box this is the first check that the flag itself was read.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    return read.mRevision.dwgInFields(pFiler);
}

Tyrn::ErrorStatus TyDbModelerBody::dxfOut(TyDbDxfFiler* pFiler, const char16_t* subclassName) const
{
    tydbDxfOutClassVersion(pFiler, subclassName);
    pFiler->writeBool(kHasBoxGroup, !mBox.isEmpty());
    if (!mBox.isEmpty()) {
        pFiler->writePoint3d(kMinGroup, mBox.minPoint());
        pFiler->writePoint3d(kMaxGroup, mBox.maxPoint());
    }
    return mRevision.dxfOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbModelerBody::dxfIn(TyDbDxfFiler* pFiler, const char16_t* subclassName, TyDbModelerBody& read)
{
    if (const Tyrn::ErrorStatus es = tydbDxfInClassVersion(pFiler, subclassName); es != Tyrn::eOk)
        return es;
    bool hasBox = false;
    // The text helpers return their own status, so no separate look at filerStatus is needed as in
    // dwgIn.
    if (const Tyrn::ErrorStatus es = tydbDxfInBool(pFiler, kHasBoxGroup, hasBox); es != Tyrn::eOk)
        return es;
    if (hasBox) {
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
        if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kMinGroup, minPoint); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tydbDxfInPoint(pFiler, kMaxGroup, maxPoint); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = read.mBox.set(minPoint, maxPoint); es != Tyrn::eOk)
            return es;
    }
    return read.mRevision.dxfInFields(pFiler);
}

void tydbInitModelerBodies()
{
    // One instance serves all three classes because it holds no state: each call finds the body
    // through the object passed in. It is static because the classes keep its address after this
    // function returns.
    static TyDbModelerBodyRevisionGuidPE theExtension;
    TyDbRevisionGuidPE::rxInit();
    // A class that already has the extension is skipped, so a repeated call adds nothing.
    for (TyRxClass* pClass : {TyDb3dSolid::desc(), TyDbSurface::desc(), TyDbRegion::desc()})
        if (!pClass->getX(TyDbRevisionGuidPE::desc()))
            pClass->addX(TyDbRevisionGuidPE::desc(), &theExtension);
}
