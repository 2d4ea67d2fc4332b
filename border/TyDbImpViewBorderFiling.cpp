// The border's two filings. The file filer keeps the frame as its two corners; every other
// binary filer (undo, copy, cloning) keeps the whole outline through its own filing. A drawing
// of format version value 30 files no annotation scale.
#include "border/TyDbImpViewBorder.h"

#include "TyHvViewBorderMath.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyResbuf.h"
#include "viewutil/TyDbViewRepUtilViewState.h"
#include "viewutil/TyHvRecordReading.h"

#include <cmath>
#include <vector>

namespace {

// Reading accepts versions 0 and 1. A version 0 record ends after the direction, so it has no
// position or scale id; a higher number makes the read return eMakeMeProxy.
constexpr uint16_t kClassVersion = 1;
constexpr int kDrawingVersionWithoutScale = 30;
constexpr int kVersionGroup = 70;
constexpr int kCorner1Group = 10;
constexpr int kCorner2Group = 11;
constexpr int kViewportGroup = 330;
// This group code occurs four times in a version 1 record, and only the order tells the values
// apart: direction x, direction y, position x, position y.
constexpr int kDoubleGroup = 40;
constexpr int kScaleGroup = 340;

// The binary writer and reader both ask this, so the scale id is either present for both or absent
// for both. If they differed, the reader would take one field too many or too few.
bool filesScale(const TyDbDwgFiler* pFiler)
{
    TyDb::MaintenanceReleaseVersion maintenance = TyDb::kMReleaseCurrent;
    return pFiler->dwgVersion(maintenance) != kDrawingVersionWithoutScale;
}

// One NaN or infinite component is enough to fail the whole vector.
bool isFinite(const TyGeVector3d& vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

bool isFinite(const TyGePoint2d& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// An outline that does not have exactly four vertices gives the origin, so a border without a
// frame files both its corners as (0, 0).
TyGePoint2d cornerOf(const TyDbPolyline& outline, unsigned int index)
{
    TyGePoint2d point = TyGePoint2d::kOrigin;
    if (outline.numVerts() == 4)
        outline.getPointAt(index, point);
    return point;
}

// The position of a record of class version 0: the centre of the frame.
TyGePoint2d frameCenterOf(const TyDbPolyline& outline)
{
    // Vertices 0 and 2 lie on a diagonal, so their midpoint is the centre: (0, 0) and (10, 6) give
    // (5, 3).
    const TyGePoint2d first = cornerOf(outline, 0);
    const TyGePoint2d opposite = cornerOf(outline, 2);
    return TyGePoint2d((first.x + opposite.x) / 2.0, (first.y + opposite.y) / 2.0);
}

// Files the outline into memory so that two polylines can be compared by all they file, without
// naming each property. The bytes are copied out because the filer ends with the call.
std::vector<uint8_t> bytesOf(const TyDbPolyline& outline)
{
    TyDbMemoryDwgFiler filer(nullptr, TyDb::kUndoFiler);
    outline.dwgOutFields(&filer);
    return std::vector<uint8_t>(filer.data(), filer.data() + filer.size());
}

// Whether the outline is one the text filing carries too: none yet, or the closed rectangle of
// its vertices 0 and 2 and nothing else.
bool isPlainFrame(const TyDbPolyline& outline)
{
    // An outline without vertices is compared with a freshly constructed polyline, so "no frame
    // yet" passes only if nothing else has been set on it.
    TyDbPolyline plain;
    if (outline.numVerts() != 0) {
        const TyGePoint2d first = cornerOf(outline, 0);
        const TyGePoint2d opposite = cornerOf(outline, 2);
        tyhvSetRectangle(plain, TyGePoint3d(first.x, first.y, 0.0), TyGePoint3d(opposite.x, opposite.y, 0.0));
    }
    // Anything the polyline files beyond its two corners makes the bytes differ, and such an
    // outline is refused because the corner form would lose it.
    return bytesOf(outline) == bytesOf(plain);
}

Tyrn::ErrorStatus dxfInDouble(TyDbDxfFiler* pFiler, double& value)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kDoubleGroup, item); es != Tyrn::eOk)
        return es;
    value = item.resval.rreal;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dxfInCorner(TyDbDxfFiler* pFiler, int groupCode, TyGePoint3d& corner)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, groupCode, item); es != Tyrn::eOk)
        return es;
    // The frame is flat, so any z in the group is dropped.
    corner.set(item.resval.rpoint[0], item.resval.rpoint[1], 0.0);
    return Tyrn::eOk;
}

}

