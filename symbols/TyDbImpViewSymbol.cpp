/*
 * Holds the data behind a view symbol entity (style, scale, owning view, sketch tag) and the
 * behaviour built on it, with access and database state going through the owner entity. Style
 * changes arrive through a persistent reactor on the style, which must be attached once the symbol
 * has an object id and detached on erase. Grips are built with app data that names a kind and an
 * index; a grip move turns these into keys, or into a vertex, flip or label action, according to
 * the current mode. Edits end in reportChange, which finds the sketch's definition entity through
 * the owning view and tells the evaluation callback. Many of the editing hooks do nothing here and
 * just report a result.
 */
#include "TyDbImpViewSymbol.h"

#include "TyDbSymbolAssocEvaluationCallback.h"
#include "TyDbViewSymbolGripMode.h"
#include "TyHvSymbolInteraction.h"
#include "assoc/TyDbAssocDependencyNotificationDisabler.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbImpViewBorder.h"
#include "border/TyDbViewBorder.h"
#include "border/TyDbViewProp.h"
#include "db/TyDbAuditInfo.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCommandLine.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeMatrix3d.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "module/TyHvResourceLibrary.h"
#include "rx/TyRxClass.h"
#include "symbols/TyDbViewSymbol.h"
#include "symbols/TyGripViewSymbolAppData.h"
#include "symbols/TyRxSketchClasses.h"
#include "symbols/TyRxSketchManager.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Written ahead of the shared fields in both DWG and DXF. The readers turn any other number into
// eMakeMeProxy, so raising it makes records written with 0 unreadable unless the readers are
// taught both.
constexpr uint16_t kSharedVersion = 0;
constexpr const char16_t* kSubclassName = u"TyDbViewSymbol";
constexpr int kVersionGroup = 70;
constexpr int kStyleGroup = 340;
constexpr int kScaleGroup = 40;
constexpr int kOwningViewGroup = 330;
// Same group code as the version, so only the position in the record tells the two apart; the
// order of writing and reading must stay fixed.
constexpr int kSketchTagGroup = 70;
constexpr uint32_t kIdentifierLabel = 604;

// The grip modes that a single grip's move goes by (the rest stretch).
constexpr int kInsertVertexMode = 102;
constexpr int kRemoveVertexMode = 103;
constexpr int kInsertVertexAfterMode = 105;
constexpr int kFlipDirectionMode = 106;
constexpr int kMovePointOnlyMode = 108;
constexpr int kResetLabelMode = 109;
constexpr int kInsertShiftingMode = 110;
constexpr int kInsertShiftingAfterMode = 111;

// Every grip's flags: the host's default with 0x1000, and 0x4 once its data is set.
constexpr unsigned kGripBaseFlags = TyDbGripData::kDefaultFlags | 0x1000;
constexpr unsigned kGripHasDataFlag = 0x4;

// Leaves value untouched when the group can't be read, so the caller's initial value survives a
// failure.
Tyrn::ErrorStatus readDxfInt16(TyDbDxfFiler* pFiler, int groupCode, int16_t& value)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rint;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus readDxfDouble(TyDbDxfFiler* pFiler, int groupCode, double& value)
{
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

// The identity for a border in a database; for a copy being dragged, every transform applied to
// it since it was made.
TyGeMatrix3d borderTransientXform(const TyDbViewBorder* pBorder)
{
    return pBorder->database() ? TyGeMatrix3d::kIdentity : TyDbImpViewBorder::of(pBorder)->accumulatedTransform();
}

// The curves a caller hands over stay open until the objects form has taken them.
struct OpenedCurves {
    // Owns the openings, while mObjects only borrows the raw pointers. Both must live until the
    // geometry has been taken, since destroying mPointers closes the curves that mObjects refers
    // to.
    std::vector<std::unique_ptr<TyDbObjectPointer<TyDbCurve>>> mPointers;
    TyArray<TyDbObject*> mObjects;
};

Tyrn::ErrorStatus openCurve(const TyDbObjectId& id, OpenedCurves& opened)
{
    // The class is checked through the id, so an object of the wrong type is turned away without
    // being opened.
    if (id.isNull() || !id.objectClass() || !id.objectClass()->isDerivedFrom(TyDbCurve::desc()))
        return Tyrn::eInvalidInput;
    auto pPointer = std::make_unique<TyDbObjectPointer<TyDbCurve>>(id, TyDb::kForRead);
    if (pPointer->openStatus() != Tyrn::eOk)
        return Tyrn::eInvalidInput;
    opened.mObjects.append(pPointer->object());
    opened.mPointers.push_back(std::move(pPointer));
    return Tyrn::eOk;
}

}

