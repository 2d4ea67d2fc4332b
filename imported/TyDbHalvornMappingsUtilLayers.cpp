// The view-edge layers of a drawing: the layer properties of each kind, the layers found or made
// for the kinds and recorded in the mappings object, and the linetypes those layers use.
#include "imported/TyDbHalvornMappingsUtil.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLayerTableChanges.h"
#include "db/TyDbLinetypeFile.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "imported/TyDbHalvornMappings.h"
#include "TyHvViewEdgeLayerTable.h"
#include "pal/TyPal.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

#include <initializer_list>
#include <new>
#include <utility>

namespace {

using namespace TyHalvornObj;

// Never looked up in the linetype table: getLinetypeTableRecordId answers this name from the
// database's own continuous linetype.
constexpr const char16_t* kContinuous = u"CONTINUOUS";
constexpr const char16_t* kHidden2 = u"HIDDEN2";
constexpr int kConstructionGeometryColor = 8;
// A reference layer in a metric drawing is drawn wider than the table says.
constexpr int32_t kMetricReferenceLineWeight = 35;

// The pattern of a linetype this module builds when the host's linetype file lacks it.
struct BuiltLinetype {
    // Compared without regard to case. It identifies the entry only; the record that is made takes
    // its name from the request.
    const char16_t* name;
    // Positive lengths are dashes, negative ones gaps, and zero is a dot. An initializer_list does
    // not own its numbers; they last here because the entries are initialized in place in a
    // namespace-scope array. An entry filled from a temporary list elsewhere would be left
    // pointing at nothing.
    std::initializer_list<double> imperialDashes;
    // The sum of the dash lengths without their signs, kept by hand, so it must change along with
    // the list. For CENTER2 that is 0.75 + 0.125 + 0.125 + 0.125 = 1.125.
    double imperialPatternLength;
    std::initializer_list<double> metricDashes;
    double metricPatternLength;
};

// The metric lengths of the first three entries are the imperial ones times 25.4: the 0.75 dash of
// CENTER2 becomes 19.05 and its pattern length 1.125 becomes 28.575. The ISO linetype has the same
// lengths in both systems.
const BuiltLinetype kBuiltLinetypes[] = {
    {u"CENTER2", {0.75, -0.125, 0.125, -0.125}, 1.125, {19.05, -3.175, 3.175, -3.175}, 28.575},
    {u"HIDDEN2", {0.125, -0.0625}, 0.1875, {3.175, -1.5875}, 4.7625},
    {u"PHANTOM2", {0.625, -0.125, 0.125, -0.125, 0.125, -0.125}, 1.25,
     {15.875, -3.175, 3.175, -3.175, 3.175, -3.175}, 31.75},
    {u"TYRN_ISO04W100", {24.0, -3.0, 0.0, -3.0}, 30.0, {24.0, -3.0, 0.0, -3.0}, 30.0},
};

// Null for a name that is not in the table. The result points into that table, so nobody has to
// release it.
const BuiltLinetype* builtLinetype(const TyString& name)
{
    for (const BuiltLinetype& linetype : kBuiltLinetypes) {
        if (name.compareNoCase(linetype.name) == 0)
            return &linetype;
    }
    return nullptr;
}

void setPattern(TyDbLinetypeTableRecord* pRecord, std::initializer_list<double> dashes, double patternLength)
{
    // The count comes first because it fixes which indexes the record has; the loop then fills 0
    // up to count - 1.
    pRecord->setNumDashes(int(dashes.size()));
    int index = 0;
    for (double length : dashes)
        pRecord->setDashLengthAt(index++, length);
    pRecord->setPatternLength(patternLength);
}

bool isLive(const TyDbObjectId& id)
{
    return !id.isNull() && !id.isErased() && id.isValid();
}

// Whether a cloud-design document asks for a new layer in place of the recorded one: it does not
// reuse a layer the user hid.
bool isHiddenLayer(const TyDbObjectId& layerId)
{
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer(layerId, TyDb::kForRead);
    // A layer that cannot be opened counts as not hidden, so a failed open alone does not cause a
    // new layer to be made.
    return pLayer.openStatus() == Tyrn::eOk && pLayer->isHidden();
}

// The recorded layer serves the request unless a cloud-design document hid it.
bool recordedLayerServes(const TyDbObjectId& layerId)
{
    if (!isLive(layerId))
        return false;
    // The layer is opened for the hidden test only in a cloud-design document. Elsewhere a live
    // layer serves even if it is hidden.
    return !tyIsLumbraDoc() || !isHiddenLayer(layerId);
}

// Every row gets color index 7; only the style, the linetype and the line weight differ between
// the kinds.
TyDbViewEdgeLayerInfo row(ViewEdgeLayerStyleType styleType, const char16_t* linetypeName, int32_t lineWeight)
{
    return {styleType, TyString(linetypeName), lineWeight, 7};
}

// The first name of `name`, `name`_0, `name`_1, ... that no layer of the table has.
TyString freeLayerName(const TyDbLayerTable* pTable, const TyString& name)
{
    TyString candidate = name;
    // The suffix starts at 0 and grows until a name is free: with NAME and NAME_0 taken, the loop
    // tries NAME, then NAME_0, and ends with NAME_1.
    for (int n = 0; pTable->has(candidate); ++n)
        candidate = TyString::format(u"%s_%d", name.kwszPtr(), n);
    return candidate;
}

}