// Collects everything read before the border is touched. A read that fails half way, or a record
// that fails checkRecord, therefore leaves the border's own members as they were.
struct TyDbImpViewBorder::Record {
    TyDbPolyline outline;
    TyDbObjectId viewportId;
    TyGeVector3d direction;
    TyGePoint2d position;
    TyDbObjectId scaleId;
};

// The direction carries the scale as its length and the rotation as its angle. A zero vector would
// have neither, and updateViewport divides by that length. The corners are tested for finite
// values before isPlainFrame builds a rectangle from them.
Tyrn::ErrorStatus TyDbImpViewBorder::checkRecord(const Record& record) const
{
    const bool usable = isFinite(record.direction) && !record.direction.isZeroLength() && isFinite(record.position)
        && isFinite(cornerOf(record.outline, 0)) && isFinite(cornerOf(record.outline, 2))
        && isPlainFrame(record.outline);
    return usable ? Tyrn::eOk : Tyrn::eInvalidInput;
}

// Expects a record that checkRecord has accepted, since nothing is tested here.
void TyDbImpViewBorder::store(Record& record)
{
    mOutline.copyFrom(&record.outline);
    mViewportId = record.viewportId;
    mDirection = record.direction;
    mPosition.set(record.position.x, record.position.y, 0.0);
    mStandardScaleId = record.scaleId;
    // The flag is not part of the record, so a successful read puts it back to false.
    mDisableUnhighlight = false;
}

// The order of the fields is the format: dwgInFields must read them in the same sequence. Only x
// and y of the direction and position are written, and the reader sets z to 0.
Tyrn::ErrorStatus TyDbImpViewBorder::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeUInt16(kClassVersion);
    if (pFiler->filerType() != TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = mOutline.dwgOutFields(pFiler); es != Tyrn::eOk)
            return es;
    } else {
        pFiler->writePoint2d(cornerOf(mOutline, 0));
        pFiler->writePoint2d(cornerOf(mOutline, 2));
    }
    pFiler->writeSoftPointerId(mViewportId);
    pFiler->writeVector2d(TyGeVector2d(mDirection.x, mDirection.y));
    pFiler->writePoint2d(TyGePoint2d(mPosition.x, mPosition.y));
    if (filesScale(pFiler))
        pFiler->writeHardPointerId(mStandardScaleId);
    // The single writes are not checked one by one; the filer's status reports on them here.
    return pFiler->filerStatus();
}