TyDbImpViewSymbol::TyDbImpViewSymbol(TyDbViewSymbol* pOwner) : mpOwner(pOwner), mGripData(0, 8) {}

TyDbImpViewSymbol::~TyDbImpViewSymbol()
{
    // App data made for grips belongs to this object, not to the grips handed to the host, so
    // whatever is left must be freed here.
    deleteGripData();
}

uint16_t TyDbImpViewSymbol::sketchTag() const
{
    mpOwner->assertReadEnabled();
    return mFields.mSketchTag;
}

void TyDbImpViewSymbol::setSketchTag(uint16_t tag)
{
    mpOwner->assertWriteEnabled();
    mFields.mSketchTag = tag;
}

TyDbObjectId TyDbImpViewSymbol::symbolStyleId() const
{
    mpOwner->assertReadEnabled();
    return mFields.mSymbolStyle;
}

// Without an object id there is nothing to register as a reactor, so the id is merely stored and
// subClose attaches the reactor later. With one, the new style must open for write first; if it
// doesn't, the symbol keeps its old style and reactor.
void TyDbImpViewSymbol::setSymbolStyleId(const TyDbObjectId& styleId)
{
    mpOwner->assertWriteEnabled();
    if (!mpOwner->objectId().isNull()) {
        TyDbObjectPointer<TyDbDezirOzoViewStyle> pNewStyle(styleId, TyDb::kForWrite);
        if (pNewStyle.openStatus() != Tyrn::eOk)
            return;
        // Setting the same style again must not touch the reactors, but the refresh from the style
        // below still runs.
        if (styleId != mFields.mSymbolStyle) {
            TyDbObjectPointer<TyDbDezirOzoViewStyle> pOldStyle(mFields.mSymbolStyle, TyDb::kForWrite);
            // An old style that can't be opened doesn't stop the change; only the removal of its
            // reactor is skipped.
            if (pOldStyle.openStatus() == Tyrn::eOk)
                pOldStyle->removePersistentReactor(mpOwner->objectId());
            pNewStyle->addPersistentReactor(mpOwner->objectId());
            mStyleReactorAttached = true;
        }
    }
    // The field must change before updateFromStyle, so that the refresh sees the new style.
    mFields.mSymbolStyle = styleId;
    updateFromStyle();
}

double TyDbImpViewSymbol::scale() const
{
    mpOwner->assertReadEnabled();
    return mFields.mScale;
}

void TyDbImpViewSymbol::setScale(double scale)
{
    mpOwner->assertWriteEnabled();
    mFields.mScale = scale;
}

TyDbObjectId TyDbImpViewSymbol::owningViewRep() const
{
    mpOwner->assertReadEnabled();
    return mFields.mOwningView;
}

void TyDbImpViewSymbol::setOwningViewRep(const TyDbObjectId& viewId)
{
    mpOwner->assertWriteEnabled();
    mFields.mOwningView = viewId;
}

// Opens every curve before any geometry is set. One bad id makes the whole call fail with the
// symbol unchanged, and the curves opened so far are closed when opened goes out of scope.
Tyrn::ErrorStatus TyDbImpViewSymbol::setSymbolGeometry(const TyDbObjectIdArray& curveIds)
{
    OpenedCurves opened;
    for (const TyDbObjectId& id : curveIds) {
        if (const Tyrn::ErrorStatus es = openCurve(id, opened); es != Tyrn::eOk)
            return es;
    }
    return setSymbolGeometry(opened.mObjects);
}

// Adding or removing a reactor modifies the style, hence the write opening. A style that can't be
// opened is passed over silently, so erasing the symbol doesn't fail because of it.
void TyDbImpViewSymbol::attachToStyle(bool attach) const
{
    TyDbObjectPointer<TyDbObject> pStyle(mFields.mSymbolStyle, TyDb::kForWrite);
    if (pStyle.openStatus() != Tyrn::eOk)
        return;
    if (attach)
        pStyle->addPersistentReactor(mpOwner->objectId());
    else
        pStyle->removePersistentReactor(mpOwner->objectId());
}

Tyrn::ErrorStatus TyDbImpViewSymbol::subErase(bool erasing)
{
    if (mFields.mSymbolStyle.isNull() || mpOwner->isNotifyEnabled())
        return Tyrn::eOk;
    // Erasing detaches the symbol from its style, and undoing the erase attaches it again.
    attachToStyle(!erasing);
    return Tyrn::eOk;
}