// Fills the table that getViewEdgeLayerId reads when it has to make a layer. Until this has run, a
// kind without a row there is refused with eNotApplicable. The document kind is tested once, at
// this call, so the tangent row keeps the linetype chosen then.
void TyDbHalvornMappingsUtil::initializeViewRepEdgeLayerInfo()
{
    const char16_t* tangentLinetype = tyIsLumbraDoc() ? u"PHANTOM2" : kContinuous;
    for (const TyDbViewEdgeLayerInfo& info : {
             row(kCenterLineLayer, u"CENTER2", 25),
             row(kOutlineLayer, kContinuous, 50),
             row(kHiddenLayer, kHidden2, 35),
             row(kHiddenNarrowLayer, kHidden2, 25),
             row(kReferenceLayer, u"PHANTOM2", 25),
             row(kTangentLayer, tangentLinetype, 25),
             row(kVisibleLayer, kContinuous, 50),
             row(kVisibleNarrowLayer, kContinuous, 35),
             row(kCuttingPlaneLayer, u"TYRN_ISO04W100", 50),
             row(kAnnotationLayer, kContinuous, 25),
             row(kHatchLayer, kContinuous, 25),
         })
        TyHvViewEdgeLayerTable::append(info);
}

// Returns the layer recorded for a kind and, with `create`, makes and records one when the
// recorded layer does not serve. The properties come from the row of the kind, the name from the
// host's reactor through makeViewEdgeLayerId.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getViewEdgeLayerId(TyDbDatabase* pDb, ViewEdgeLayerStyleType styleType,
                                                              TyDbObjectId& layerId, bool create)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    layerId.setNull();
    const TyDbObjectId mappingsId = halvornMappingsId(pDb, create);
    if (mappingsId.isNull())
        return Tyrn::eMissingCompanion;
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId, TyDb::kForRead);
    if (pMappings.openStatus() != Tyrn::eOk)
        return pMappings.openStatus();
    std::as_const(*pMappings.object()).layerMapping().layerId(styleType, layerId);
    // Without `create` the recorded id is returned unchecked and with eOk, so it may be null or
    // belong to an erased layer and the caller has to test it.
    if (!create || recordedLayerServes(layerId))
        return Tyrn::eOk;
    layerId.setNull();
    TyDbViewEdgeLayerInfo layerInfo;
    if (!TyHvViewEdgeLayerTable::rowFor(styleType, layerInfo))
        return Tyrn::eNotApplicable;
    // Changes only this local copy of the row: a reference layer made in a metric drawing gets
    // weight 35 instead of 25, while the shared table keeps 25 for the next drawing.
    if (styleType == kReferenceLayer && pDb->measurement() == TyDb::kMetric && !tyIsLumbraDoc())
        layerInfo.mLineWeight = kMetricReferenceLineWeight;
    // A separate id, so that `layerId` stays null when the layer cannot be made.
    TyDbObjectId madeId;
    if (const Tyrn::ErrorStatus es = makeViewEdgeLayerId(pDb, layerInfo, madeId); es != Tyrn::eOk)
        return es;
    layerId = madeId;
    // The mappings are opened for read and raised to write only once there is a new layer to
    // record. A lookup that finds a serving layer therefore never writes to the object.
    if (const Tyrn::ErrorStatus es = pMappings->upgradeOpen(); es != Tyrn::eOk)
        return es;
    pMappings->layerMapping().addLayerId(styleType, madeId);
    pMappings->downgradeOpen();
    // The layer is made and recorded by now, so a failure of this last step comes back together
    // with a set `layerId`.
    return applyCurDwgLayerTableChanges();
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getViewEdgeLayerIds(TyDbDatabase* pDb, TyArray<TyDbObjectId>& layerIds)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    const TyDbObjectId mappingsId = halvornMappingsId(pDb, false);
    if (mappingsId.isNull())
        return Tyrn::eMissingCompanion;
    // Emptied once the mappings are known to exist. With a null database or no mappings the
    // caller's array keeps its contents.
    layerIds.removeAll();
    TyDbObjectPointer<TyDbHalvornMappings> pMappings(mappingsId, TyDb::kForRead);
    if (pMappings.openStatus() != Tyrn::eOk)
        return pMappings.openStatus();
    std::as_const(*pMappings.object()).layerMapping().layerIds(layerIds);
    return Tyrn::eOk;
}

