/*
 * Holds the general properties shared by all entities (layer, linetype, colour, linetype scale,
 * line weight, visibility), checks and files them, and forwards drawing and highlighting to the
 * class's own part. Setters test a value before they ask for write access, so a refused value
 * changes nothing. Reading has two phases: dwgInHostPart or dxfInHostPart fills a separate part,
 * and storeHostPart moves it into the entity once the whole read has succeeded. Public methods
 * such as worldDraw check the open state and then call a sub method, which a derived class
 * replaces. Highlight calls end at one process-wide receiver, if one is set.
 */
#include "db/TyDbEntity.h"

#include "TyDbEntityMembers.h"
#include "TyDbEntityProperties.h"
#include "TyDbObjectImp.h"
#include "TyDbStub.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbExtents.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLayerTable.h"
#include "db/TyDbLinetypeTable.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSubentId.h"
#include "rx/TyRxClass.h"

TYRX_DEFINE_CLASS_MEMBERS(TyDbEntity)

// An entity's general properties are its members in the property system.
void TyDbEntity::rxInit()
{
    tyrxInitClass(gpDesc, className(), TyDbObject::className(), 0, 0, 0, nullptr, nullptr, nullptr,
                  tydbEntityMembers);
}

namespace {

constexpr int kLayerGroup = 348;
constexpr int kLinetypeGroup = 347;

// Reads the handle table's row in place: a setter asks it of every id it is given.
bool holdsClass(TyDbObjectId id, const TyRxClass* pClass)
{
    // The object is not opened, so its open state plays no part. A null id, or one whose object is
    // not in memory, counts as not holding the class.
    const TyDbObject* pObject = id.isNull() ? nullptr : id.stub()->mpObject;
    return pObject && pObject->isKindOf(pClass);
}

bool isValidLineWeight(int value)
{
    // Two ranges are legal: the special negative values up to -1, and the weights from 0 to 211.
    // So 25 passes, and 212 does not.
    return (value >= TyDb::kLnWtByLwDefault && value <= -1) || (value >= 0 && value <= 211);
}

bool isValidColorIndex(int value)
{
    // Both ends are legal values themselves: by block at the bottom and by layer at the top.
    return value >= TyDb::kColorByBlock && value <= TyDb::kColorByLayer;
}

}

// The entity owns this block from construction to destruction. Other code here changes its
// contents and never replaces the pointer, so mpProperties is not tested for null.
TyDbEntity::TyDbEntity() : mpProperties(new Properties) {}

TyDbEntity::~TyDbEntity()
{
    delete mpProperties;
}

TyDbObjectId TyDbEntity::blockId() const
{
    return ownerId();
}

// The name is looked up in the entity's own database or, when it has none yet, in the working
// database. If the table cannot be opened or has no such layer, that error is returned and the
// layer stays as it was.
Tyrn::ErrorStatus TyDbEntity::setLayer(const char16_t* layerName, bool doSubents, bool allowHiddenLayer)
{
    TyDbDatabase* pDatabase = database() ? database() : tydbHostApplicationServices()->workingDatabase();
    if (!pDatabase)
        return Tyrn::eNoDatabase;
    TyDbObjectPointer<TyDbLayerTable> pLayers(pDatabase->layerTableId(), TyDb::kForRead);
    if (pLayers.openStatus() != Tyrn::eOk)
        return pLayers.openStatus();
    TyDbObjectId layerId;
    if (const Tyrn::ErrorStatus es = pLayers->getAt(layerName, layerId); es != Tyrn::eOk)
        return es;
    return setLayer(layerId, doSubents, allowHiddenLayer);
}