// Reads into a Record, checks it and only then stores. `storeHostPart` commits the entity fields
// the caller has read already, so both halves of the border change together or not at all.
Tyrn::ErrorStatus TyDbImpViewBorder::dwgInFields(TyDbDwgFiler* pFiler, const std::function<void()>& storeHostPart)
{
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&version); es != Tyrn::eOk)
        return pFiler->filerStatus();
    if (version > kClassVersion)
        return Tyrn::eMakeMeProxy;
    Record record;
    if (pFiler->filerType() != TyDb::kFileFiler) {
        if (const Tyrn::ErrorStatus es = record.outline.dwgInFields(pFiler); es != Tyrn::eOk)
            return es;
    } else {
        TyGePoint2d corner1;
        TyGePoint2d corner2;
        pFiler->readPoint2d(&corner1);
        pFiler->readPoint2d(&corner2);
        // Checked before the corners are used, so no rectangle is built from a failed read.
        if (pFiler->filerStatus() != Tyrn::eOk)
            return pFiler->filerStatus();
        tyhvSetRectangle(record.outline, TyGePoint3d(corner1.x, corner1.y, 0.0),
                         TyGePoint3d(corner2.x, corner2.y, 0.0));
    }
    TyDbSoftPointerId viewportId;
    TyGeVector2d direction;
    pFiler->readSoftPointerId(&viewportId);
    pFiler->readVector2d(&direction);
    record.viewportId = viewportId;
    record.direction.set(direction.x, direction.y, 0.0);
    // Set first for a version 0 record; a version 1 record overwrites it with the position it
    // carries.
    record.position = frameCenterOf(record.outline);
    if (version > 0) {
        pFiler->readPoint2d(&record.position);
        TyDbHardPointerId scaleId;
        if (filesScale(pFiler))
            pFiler->readHardPointerId(&scaleId);
        record.scaleId = scaleId;
    }
    // One check covers the reads since the frame, before any of their values is judged.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = checkRecord(record); es != Tyrn::eOk)
        return es;
    // From here on nothing can return early, so the entity part and the border part are stored as
    // a pair.
    storeHostPart();
    store(record);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbImpViewBorder::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt16(kVersionGroup, int16_t(kClassVersion));
    pFiler->writePoint2d(kCorner1Group, cornerOf(mOutline, 0));
    pFiler->writePoint2d(kCorner2Group, cornerOf(mOutline, 2));
    pFiler->writeObjectId(kViewportGroup, mViewportId);
    pFiler->writeDouble(kDoubleGroup, mDirection.x);
    pFiler->writeDouble(kDoubleGroup, mDirection.y);
    pFiler->writeDouble(kDoubleGroup, mPosition.x);
    pFiler->writeDouble(kDoubleGroup, mPosition.y);
    // dxfInFields leaves the scale group out on the same test; change the two together.
    if (!TyDbViewRepUtil::isDxfFilerVersion30(pFiler))
        pFiler->writeObjectId(kScaleGroup, mStandardScaleId);
    return pFiler->filerStatus();
}

// Follows the same plan as dwgInFields, but each group must come in the order dxfOutFields writes
// it, and the first one that cannot be read ends the input with its error.
Tyrn::ErrorStatus TyDbImpViewBorder::dxfInFields(TyDbDxfFiler* pFiler, const std::function<void()>& storeHostPart)
{
    resbuf item;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kVersionGroup, item); es != Tyrn::eOk)
        return es;
    if (item.resval.rint > int16_t(kClassVersion))
        return Tyrn::eMakeMeProxy;
    const int16_t version = item.resval.rint;
    Record record;
    TyGePoint3d corner1;
    TyGePoint3d corner2;
    if (const Tyrn::ErrorStatus es = dxfInCorner(pFiler, kCorner1Group, corner1); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInCorner(pFiler, kCorner2Group, corner2); es != Tyrn::eOk)
        return es;
    tyhvSetRectangle(record.outline, corner1, corner2);
    if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kViewportGroup, record.viewportId); es != Tyrn::eOk)
        return es;
    // Used twice: for the direction, then for the position of a version 1 record. The direction
    // must be taken out before the second loop overwrites the pair.
    double values[2] = {0.0, 0.0};
    for (double& value : values) {
        if (const Tyrn::ErrorStatus es = dxfInDouble(pFiler, value); es != Tyrn::eOk)
            return es;
    }
    record.direction.set(values[0], values[1], 0.0);
    record.position = frameCenterOf(record.outline);
    if (version > 0) {
        for (double& value : values) {
            if (const Tyrn::ErrorStatus es = dxfInDouble(pFiler, value); es != Tyrn::eOk)
                return es;
        }
        record.position.set(values[0], values[1]);
        if (!TyDbViewRepUtil::isDxfFilerVersion30(pFiler)) {
            if (const Tyrn::ErrorStatus es = tyhvReadDxfObjectId(pFiler, kScaleGroup, record.scaleId);
                es != Tyrn::eOk)
                return es;
        }
    }
    if (const Tyrn::ErrorStatus es = checkRecord(record); es != Tyrn::eOk)
        return es;
    storeHostPart();
    store(record);
    return Tyrn::eOk;
}