int TyDbHalvornMappingsUtil::getConstructionGeometryColor()
{
    return kConstructionGeometryColor;
}

// More than a lookup: it takes the same path as the layers do, so a drawing without HIDDEN2 may
// have the linetype loaded or built by this call.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getConstructionGeometryLineTypeId(TyDbDatabase* pDb,
                                                                             TyDbObjectId& linetypeId)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    return getLinetypeTableRecordId(pDb, kHidden2, linetypeId);
}

// Needs a registered reactor, because the layer name comes from the host and not from the row;
// without one the call fails with eInvalidInput. An empty name means that this kind has no layer.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::makeViewEdgeLayerId(TyDbDatabase* pDb,
                                                               const TyDbViewEdgeLayerInfo& layerInfo,
                                                               TyDbObjectId& layerId)
{
    ITyHalvornEventReactor* pReactor = TyHalvornEventReactorMgr::halvornEventReactor();
    if (!pDb || !pReactor)
        return Tyrn::eInvalidInput;
    TyString name;
    pReactor->getViewEdgeLayerName(layerInfo.mStyleType, name);
    if (name.isEmpty())
        return Tyrn::eNotApplicable;
    TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    // An ordinary drawing gets a new layer under a free name, so an existing layer of the same
    // name is left alone. A cloud-design document takes the layer of that name as it is, without
    // applying the properties of the row, and makes one only if the lookup fails.
    if (!tyIsLumbraDoc()) {
        const TyString candidate = freeLayerName(pTable.object(), name);
        // makeLayerTableRecord opens the same table for write, which would be refused while this
        // reader still has it open.
        pTable.close();
        return makeLayerTableRecord(pDb, candidate, layerInfo, layerId);
    }
    if (const Tyrn::ErrorStatus found = pTable->getAt(name, layerId); found == Tyrn::eOk)
        return found;
    pTable.close();
    return makeLayerTableRecord(pDb, name, layerInfo, layerId);
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::makeLayerTableRecord(TyDbDatabase* pDb, const TyString& layerName,
                                                                const TyDbViewEdgeLayerInfo& layerInfo,
                                                                TyDbObjectId& layerId)
{
    TyDbObjectId linetypeId;
    // Resolved first, since it can fail and can itself add a linetype to the drawing. A failure
    // here leaves the layer table untouched.
    const Tyrn::ErrorStatus found = getLinetypeTableRecordId(pDb, layerInfo.mLinetypeName, linetypeId);
    if (found != Tyrn::eOk)
        return found;
    TyDbObjectPointer<TyDbLayerTable> pTable(pDb->layerTableId(), TyDb::kForWrite);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    TyDbObjectPointer<TyDbLayerTableRecord> pLayer;
    TyDbLayerTableRecord* pNew = new (std::nothrow) TyDbLayerTableRecord;
    if (pLayer.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eNullObjectPointer;
    if (const Tyrn::ErrorStatus es = pLayer->setName(layerName); es != Tyrn::eOk)
        return es;
    pLayer->setLineWeight(TyDb::LineWeight(layerInfo.mLineWeight));
    pLayer->setColorIndex(int16_t(layerInfo.mColorIndex));
    TyDbObjectId addedId;
    // From here on the layer is part of the drawing. The linetype id belongs to that database, so
    // it is set after the add.
    if (const Tyrn::ErrorStatus es = pTable->add(addedId, pLayer.object()); es != Tyrn::eOk)
        return es;
    pLayer->setLinetypeObjectId(linetypeId);
    layerId = addedId;
    return Tyrn::eOk;
}

// Tries the sources in order: the built-in continuous linetype, the drawing's table, the host's
// linetype file and finally a record built from kBuiltLinetypes. The drawing is changed only by
// the last two.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getLinetypeTableRecordId(TyDbDatabase* pDb, const TyString& linetypeName,
                                                                    TyDbObjectId& linetypeId)
{
    if (linetypeName.isEmpty() || !pDb)
        return Tyrn::eNoGeometry;
    if (linetypeName.compareNoCase(kContinuous) == 0) {
        linetypeId = pDb->continuousLinetype();
        return Tyrn::eOk;
    }
    if (getLinetypeTableRecordIdFromTable(linetypeName, pDb, linetypeId) == Tyrn::eOk && !linetypeId.isNull())
        return Tyrn::eOk;
    const TyDb::MeasurementValue measurement = pDb->measurement();
    // Loading puts the linetype into the drawing's table without handing back its id, hence the
    // second lookup. If the file or the name in it cannot be loaded, the record is built instead.
    if (pDb->loadLineTypeFile(linetypeName, tydbGetLinetypeFilename(measurement == TyDb::kMetric)) == Tyrn::eOk)
        return getLinetypeTableRecordIdFromTable(linetypeName, pDb, linetypeId);
    return makeLinetypeRecord(pDb, linetypeName, linetypeId, measurement != TyDb::kEnglish);
}

// Only looks and never adds. The table is closed on return, so a later step can open it for write.
Tyrn::ErrorStatus TyDbHalvornMappingsUtil::getLinetypeTableRecordIdFromTable(const TyString& linetypeName,
                                                                             TyDbDatabase* pDb,
                                                                             TyDbObjectId& linetypeId)
{
    if (linetypeName.isEmpty() || !pDb)
        return Tyrn::eNoGeometry;
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDb->linetypeTableId(), TyDb::kForRead);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    return pTable->getAt(linetypeName, linetypeId);
}