// Attaches the style reactor when a new symbol is closed, for a style that was set before the
// symbol had an object id. The flag keeps a symbol already attached by setSymbolStyleId from being
// attached again.
Tyrn::ErrorStatus TyDbImpViewSymbol::subClose()
{
    if (mFields.mSymbolStyle.isNull() || mStyleReactorAttached || mpOwner->objectId().isNull()
        || !mpOwner->isNewObject() || mpOwner->isErased() || mpOwner->isNotifyEnabled())
        return Tyrn::eOk;
    // Declared before pStyle, so it is destroyed after it and stays in force while the style is
    // opened, changed and closed.
    TyDbAssocDependencyNotificationDisabler quiet;
    TyDbObjectPointer<TyDbObject> pStyle(mFields.mSymbolStyle, TyDb::kForWrite);
    if (pStyle.openStatus() != Tyrn::eOk)
        return Tyrn::eOk;
    pStyle->addPersistentReactor(mpOwner->objectId());
    mStyleReactorAttached = true;
    return Tyrn::eOk;
}

// The order here is the record format: version, style, scale, owning view, tag. dwgInSharedFields
// reads in the same order and must change together with it. The hard pointer keeps the style from
// being purged; the soft pointer to the view gives no such protection.
Tyrn::ErrorStatus TyDbImpViewSymbol::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt16(kSharedVersion);
    pFiler->writeHardPointerId(mFields.mSymbolStyle);
    pFiler->writeDouble(mFields.mScale);
    pFiler->writeSoftPointerId(mFields.mOwningView);
    pFiler->writeUInt16(mFields.mSketchTag);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dwgOutSharedFieldsAndVersion(TyDbDwgFiler* pFiler, uint16_t version) const
{
    // The qualified name calls this class's own writer even where a subclass overrides it; an
    // unqualified call from such an override could come back to itself.
    if (const Tyrn::ErrorStatus es = TyDbImpViewSymbol::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt16(version);
    return pFiler->filerStatus();
}

// Reads into the caller's fields and not into mFields, so a record that fails halfway leaves the
// symbol as it was. Callers pass the result to storeSharedFields once their whole read has
// succeeded.
Tyrn::ErrorStatus TyDbImpViewSymbol::dwgInSharedFields(TyDbDwgFiler* pFiler, TyHvViewSymbolFields& fields) const
{
    uint16_t version = 0;
    pFiler->readUInt16(&version);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // An unknown version means the layout of what follows is unknown, so reading stops before any
    // field is taken.
    if (version != kSharedVersion)
        return Tyrn::eMakeMeProxy;
    TyDbHardPointerId styleId;
    TyDbSoftPointerId owningViewId;
    pFiler->readHardPointerId(&styleId);
    pFiler->readDouble(&fields.mScale);
    pFiler->readSoftPointerId(&owningViewId);
    pFiler->readUInt16(&fields.mSketchTag);
    fields.mSymbolStyle = styleId;
    fields.mOwningView = owningViewId;
    return pFiler->filerStatus();
}

void TyDbImpViewSymbol::storeSharedFields(const TyHvViewSymbolFields& fields)
{
    mFields = fields;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyHvViewSymbolFields fields;
    if (const Tyrn::ErrorStatus es = dwgInSharedFields(pFiler, fields); es != Tyrn::eOk)
        return es;
    storeSharedFields(fields);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeSubclassData(kSubclassName);
    pFiler->writeInt16(kVersionGroup, int16_t(kSharedVersion));
    pFiler->writeObjectId(kStyleGroup, mFields.mSymbolStyle);
    pFiler->writeDouble(kScaleGroup, mFields.mScale);
    pFiler->writeObjectId(kOwningViewGroup, mFields.mOwningView);
    // DXF group 70 holds a signed 16-bit number, so tags above 32767 go out negative: 40000 is
    // written as -25536, and the cast in dxfInSharedFields turns it back into 40000.
    pFiler->writeInt16(kSketchTagGroup, int16_t(mFields.mSketchTag));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dxfOutSharedFieldsAndVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName,
                                                                  uint16_t version) const
{
    if (const Tyrn::ErrorStatus es = TyDbImpViewSymbol::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Opens a second subclass section, so the version that follows under group 70 can't be taken
    // for the shared one.
    pFiler->writeSubclassData(subclassName);
    pFiler->writeInt16(kVersionGroup, int16_t(version));
    return pFiler->filerStatus();
}

// Each read names the group it expects next, so the groups must come in the order in which
// dxfOutFields writes them. As with DWG, the caller's fields may be partly filled on failure, but
// mFields is not touched.
Tyrn::ErrorStatus TyDbImpViewSymbol::dxfInSharedFields(TyDbDxfFiler* pFiler, TyHvViewSymbolFields& fields) const
{
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kSubclassName); es != Tyrn::eOk)
        return es;
    int16_t version = 0;
    if (const Tyrn::ErrorStatus es = readDxfInt16(pFiler, kVersionGroup, version); es != Tyrn::eOk)
        return es;
    if (version != int16_t(kSharedVersion))
        return Tyrn::eMakeMeProxy;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kStyleGroup, fields.mSymbolStyle); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = readDxfDouble(pFiler, kScaleGroup, fields.mScale); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kOwningViewGroup, fields.mOwningView);
        es != Tyrn::eOk)
        return es;
    int16_t tag = 0;
    if (const Tyrn::ErrorStatus es = readDxfInt16(pFiler, kSketchTagGroup, tag); es != Tyrn::eOk)
        return es;
    fields.mSketchTag = uint16_t(tag);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dwgInSharedFieldsAndVersion(TyDbDwgFiler* pFiler, TyHvViewSymbolFields& fields,
                                                                 uint16_t& version) const
{
    if (const Tyrn::ErrorStatus es = dwgInSharedFields(pFiler, fields); es != Tyrn::eOk)
        return es;
    // This second version belongs to the subclass's own data. It is handed back unchecked, and the
    // caller has to decide whether it can read what follows.
    pFiler->readUInt16(&version);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dxfInSharedFieldsAndVersion(TyDbDxfFiler* pFiler, const char16_t* subclassName,
                                                                 TyHvViewSymbolFields& fields, uint16_t& version) const
{
    if (const Tyrn::ErrorStatus es = dxfInSharedFields(pFiler, fields); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, subclassName); es != Tyrn::eOk)
        return es;
    int16_t read = 0;
    if (const Tyrn::ErrorStatus es = readDxfInt16(pFiler, kVersionGroup, read); es != Tyrn::eOk)
        return es;
    version = uint16_t(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyHvViewSymbolFields fields;
    if (const Tyrn::ErrorStatus es = dxfInSharedFields(pFiler, fields); es != Tyrn::eOk)
        return es;
    storeSharedFields(fields);
    return Tyrn::eOk;
}

// A symbol is sound only if its style id is valid, not erased and of the expected style class. All
// of this is tested through the id, without opening the style.
Tyrn::ErrorStatus TyDbImpViewSymbol::audit(TyDbAuditInfo* pAuditInfo)
{
    if (pAuditInfo->fixErrors())
        mpOwner->assertWriteEnabled();
    else
        mpOwner->assertReadEnabled();
    // Pass 1 checks nothing; the style is looked at in the other pass.
    if (pAuditInfo->auditPass() == 1)
        return Tyrn::eOk;
    const TyDbObjectId& style = mFields.mSymbolStyle;
    if (style.isValid() && !style.isErased() && style.objectClass()
        && style.objectClass()->isDerivedFrom(TyDbDezirOzoViewStyle::desc()))
        return Tyrn::eOk;
    pAuditInfo->errorsFound(1);
    if (!pAuditInfo->fixErrors())
        return Tyrn::eAuditErrorsFound;
    // A symbol without a usable style is not given another one: the repair is to erase it, which
    // is why write access is asserted above when errors are to be fixed.
    mpOwner->erase();
    pAuditInfo->errorsFixed(1);
    return Tyrn::eAuditFixedAll;
}

// Reports success without touching the extents, so the caller's box stays as it was.
Tyrn::ErrorStatus TyDbImpViewSymbol::subGetGeomExtents(TyDbExtents&) const
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::subGetOsnapPoints(int, TyGsMarker, const TyGePoint3d&, const TyGePoint3d&,
                                                       const TyGeMatrix3d&, TyGePoint3dArray&, TyArray<int>&) const
{
    return Tyrn::eOk;
}

// The symbol keeps one scale number, which can't describe a transform that scales its axes
// differently or skews them.
bool TyDbImpViewSymbol::acceptsTransform(const TyGeMatrix3d& transform)
{
    return transform.isUniScaledOrtho();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::subTransformBy(const TyGeMatrix3d& transform)
{
    if (!acceptsTransform(transform))
        return Tyrn::eCannotScaleNonUniformly;
    mpOwner->assertWriteEnabled();
    // The scale accumulates over transforms: a symbol at 2.0 transformed by a matrix that scales
    // by 0.5 ends at 1.0. A pure move or rotation multiplies by 1.
    mFields.mScale *= transform.scale();
    if (const Tyrn::ErrorStatus es = mpOwner->xDataTransformBy(transform); es != Tyrn::eOk)
        return es;
    reportChange();
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::transformSymbolBy(const TyGeMatrix3d& transform,
                                                       const std::function<void()>& moveGeometry)
{
    // A blocked symbol reports success although nothing has moved, so eOk doesn't prove that the
    // geometry changed.
    if (tyhvSymbolInteractionIsBlocked(owningViewRep()))
        return Tyrn::eOk;
    // subTransformBy repeats this test, but by then moveGeometry would have run; testing here
    // keeps a refused transform from moving the geometry alone.
    if (!acceptsTransform(transform))
        return Tyrn::eCannotScaleNonUniformly;
    mpOwner->assertWriteEnabled();
    moveGeometry();
    return TyDbImpViewSymbol::subTransformBy(transform);
}

void TyDbImpViewSymbol::takeDefaultStyle(const TyDbObjectId& styleId)
{
    // Fills in a style only where none is set, so a chosen style is never replaced by the default.
    if (!symbolStyleId().isNull() || !styleId.isValid())
        return;
    setSymbolStyleId(styleId);
}

void TyDbImpViewSymbol::deleteGripData()
{
    for (TyGripViewSymbolAppData* pGrip : mGripData)
        delete pGrip;
    // Emptying the array lets this run again, for instance from the destructor after
    // subGripStatus, without deleting the same objects twice.
    mGripData.setLogicalLength(0);
}

void TyDbImpViewSymbol::subGripStatus(TyDb::GripStat status)
{
    if (status == TyDb::kGripsToBeDeleted)
        deleteGripData();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::subGetGripPoints(TyDbGripDataPtrArray&, double, int, const TyGeVector3d&, int)
{
    return Tyrn::eOk;
}

// Builds one grip and its app data. Ownership splits: the grip is released into grips for the
// caller, while the app data stays in mGripData until the host says the grips are to be deleted.
// point is stored in both, and index and kind are what a later move uses to find the keys.
void TyDbImpViewSymbol::appendGrip(TyDbGripDataPtrArray& grips, const TyGePoint3d& point, TyHvSymbolGripKind kind,
                                   uint32_t index, bool flag, const TyGeVector3d& direction)
{
    auto pGrip = std::make_unique<TyDbGripData>();
    pGrip->setGripPoint(point);
    pGrip->setFlags(kGripBaseFlags);
    auto* pAppData = new TyGripViewSymbolAppData(point, kind, index);
    mGripData.append(pAppData);
    // Whether the direction can be flipped is recorded when the grip is made, so a later change in
    // that answer shows only on newly made grips.
    pAppData->mFlags = uint16_t((flag ? TyGripViewSymbolAppData::kSymbolFlag : 0)
                                | (canFlipDirection() ? TyGripViewSymbolAppData::kCanFlipDirection : 0));
    pAppData->mNormal = TyGeVector3d::kZAxis;
    pAppData->mDirection = direction;
    pGrip->setAppData(pAppData);
    pGrip->setAppDataTyRxClass(TyGripViewSymbolAppData::desc());
    pGrip->setFlags(pGrip->flags() | kGripHasDataFlag);
    // Just the three midpoint kinds get a drawing function of their own; other grips keep the
    // host's drawing.
    if (kind == kStraightSegmentMidpointGrip || kind == kArcSegmentMidpointGrip || kind == kRectangleEdgeMidpointGrip)
        pGrip->setViewportDraw(drawSymbolGrip);
    pGrip->setCLIPromptFunc(symbolGripPrompt);
    pGrip->setCLIDisplayStringFunc(symbolGripDisplayString);
    grips.append(pGrip.release());
}

bool TyDbImpViewSymbol::holdsGripAt(const std::vector<TyGePoint3d>& used, const TyGePoint3d& point)
{
    // isEqualTo compares within the library's tolerance, so points that differ by rounding alone
    // count as the same.
    return std::any_of(used.begin(), used.end(), [&](const TyGePoint3d& p) { return p.isEqualTo(point); });
}

// The first grip at a point wins and later ones there are dropped, whatever their kind. Grips that
// matter more must therefore be appended first, with the same used list passed to every call.
void TyDbImpViewSymbol::appendGripOnce(TyDbGripDataPtrArray& grips, std::vector<TyGePoint3d>& used,
                                       const TyGePoint3d& point, TyHvSymbolGripKind kind, uint32_t index, bool flag,
                                       const TyGeVector3d& direction)
{
    if (holdsGripAt(used, point))
        return;
    appendGrip(grips, point, kind, index, flag, direction);
    used.push_back(point);
}

// With several grips selected the mode is ignored and all of them stretch together; the mode
// counts only for a single grip. A change is reported only on success, and hooks that do nothing
// but return eOk count as success too.
Tyrn::ErrorStatus TyDbImpViewSymbol::subMoveGripPointsAt(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset,
                                                         int bitflags)
{
    if (appData.isEmpty())
        return Tyrn::eInvalidInput;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    if (appData.length() > 1) {
        es = moveGrips(appData, offset, bitflags);
    } else {
        const auto* pGrip = static_cast<const TyGripViewSymbolAppData*>(appData.first());
        switch (currentSymbolGripMode()) {
        case kInsertVertexMode:
        case kInsertVertexAfterMode:
            es = insertVertexAtGrip(pGrip, offset, false);
            break;
        case kRemoveVertexMode:
            es = removeVertexAtGrip(pGrip);
            break;
        case kFlipDirectionMode:
            es = flipDirection() ? Tyrn::eOk : Tyrn::eInvalidInput;
            break;
        case kMovePointOnlyMode:
            // Moves the one key {index, 0} whatever the grip's kind. For a straight midpoint grip
            // with index 2, the default case moves vertices 2 and 3, but this mode moves vertex 2
            // alone.
            es = pGrip ? moveGripKeys({{int32_t(pGrip->mIndex), 0}}, offset) : Tyrn::eInvalidInput;
            break;
        case kResetLabelMode:
            es = resetLabelOffsetAtGrip(pGrip);
            break;
        case kInsertShiftingMode:
        case kInsertShiftingAfterMode:
            es = insertVertexAtGrip(pGrip, offset, true);
            break;
        default:
            es = moveGrips(appData, offset, bitflags);
            break;
        }
    }
    if (es == Tyrn::eOk)
        reportChange();
    return es;
}

void TyDbImpViewSymbol::subList() const
{
    TyDbViewProp::listCommonEntityProp(mpOwner);
}

void TyDbImpViewSymbol::listStyleAndIdentifier(uint32_t styleLabel) const
{
    TyString styleName;
    // A style without a readable, non-empty name drops its line from the listing, and the
    // identifier below is still tried.
    if (tydbGetViewStyleDisplayName(symbolStyleId(), styleName) == Tyrn::eOk && !styleName.isEmpty())
        tyutPrintf(u"\n%s: %s", tyhvLoadResourceString(styleLabel).kwszPtr(), styleName.kwszPtr());
    TyString identifier;
    if (getIdentifier(identifier) == Tyrn::eOk)
        tyutPrintf(u"\n%s: %s", tyhvLoadResourceString(kIdentifierLabel).kwszPtr(), identifier.kwszPtr());
}

// Collects the keys of all grips first and moves them in a single call. Because keys is a set, a
// vertex reached through two grips moves once: straight midpoint grips 2 and 3 give vertices 2, 3
// and 4, with 3 not shifted twice. Null entries are skipped.
Tyrn::ErrorStatus TyDbImpViewSymbol::moveGrips(const TyDbVoidPtrArray& appData, const TyGeVector3d& offset, int)
{
    mpOwner->assertWriteEnabled();
    TyHvGripKeySet keys;
    for (void* pData : appData) {
        if (pData)
            addGripKeys(keys, *static_cast<const TyGripViewSymbolAppData*>(pData));
    }
    return moveGripKeys(keys, offset);
}

Tyrn::ErrorStatus TyDbImpViewSymbol::moveGripKeys(const TyHvGripKeySet&, const TyGeVector3d&)
{
    return Tyrn::eOk;
}

// Translates a grip into the pairs that moveGripKeys takes. A vertex is {index, 0}; false means
// that the kind has no keys here and adds nothing.
bool TyDbImpViewSymbol::addGripKeys(TyHvGripKeySet& keys, const TyGripViewSymbolAppData& grip) const
{
    const int32_t index = int32_t(grip.mIndex);
    switch (grip.mKind) {
    case kSectionPointGrip:
        keys.insert({index, 0});
        return true;
    // A straight segment moves as a whole, so both its ends are needed: index is the start vertex
    // and index + 1 the end.
    case kStraightSegmentMidpointGrip:
        keys.insert({index, 0});
        keys.insert({index + 1, 0});
        return true;
    case kArcSegmentMidpointGrip:
    case kSectionLabelGrip:
        // The kind as second number keeps an arc grip and a label grip with the same index apart.
        keys.insert({index, int32_t(grip.mKind)});
        return true;
    default:
        return false;
    }
}

Tyrn::ErrorStatus TyDbImpViewSymbol::removeVertexAtGrip(const TyGripViewSymbolAppData*)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::insertVertexAtGrip(const TyGripViewSymbolAppData*, const TyGeVector3d&, bool)
{
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::resetLabelOffsetAtGrip(const TyGripViewSymbolAppData*)
{
    return Tyrn::eOk;
}

bool TyDbImpViewSymbol::canFlipDirection() const
{
    return false;
}

bool TyDbImpViewSymbol::flipDirection()
{
    // False means that nothing was flipped; subMoveGripPointsAt turns it into eInvalidInput and
    // reports no change. A version that can flip should go with a canFlipDirection that returns
    // true, or the grips won't carry that flag.
    return false;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::updateFromStyle()
{
    return Tyrn::eOk;
}

// Fills curves with the symbol's geometry, moved from paper space into the view's own model space.
// The view is checked first, so an invalid viewId returns before any curve is added.
Tyrn::ErrorStatus TyDbImpViewSymbol::exportSymbolGeometry(TyArray<TyGeCurve3d*>& curves,
                                                          const TyDbObjectId& viewId) const
{
    if (viewId.isNull())
        return Tyrn::eInvalidInput;
    TyDbObjectId viewportId;
    {
        TyDbObjectPointer<TyDbViewRep> pView(viewId, TyDb::kForRead);
        if (pView.openStatus() != Tyrn::eOk)
            return Tyrn::eInvalidInput;
        // Only the viewport id is needed from the view, so the block closes it before viewId goes
        // to the transform helpers.
        viewportId = pView->viewportId();
    }
    getSymbolCurves(curves);
    // The right-hand factor applies first: the inverse of model to paper takes a paper point to
    // model space, then the inverse of view model to model takes it on to the view's space.
    // Swapping the factors would give wrong positions.
    const TyGeMatrix3d toViewModelSpace = TyDbViewRepUtil::viewModelSpaceToModelSpaceXform(viewId).inverse()
                                          * TyDbViewRepUtil::modelSpaceToPaperSpaceXform(viewportId).inverse();
    for (TyGeCurve3d* pCurve : curves) {
        if (pCurve)
            pCurve->transformBy(toViewModelSpace);
    }
    return Tyrn::eOk;
}

// Called when an object has been closed; it acts only if that object is the symbol's current style
// and was really modified, so merely opening and closing a style doesn't rebuild the symbol.
void TyDbImpViewSymbol::styleClosed(const TyDbObjectId& closedObjectId)
{
    if (mpOwner->isErased() || closedObjectId != mFields.mSymbolStyle)
        return;
    TyDbObjectPointer<TyDbObject> pStyle(closedObjectId, TyDb::kForRead);
    if (pStyle.openStatus() != Tyrn::eOk || !pStyle->isModifiedForRecompute())
        return;
    bool wasWritable = false;
    // During notification the symbol may be open for notify only, so it is raised to write for the
    // update. wasWritable carries its earlier state to downgradeToNotify, which must run on every
    // path after a successful upgrade.
    if (mpOwner->upgradeFromNotify(wasWritable) != Tyrn::eOk)
        return;
    if (mpOwner->isWriteEnabled())
        updateFromStyle();
    mpOwner->downgradeToNotify(wasWritable);
}

// Looks the sketch up afresh from the owning view and the tag, and gives null if the view can't be
// opened, has no sketch manager, or the tag leads to no symbol sketch. The caller doesn't own the
// result.
TyRxSymbolSketch* TyDbImpViewSymbol::symbolSketch() const
{
    TyDbObjectPointer<TyDbViewRep> pView(mFields.mOwningView, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return nullptr;
    const TyRxSketchManager* pManager = pView->getSketchManager();
    if (!pManager)
        return nullptr;
    return TyRxSymbolSketch::cast(pManager->getSketchFromTag(mFields.mSketchTag));
}

// A copy outside the database, as when dragging, has no id of its own in it, so the id comes from
// the sketch that the copy's view and tag lead to. The result is a null id if there is no such
// sketch.
TyDbObjectId TyDbImpViewSymbol::symbolId() const
{
    if (mpOwner->database())
        return mpOwner->objectId();
    const TyRxSymbolSketch* pSketch = symbolSketch();
    return pSketch ? pSketch->symbolObjId() : TyDbObjectId();
}

Tyrn::ErrorStatus TyDbImpViewSymbol::addDefinitionEntity(TyRxSymbolSketch* pSketch,
                                                         const std::function<TyDbEntity*()>& make) const
{
    if (!pSketch || !pSketch->owningSketchManager())
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbBlockReference> pReference(pSketch->owningSketchManager()->sketchBlockReference(),
                                                      TyDb::kForRead);
    if (pReference.openStatus() != Tyrn::eOk)
        return pReference.openStatus();
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(pReference->blockTableRecord(), TyDb::kForWrite);
    if (pBlock.openStatus() != Tyrn::eOk)
        return pBlock.openStatus();
    // make is called only once the block is open for write, so the earlier returns have no new
    // entity to free.
    TyDbEntity* pDefinition = make();
    if (!pDefinition)
        return Tyrn::eNotImplementedYet;
    pDefinition->setLayer(owner()->layerId());
    // The entity is made in paper space but lives in the sketch's block, so it is converted before
    // being appended.
    paperSpaceToSketchSpace(pDefinition);
    TyDbObjectId definitionId;
    if (const Tyrn::ErrorStatus es = pBlock->appendTyDbEntity(definitionId, pDefinition); es != Tyrn::eOk) {
        // The database hasn't taken the entity when the append fails, so it is still ours to
        // delete. After a successful append it must be closed instead, and never deleted.
        delete pDefinition;
        return es;
    }
    pDefinition->setVisibility(TyDb::kInvisible);
    pDefinition->close();
    pSketch->setDefinitionEntityId(definitionId);
    return Tyrn::eOk;
}

// On success pEdited is the entity to change. For a symbol in the database it points into
// pDefinition, so the caller must keep pDefinition open while editing; otherwise it is the
// callback's copy and pDefinition is already closed.
Tyrn::ErrorStatus TyDbImpViewSymbol::openDefinitionToEdit(TyDbObjectPointer<TyDbEntity>& pDefinition,
                                                          TyDbEntity*& pEdited) const
{
    const TyRxSymbolSketch* pSketch = symbolSketch();
    const TyDbObjectId definitionId = pSketch ? pSketch->definitionEntityId() : TyDbObjectId();
    pDefinition.open(definitionId, TyDb::kForWrite);
    if (pDefinition.openStatus() != Tyrn::eOk)
        return Tyrn::eNullObjectPointer;
    TyDbSymbolAssocEvaluationCallback* pCallback = symbolEvaluationCallback();
    if (!pCallback)
        return Tyrn::eNoGeometry;
    if (owner()->database()) {
        // Registered before the caller edits, so the callback knows which stored entity is about
        // to change.
        pCallback->registerDefinitionEntity(definitionId);
        pEdited = pDefinition.object();
        return Tyrn::eOk;
    }
    // A symbol outside the database edits the private copy and leaves the stored entity as it
    // was; the copy is made from a read opening of the entity, which the write opening would
    // refuse, so that opening ends before the copy is asked for.
    pDefinition.close();
    pEdited = pCallback->getDefinitionEntityCopy(definitionId);
    return pEdited ? Tyrn::eOk : Tyrn::eNullObjectPointer;
}

Tyrn::ErrorStatus TyDbImpViewSymbol::paperSpaceToSketchSpace(TyDbEntity* pEntity) const
{
    if (!pEntity)
        return Tyrn::eInvalidInput;
    TyDbObjectPointer<TyDbViewRep> pView(mFields.mOwningView, TyDb::kForRead);
    if (pView.openStatus() != Tyrn::eOk)
        return pView.openStatus();
    TyGeMatrix3d sketchToPaper;
    if (const Tyrn::ErrorStatus es = pView->sketchModelSpaceToPaperSpaceXform(sketchToPaper); es != Tyrn::eOk)
        return es;
    const TyDbObjectId borderId = pView->viewBorderId();
    if (borderId.isNull() || borderId.isErased())
        return Tyrn::eNullBlockName;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return pBorder.openStatus();
    // The border's transform applies after sketch to paper, so a border being dragged shifts the
    // paper position. The inverse then undoes both, and the entity lands at the same sketch
    // position as it would without the drag.
    sketchToPaper = borderTransientXform(pBorder.object()) * sketchToPaper;
    return pEntity->transformBy(sketchToPaper.inverse());
}

// Gives up silently when there is no callback, no sketch or no definition entity that opens for
// write, so edits work outside an evaluation as well.
void TyDbImpViewSymbol::reportChange() const
{
    TyDbSymbolAssocEvaluationCallback* pCallback = symbolEvaluationCallback();
    if (!pCallback)
        return;
    const TyRxSymbolSketch* pSketch = symbolSketch();
    if (!pSketch)
        return;
    const TyDbObjectId definitionId = pSketch->definitionEntityId();
    {
        // The opening lasts only for this block. It must end before getDefinitionEntityCopy below,
        // whose read opening would be refused while the entity is open for write.
        TyDbObjectPointer<TyDbEntity> pDefinition(definitionId, TyDb::kForWrite);
        if (pDefinition.openStatus() != Tyrn::eOk)
            return;
    }
    if (mpOwner->database())
        pCallback->registerDefinitionEntity(definitionId);
    else
        pCallback->getDefinitionEntityCopy(definitionId);
    // symbolId gives the stored symbol's id even when the change was made on a dragged copy, so
    // the callback is told of the symbol in the database.
    pCallback->appendChangedSymbol(symbolId());
}
