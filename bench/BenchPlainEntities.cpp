/*
 * Turns decoded segments into host lines, circles and arcs, and later changes those same entities
 * in place. Entities and segments are paired by position alone: ids[i] was made from segments[i],
 * so creation comes first and the order of neither list may change in between. PlainDrawing keeps
 * the block, the ids and the last decoded records from call to call; a restyle decodes nothing and
 * works from those records.
 */
#include "BenchPlainEntities.h"

#include "db/TyDbArc.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbCircle.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbLine.h"
#include "db/TyDbObjectPointer.h"

#include <cmath>

namespace bench {

namespace {

constexpr double kFullTurn = 6.283185307179586;

TyGePoint3d pointOf(const PlainPoint& p)
{
    return TyGePoint3d(p.x, p.y, p.z);
}

TyGeVector3d vectorOf(const PlainPoint& p)
{
    return TyGeVector3d(p.x, p.y, p.z);
}

// The difference is compared with a tolerance because subtracting angles rounds: a start of 1 and
// an end of 1 plus a full turn still count as a circle, while 0 to 3 stays an arc.
bool isFullCircle(const PlainCurve& curve)
{
    return std::fabs(curve.endAngle - curve.startAngle - kFullTurn) < 1e-12;
}

TyDbEntity* newEntity(const PlainCurve& curve)
{
    if (curve.kind == PlainCurve::kLine)
        return new TyDbLine(pointOf(curve.points[0]), pointOf(curve.points[1]));
    if (isFullCircle(curve))
        return new TyDbCircle(pointOf(curve.points[0]), vectorOf(curve.points[1]), curve.radius);
    return new TyDbArc(pointOf(curve.points[0]), vectorOf(curve.points[1]), curve.radius, curve.startAngle,
                       curve.endAngle);
}

// The choice of class mirrors newEntity and must change with it, since the entity behind the id
// was made there. A circle whose new angles no longer span a full turn is therefore a change of
// shape, not an update.
bool update(const PlainCurve& curve, const TyDbObjectId& id)
{
    if (curve.kind == PlainCurve::kLine) {
        TyDbLine* pLine = nullptr;
        if (tydbOpenObject(pLine, id, TyDb::kForWrite) != Tyrn::eOk)
            return false;
        pLine->setStartPoint(pointOf(curve.points[0]));
        pLine->setEndPoint(pointOf(curve.points[1]));
        pLine->close();
        return true;
    }
    if (isFullCircle(curve)) {
        TyDbCircle* pCircle = nullptr;
        if (tydbOpenObject(pCircle, id, TyDb::kForWrite) != Tyrn::eOk)
            return false;
        pCircle->setCenter(pointOf(curve.points[0]));
        pCircle->setNormal(vectorOf(curve.points[1]));
        pCircle->setRadius(curve.radius);
        pCircle->close();
        return true;
    }
    TyDbArc* pArc = nullptr;
    if (tydbOpenObject(pArc, id, TyDb::kForWrite) != Tyrn::eOk)
        return false;
    pArc->setCenter(pointOf(curve.points[0]));
    pArc->setNormal(vectorOf(curve.points[1]));
    pArc->setRadius(curve.radius);
    pArc->setStartAngle(curve.startAngle);
    pArc->setEndAngle(curve.endAngle);
    pArc->close();
    return true;
}

}

bool plainCreate(const PlainResult& result, TyDbBlockTableRecord* pBlock, std::vector<TyDbObjectId>& ids)
{
    ids.clear();
    ids.reserve(result.segments.size());
    for (const PlainSegment& segment : result.segments) {
        TyDbEntity* pEntity = newEntity(segment.curve);
        TyDbObjectId id;
        // An entity that was not appended still belongs to this function and is deleted. Those
        // appended earlier stay in the block with their ids, so ids is then shorter than the
        // segments and plainUpdate and plainRestyle refuse the pair.
        if (pBlock->appendTyDbEntity(id, pEntity) != Tyrn::eOk) {
            delete pEntity;
            return false;
        }
        pEntity->close();
        ids.push_back(id);
    }
    return true;
}

bool plainUpdate(const PlainResult& result, const std::vector<TyDbObjectId>& ids)
{
    if (ids.size() != result.segments.size())
        return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Stops at the first failure; the entities before it already have their new geometry.
        if (!update(result.segments[i].curve, ids[i]))
            return false;
    }
    return true;
}

bool plainRestyle(const PlainResult& result, const std::vector<TyDbObjectId>& ids, bool showHidden)
{
    if (ids.size() != result.segments.size())
        return false;
    const TyDb::Visibility visibility = showHidden ? TyDb::kVisible : TyDb::kInvisible;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Visible segments are skipped before anything is opened, so 5 segments with 2 hidden cost
        // 2 opens.
        if (result.segments[i].visible)
            continue;
        TyDbEntity* pEntity = nullptr;
        if (tydbOpenObject(pEntity, ids[i], TyDb::kForWrite) != Tyrn::eOk)
            return false;
        pEntity->setVisibility(visibility);
        pEntity->close();
    }
    return true;
}

PlainDrawing::PlainDrawing() : mpDatabase(std::make_unique<TyDbDatabase>())
{
    mpDatabase->setMeasurement(TyDb::kMetric);
    TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
    pBlock.create();
    pBlock->setName(u"PLAIN_GEOMETRY");
    // Adding the block fills mBlockId, through which create opens it later.
    pBlocks->add(mBlockId, pBlock.object());
}

// Defined here because the header only declares TyDbDatabase, and unique_ptr needs the whole type
// to delete it.
PlainDrawing::~PlainDrawing() = default;

bool PlainDrawing::create(const std::vector<uint8_t>& stream)
{
    if (!plainDecode(stream.data(), stream.size(), mRecords))
        return false;
    TyDbBlockTableRecord* pBlock = nullptr;
    if (tydbOpenObject(pBlock, mBlockId, TyDb::kForWrite) != Tyrn::eOk)
        return false;
    // The result is kept so that the block is closed after a failure too.
    const bool made = plainCreate(mRecords, pBlock, mIds);
    pBlock->close();
    return made;
}

bool PlainDrawing::update(const std::vector<uint8_t>& stream)
{
    // When decoding fails no entity is touched, but mRecords has already been overwritten.
    return plainDecode(stream.data(), stream.size(), mRecords) && plainUpdate(mRecords, mIds);
}

bool PlainDrawing::restyle(bool showHidden)
{
    // After releaseRecords the records are empty, so with any entities made the counts differ and
    // this returns false until the next create or update.
    return plainRestyle(mRecords, mIds, showHidden);
}

}