Tyrn::ErrorStatus TyDbHalvornMappingsUtil::makeLinetypeRecord(TyDbDatabase* pDb, const TyString& linetypeName,
                                                              TyDbObjectId& linetypeId, bool metric)
{
    TyDbObjectPointer<TyDbLinetypeTableRecord> pRecord;
    TyDbLinetypeTableRecord* pNew = new (std::nothrow) TyDbLinetypeTableRecord;
    if (pRecord.acquire(pNew) != Tyrn::eOk)
        return Tyrn::eNullObjectPointer;
    if (const Tyrn::ErrorStatus es = pRecord->setName(linetypeName); es != Tyrn::eOk)
        return es;
    pRecord->setIsScaledToFit(false);
    // A name without a built pattern still gets a record, with no dashes set here. HIDDEN2 in a
    // metric drawing gets two, 3.175 and -1.5875, and the pattern length 4.7625.
    if (const BuiltLinetype* pBuilt = builtLinetype(linetypeName)) {
        if (metric)
            setPattern(pRecord.object(), pBuilt->metricDashes, pBuilt->metricPatternLength);
        else
            setPattern(pRecord.object(), pBuilt->imperialDashes, pBuilt->imperialPatternLength);
    }
    // Opened only when the record is complete, so no earlier failure can leave a half-made
    // linetype in the table.
    TyDbObjectPointer<TyDbLinetypeTable> pTable(pDb->linetypeTableId(), TyDb::kForWrite);
    if (pTable.openStatus() != Tyrn::eOk)
        return pTable.openStatus();
    return pTable->add(linetypeId, pRecord.object());
}