Tyrn::ErrorStatus TyDbEntity::setLayer(TyDbObjectId layerId, bool doSubents, bool)
{
    // A null id gets its own error code. Without this test holdsClass would refuse it as well, but
    // as eInvalidInput.
    if (layerId.isNull())
        return Tyrn::eNullObjectId;
    if (!holdsClass(layerId, TyDbLayerTableRecord::desc()))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpProperties->mLayerId = layerId;
    // The entity's own property is already changed when the subentities are asked. An error from
    // subSetSubentProperties is returned but does not undo the change; the other property setters
    // work the same way.
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

// The name is not stored but read from the layer record at each call, so a renamed layer shows at
// once. If the record cannot be opened, the result is an empty string.
TyString TyDbEntity::layer() const
{
    assertReadEnabled();
    accessTyDbObjectForRead<TyDbLayerTableRecord> pLayer(mpProperties->mLayerId);
    TyString name;
    if (pLayer.statusCode() == Tyrn::eOk)
        pLayer->getName(name);
    return name;
}

TyDbObjectId TyDbEntity::layerId() const
{
    assertReadEnabled();
    return mpProperties->mLayerId;
}

int16_t TyDbEntity::colorIndex() const
{
    assertReadEnabled();
    return mpProperties->mColorIndex;
}

Tyrn::ErrorStatus TyDbEntity::setColorIndex(int16_t colorIndex, bool doSubents)
{
    if (!isValidColorIndex(colorIndex))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpProperties->mColorIndex = colorIndex;
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

TyDbObjectId TyDbEntity::linetypeId() const
{
    assertReadEnabled();
    return mpProperties->mLinetypeId;
}

Tyrn::ErrorStatus TyDbEntity::setLinetype(TyDbObjectId linetypeId, bool doSubents)
{
    // holdsClass is false for a null id too, so here null gives eInvalidInput, unlike in setLayer.
    if (!holdsClass(linetypeId, TyDbLinetypeTableRecord::desc()))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpProperties->mLinetypeId = linetypeId;
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

double TyDbEntity::linetypeScale() const
{
    assertReadEnabled();
    return mpProperties->mLinetypeScale;
}

Tyrn::ErrorStatus TyDbEntity::setLinetypeScale(double scale, bool doSubents)
{
    // The negated comparison also refuses NaN, which scale <= 0.0 would let through.
    if (!(scale > 0.0))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpProperties->mLinetypeScale = scale;
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

TyDb::LineWeight TyDbEntity::lineWeight() const
{
    assertReadEnabled();
    return mpProperties->mLineWeight;
}

Tyrn::ErrorStatus TyDbEntity::setLineWeight(TyDb::LineWeight lineWeight, bool doSubents)
{
    if (!isValidLineWeight(lineWeight))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpProperties->mLineWeight = lineWeight;
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

TyDb::Visibility TyDbEntity::visibility() const
{
    assertReadEnabled();
    return mpProperties->mVisibility;
}

Tyrn::ErrorStatus TyDbEntity::setVisibility(TyDb::Visibility visibility, bool doSubents)
{
    // An enum variable can hold a number cast from elsewhere, so the two legal values are named
    // one by one.
    if (visibility != TyDb::kVisible && visibility != TyDb::kInvisible)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mpProperties->mVisibility = visibility;
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

// The database is the argument, else the entity's own, else the working one. With none of them the
// properties stay untouched and only the class's hook runs, with a null pointer. Visibility is not
// among the values that are reset.
void TyDbEntity::setDatabaseDefaults(TyDbDatabase* pDatabase)
{
    if (!pDatabase)
        pDatabase = database() ? database() : tydbHostApplicationServices()->workingDatabase();
    if (!pDatabase) {
        subSetDatabaseDefaults(nullptr);
        return;
    }
    assertWriteEnabled();
    mpProperties->mLayerId = pDatabase->clayer();
    mpProperties->mLinetypeId = pDatabase->byLayerLinetype();
    mpProperties->mColorIndex = TyDb::kColorByLayer;
    mpProperties->mLinetypeScale = 1.0;
    mpProperties->mLineWeight = TyDb::kLnWtByLayer;
    // The hook runs last, so a class can replace the defaults just set.
    subSetDatabaseDefaults(pDatabase);
}

// No open check is made here; it is left to the class's subTransformBy. TyDbEllipse, for example,
// asks for write access only after it has accepted the matrix.
Tyrn::ErrorStatus TyDbEntity::transformBy(const TyGeMatrix3d& transform)
{
    return subTransformBy(transform);
}

Tyrn::ErrorStatus TyDbEntity::subTransformBy(const TyGeMatrix3d&)
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbEntity::getGeomExtents(TyDbExtents& extents) const
{
    assertReadEnabled();
    // The class starts from the caller's extents: one that answers eOk without a box of its
    // own leaves them as they were.
    TyDbExtents found = extents;
    // The class works on the copy, so if it fails part way the caller's extents are still whole.
    if (const Tyrn::ErrorStatus es = subGetGeomExtents(found); es != Tyrn::eOk)
        return es;
    extents = found;
    return Tyrn::eOk;
}

// An entity class without a box of its own reports an error here, so that callers do not take
// unset extents for a result.
Tyrn::ErrorStatus TyDbEntity::subGetGeomExtents(TyDbExtents&) const
{
    return Tyrn::eInvalidExtents;
}

Tyrn::ErrorStatus TyDbEntity::subSetSubentProperties()
{
    return Tyrn::eOk;
}

// Takes over the whole property block, visibility included, and leaves geometry alone. The values
// are copied, so later changes to one entity do not reach the other.
Tyrn::ErrorStatus TyDbEntity::setPropertiesFrom(const TyDbEntity* pEntity, bool doSubents)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    pEntity->assertReadEnabled();
    assertWriteEnabled();
    *mpProperties = *pEntity->mpProperties;
    return doSubents ? subSetSubentProperties() : Tyrn::eOk;
}

// dwgInHostPart reads these fields back in exactly this order and with these types. The two enums
// are narrowed to 16 bits, which holds the values the setters accept.
Tyrn::ErrorStatus TyDbEntity::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeHardPointerId(mpProperties->mLayerId);
    pFiler->writeHardPointerId(mpProperties->mLinetypeId);
    pFiler->writeInt16(mpProperties->mColorIndex);
    pFiler->writeDouble(mpProperties->mLinetypeScale);
    pFiler->writeInt16(int16_t(mpProperties->mLineWeight));
    pFiler->writeInt16(int16_t(mpProperties->mVisibility));
    return pFiler->filerStatus();
}

namespace {

// A read entity's properties must be ones the setters would accept.
bool isValid(const TyDbEntity::Properties& properties)
{
    // The layer and linetype ids are not judged here. Testing them with holdsClass would refuse
    // any id whose object is not yet in memory.
    return isValidColorIndex(properties.mColorIndex) && properties.mLinetypeScale > 0.0
        && isValidLineWeight(properties.mLineWeight)
        && (properties.mVisibility == TyDb::kVisible || properties.mVisibility == TyDb::kInvisible);
}

}

// First phase of reading: the values go into part and the entity itself is not changed. A derived
// class calls this, reads its own fields, and calls storeHostPart only when everything has
// succeeded.
Tyrn::ErrorStatus TyDbEntity::dwgInHostPart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    TyDbHardPointerId layerId;
    TyDbHardPointerId linetypeId;
    int16_t colorIndex = 0;
    double linetypeScale = 0.0;
    int16_t lineWeight = 0;
    int16_t visibility = 0;
    pFiler->readHardPointerId(&layerId);
    pFiler->readHardPointerId(&linetypeId);
    pFiler->readInt16(&colorIndex);
    pFiler->readDouble(&linetypeScale);
    pFiler->readInt16(&lineWeight);
    pFiler->readInt16(&visibility);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    Properties read;
    read.mLayerId = layerId;
    read.mLinetypeId = linetypeId;
    read.mColorIndex = colorIndex;
    read.mLinetypeScale = linetypeScale;
    // The casts accept any number from the file; isValid below then refuses those that are not
    // legal values.
    read.mLineWeight = TyDb::LineWeight(lineWeight);
    read.mVisibility = TyDb::Visibility(visibility);
    if (!isValid(read)) {
        // The error is put on the filer as well, so code that looks only at the filer's status
        // also sees that the read has failed.
        pFiler->setFilerStatus(Tyrn::eInvalidInput);
        return pFiler->filerStatus();
    }
    part.imp()->mpProperties = std::make_unique<Properties>(read);
    return Tyrn::eOk;
}

// Second phase of reading. It swaps and allocates nothing, so it can be noexcept and a read cannot
// stop half stored. The part must have been filled by dwgInHostPart or dxfInHostPart, since its
// property block is dereferenced. Afterwards it holds the entity's old values and frees them when
// it is destroyed.
void TyDbEntity::storeHostPart(TyDbFiledHostPart& part) noexcept
{
    TyDbObject::storeHostPart(part);
    std::swap(*mpProperties, *part.imp()->mpProperties);
}

// Runs both phases back to back. A class with fields of its own, such as TyDbEllipse, does not
// call this but places its own reading between the phases.
Tyrn::ErrorStatus TyDbEntity::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEntity::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbEntity");
    pFiler->writeObjectId(kLayerGroup, mpProperties->mLayerId);
    pFiler->writeObjectId(kLinetypeGroup, mpProperties->mLinetypeId);
    pFiler->writeInt16(TyDb::kDxfColor, mpProperties->mColorIndex);
    pFiler->writeDouble(TyDb::kDxfLinetypeScale, mpProperties->mLinetypeScale);
    pFiler->writeInt16(TyDb::kDxfLineWeight, int16_t(mpProperties->mLineWeight));
    pFiler->writeInt16(TyDb::kDxfVisibility, int16_t(mpProperties->mVisibility));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbEntity::dxfInHostPart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    // A false answer has two causes: the filer has failed, and then its error is returned, or it
    // stands at something other than this class's marker, which is reported as a missing field.
    if (!pFiler->atSubclassData(u"TyDbEntity"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    // The codes stand in the order dxfOutFields writes them, and item i must carry code i. A group
    // that is left out or moved ends the read with eBadDxfSequence: a colour directly after the
    // layer, for instance, fails at i = 1.
    const int codes[6] = {kLayerGroup, kLinetypeGroup, TyDb::kDxfColor, TyDb::kDxfLinetypeScale, TyDb::kDxfLineWeight,
                          TyDb::kDxfVisibility};
    resbuf items[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (const Tyrn::ErrorStatus es = pFiler->readItem(&items[i]); es != Tyrn::eOk)
            return es;
        if (items[i].restype != codes[i])
            return Tyrn::eBadDxfSequence;
    }
    Properties read;
    // The union member has to fit the group: rlname for the two ids, rint for the small integers
    // and rreal for the scale. The indices follow the codes array, so a change there must be
    // repeated here.
    tydbGetObjectId(read.mLayerId, items[0].resval.rlname);
    tydbGetObjectId(read.mLinetypeId, items[1].resval.rlname);
    read.mColorIndex = items[2].resval.rint;
    read.mLinetypeScale = items[3].resval.rreal;
    read.mLineWeight = TyDb::LineWeight(items[4].resval.rint);
    read.mVisibility = TyDb::Visibility(items[5].resval.rint);
    if (!isValid(read))
        return Tyrn::eInvalidInput;
    part.imp()->mpProperties = std::make_unique<Properties>(read);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEntity::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEntity::copyFrom(const TyRxObject* pOther)
{
    const TyDbEntity* pEntity = TyDbEntity::cast(pOther);
    // The source must be of this entity's run-time class or derived from it. An ellipse accepts
    // another ellipse or a subclass of it, but not some other kind of curve. Only the general
    // properties are copied here; a derived class adds its own fields after this call.
    if (!pEntity || !pEntity->isKindOf(isA()))
        return Tyrn::eInvalidInput;
    pEntity->assertReadEnabled();
    assertWriteEnabled();
    *mpProperties = *pEntity->mpProperties;
    return Tyrn::eOk;
}

// ----- Drawing and highlighting

namespace {

// Answers a reference to the pointer, so the same function serves for reading and for assigning.
// The receiver is not owned here.
TyGiHighlightReceiver*& highlightReceiver()
{
    static TyGiHighlightReceiver* pReceiver = nullptr;
    return pReceiver;
}

}

// Replaces any earlier receiver, and null switches forwarding off. The receiver must be taken away
// like this before it is destroyed, or the next highlight call would use a dangling pointer.
void tydbSetHighlightReceiver(TyGiHighlightReceiver* pReceiver)
{
    highlightReceiver() = pReceiver;
}

TyGiHighlightReceiver* tydbHighlightReceiver()
{
    return highlightReceiver();
}

bool TyDbEntity::worldDraw(TyGiWorldDraw* pWorldDraw)
{
    assertReadEnabled();
    return subWorldDraw(pWorldDraw);
}

void TyDbEntity::viewportDraw(TyGiViewportDraw* pViewportDraw)
{
    assertReadEnabled();
    subViewportDraw(pViewportDraw);
}

Tyrn::ErrorStatus TyDbEntity::pushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style)
{
    assertReadEnabled();
    return subPushHighlight(path, style);
}

Tyrn::ErrorStatus TyDbEntity::popHighlight(const TyDbFullSubentPath& path)
{
    assertReadEnabled();
    return subPopHighlight(path);
}

Tyrn::ErrorStatus TyDbEntity::getGsMarkersAtSubentPath(const TyDbFullSubentPath& path,
                                                       TyArray<TyGsMarker>& markers) const
{
    assertReadEnabled();
    return subGetGsMarkersAtSubentPath(path, markers);
}

Tyrn::ErrorStatus TyDbEntity::getSubentPathsAtGsMarker(TyDb::SubentType type, TyGsMarker marker,
                                                       const TyGePoint3d& pickPoint, const TyGeMatrix3d& viewTransform,
                                                       TyArray<TyDbFullSubentPath>& paths,
                                                       const TyDbObjectIdArray& entityAndInsertStack) const
{
    assertReadEnabled();
    return subGetSubentPathsAtGsMarker(type, marker, pickPoint, viewTransform, paths, entityAndInsertStack);
}

// An entity class without graphics of its own draws nothing and answers true.
bool TyDbEntity::subWorldDraw(TyGiWorldDraw*)
{
    return true;
}

void TyDbEntity::subViewportDraw(TyGiViewportDraw*) {}

// The entity records nothing about its highlight state; path and style just go to the receiver.
// Without a receiver the call still succeeds, so callers need not ask whether one is set.
Tyrn::ErrorStatus TyDbEntity::subPushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style)
{
    if (TyGiHighlightReceiver* pReceiver = highlightReceiver())
        pReceiver->pushHighlight(path, style);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEntity::subPopHighlight(const TyDbFullSubentPath& path)
{
    if (TyGiHighlightReceiver* pReceiver = highlightReceiver())
        pReceiver->popHighlight(path);
    return Tyrn::eOk;
}

// The array is left untouched, so callers have to go by the status and not by the array being
// empty.
Tyrn::ErrorStatus TyDbEntity::subGetGsMarkersAtSubentPath(const TyDbFullSubentPath&, TyArray<TyGsMarker>&) const
{
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbEntity::subGetSubentPathsAtGsMarker(TyDb::SubentType, TyGsMarker, const TyGePoint3d&,
                                                          const TyGeMatrix3d&, TyArray<TyDbFullSubentPath>&,
                                                          const TyDbObjectIdArray&) const
{
    return Tyrn::eNotApplicable;
}
