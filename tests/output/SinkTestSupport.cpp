/*
 * Builds a metric drawing with a view and an empty geometry block, plays a byte stream through the
 * result reader into the output sink, and measures the entities that end up in the block. SetUp
 * has to succeed first, because the view pointer and block id it stores are what the later calls
 * work on. The view stays open from SetUp until TearDown, while the block is opened for write only
 * within one regeneration, so that the measuring functions can open it again for read. The free
 * functions work from entity ids alone, opening what they need for the length of the call.
 */
#include "SinkTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyResbuf.h"
#include "ge/TyGeCurve3d.h"
#include "output/TyDbAssocViewRepHatchManager.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"
#include "viewrep/TyDbViewRepDetailDefinition.h"
#include "viewutil/TyHalvornEventReactorMgr.h"

namespace {

// Frees the whole chain, so each return path of storedValuesOf releases the extended data it was
// given.
struct ChainRelease {
    void operator()(resbuf* pChain) const { tyutRelRb(pChain); }
};
using Chain = std::unique_ptr<resbuf, ChainRelease>;

// The 1071 values of one application's extended data; none without it.
std::optional<std::vector<int32_t>> storedValuesOf(TyDbObjectId entityId, const char16_t* appName)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    if (pEntity.openStatus() != Tyrn::eOk)
        return std::nullopt;
    const Chain data(pEntity->xData(appName));
    if (!data)
        return std::nullopt;
    std::vector<int32_t> values;
    // The head item holds the application name, so reading starts at the one after it. One item of
    // another type voids the whole result instead of giving a partial list, while a chain with
    // nothing behind its head gives an empty vector, not nullopt.
    for (const resbuf* pItem = data->rbnext; pItem; pItem = pItem->rbnext) {
        if (pItem->restype != TyDb::kDxfXdInteger32)
            return std::nullopt;
        values.push_back(pItem->resval.rlong);
    }
    return values;
}

}

void TyDbImpViewRepTestPeer::setCutDefinitionIds(TyDbImpViewRep& imp, const TyArray<TyDbObjectId>& ids)
{
    // Cleared first, so the given ids replace the old ones instead of joining them.
    imp.mCutDefinitionIds.removeAll();
    for (const TyDbObjectId& id : ids)
        imp.mCutDefinitionIds.append(TyDbHardOwnershipId(id));
}

void TyHvKindLayerEvents::getViewEdgeLayerName(int32_t edgeStyleType, TyString& name)
{
    TyHvRecordingEventReactor::getViewEdgeLayerName(edgeStyleType, name);
    // Set after the base class has run, so this name wins over whatever it wrote: style 3 gives
    // "VE_3".
    name = TyString(u"VE_") + TyString::fromUtf8(std::to_string(edgeStyleType));
}

void SinkTest::SetUp()
{
    TyHvHost::start();
    TyHalvornEventReactorMgr::setHalvornEventReactor(&mEvents);

    mpDatabase = std::make_unique<TyDbDatabase>();
    ASSERT_EQ(mpDatabase->setMeasurement(TyDb::kMetric), Tyrn::eOk);
    auto* pView = new TyDbViewRep;
    TyDbObjectPointer<TyDbDictionary> pDictionary(mpDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
    TyDbObjectId viewId;
    ASSERT_EQ(pDictionary->setAt(u"SINKVIEW", pView, viewId), Tyrn::eOk);
    // Stored only once the dictionary has accepted the view, so TearDown closes nothing that was
    // not filed. The view is left open on purpose.
    mpView = pView;

    TyDbObjectPointer<TyDbBlockTable> pBlocks(mpDatabase->blockTableId(), TyDb::kForWrite);
    ASSERT_EQ(pBlocks.openStatus(), Tyrn::eOk);
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
    ASSERT_EQ(pBlock.create(), Tyrn::eOk);
    ASSERT_EQ(pBlock->setName(u"SINKVIEW_GEOMETRY"), Tyrn::eOk);
    // Fills mBlockId. The block itself closes when pBlock goes out of scope, which lets regenerate
    // open it for write.
    ASSERT_EQ(pBlocks->add(mBlockId, pBlock.object()), Tyrn::eOk);
}

void SinkTest::TearDown()
{
    // Null when SetUp stopped early. The view has to be closed while its database still exists,
    // and the host stops last because the database depends on it.
    if (mpView)
        mpView->close();
    mpView = nullptr;
    mpDatabase.reset();
    TyHvHost::stop();
}

TyDbImpViewRep& SinkTest::imp()
{
    return *TyDbImpViewRep::of(mpView);
}

TyDbViewRepLogical* SinkTest::tree()
{
    return TyDbImpViewRepTestPeer::logical(imp());
}

SinkTest::Regeneration SinkTest::regenerate(const std::vector<uint8_t>& stream, bool withTree)
{
    // Called only for its effect: asking for the tree makes it.
    if (withTree)
        tree();
    Regeneration result;
    TyDbBlockTableRecord* pBlock = nullptr;
    // ASSERT cannot be used in a function that returns a value. If the open fails, the test is
    // marked failed and the caller gets the defaults, with readStatus eOk and empty extents.
    EXPECT_EQ(tydbOpenObject(pBlock, mBlockId, TyDb::kForWrite), Tyrn::eOk);
    if (!pBlock)
        return result;
    {
        TyDbViewRepOutput sink(&imp(), nullptr, pBlock);
        // Line type and transform must be in place before readAll, since the reader calls the sink
        // while it reads.
        sink.setReferenceLineType(mLineType);
        sink.setViewTransform(mViewTransform);
        tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
        reader.readAll();
        result.readStatus = reader.status();
        // Copied before applyDrawOrder runs, so the result shows the order as the sink gathered
        // it.
        result.drawOrder = sink.drawOrder();
        sink.applyDrawOrder();
        result.minPoint = sink.minPoint();
        result.maxPoint = sink.maxPoint();
        result.extentsEmpty = sink.isExtentsEmpty();
        pBlock->close();
    }
    return result;
}

TyDbObjectIdArray SinkTest::blockEntities() const
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(mBlockId, TyDb::kForRead);
    return pBlock ? pBlock->entityIds() : TyDbObjectIdArray();
}

std::map<std::string, int> SinkTest::countsByClass() const
{
    std::map<std::string, int> counts;
    for (const TyDbObjectId& id : blockEntities()) {
        if (!id.isErased())
            ++counts[classNameOf(id)];
    }
    return counts;
}

double SinkTest::totalCurveLength() const
{
    double total = 0.0;
    for (const TyDbObjectId& id : blockEntities()) {
        TyDbObjectPointer<TyDbCurve> pCurve(id, TyDb::kForRead);
        // Entities that are not curves fail to open as TyDbCurve and are skipped here, as are
        // erased ones.
        if (pCurve.openStatus() != Tyrn::eOk || id.isErased())
            continue;
        TyGeCurve3d* pGeCurve = nullptr;
        if (pCurve->getGeCurve(pGeCurve) != Tyrn::eOk)
            continue;
        // getGeCurve hands over a new curve that the caller must delete. A line from (0,0,0) to
        // (3,4,0) adds 5 to the total.
        const std::unique_ptr<TyGeCurve3d> geCurve(pGeCurve);
        TyGeInterval interval;
        geCurve->getInterval(interval);
        total += geCurve->length(interval.lowerBound(), interval.upperBound());
    }
    return total;
}

void SinkTest::giveViewDetailDefinition(bool displayFullBoundary)
{
    auto* pDetail = new TyDbViewRepDetailDefinition;
    pDetail->setDisplayFullBoundary(displayFullBoundary);
    TyDbObjectId detailId;
    ASSERT_EQ(mpDatabase->addTyDbObject(detailId, pDetail), Tyrn::eOk);
    pDetail->close();
    // The definition is closed and has its id by now. A second call replaces the first definition
    // in the view's list.
    TyDbImpViewRepTestPeer::setCutDefinitionIds(imp(), {detailId});
}

std::string classNameOf(TyDbObjectId entityId)
{
    const TyRxClass* pClass = entityId.objectClass();
    return pClass ? TyString(pClass->name()).utf8() : std::string();
}

TyDb::Visibility visibilityOf(TyDbObjectId entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    // A failed open fails the test as well, so the kVisible returned in that case cannot pass
    // unnoticed.
    EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
    return pEntity ? pEntity->visibility() : TyDb::kVisible;
}

TyString layerNameOf(TyDbObjectId entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    return pEntity ? pEntity->layer() : TyString();
}

std::optional<StoredEdgeId> storedEdgeIdOf(TyDbObjectId entityId)
{
    const auto values = storedValuesOf(entityId, u"TYRN_VIEW_EDGE_ID");
    // Exactly four values are needed, and they fill StoredEdgeId in the order of its members.
    if (!values || values->size() != 4)
        return std::nullopt;
    return StoredEdgeId{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
}

std::optional<std::vector<int32_t>> storedEdgeTypeOf(TyDbObjectId entityId)
{
    return storedValuesOf(entityId, u"TYRN_VIEW_EDGE_TYPE");
}

std::vector<uint8_t> oneBodyStream(uint64_t bodyId, uint8_t flags, const std::vector<TyHvResultStreamWriter::Edge>& edges)
{
    TyHvResultStreamWriter writer;
    TyHvResultStreamWriter::Header header;
    header.upVector = TyGeVector3d(0, 0, 1);
    header.eye = TyGePoint3d(0, -10, 0);
    writer.header(header);
    TyHvResultStreamWriter::Body body;
    body.bodyId = bodyId;
    body.flags = flags;
    writer.body(body);
    for (const TyHvResultStreamWriter::Edge& edge : edges)
        writer.edge(edge);
    // Both end marks are written even when there are no edges, so an empty list still gives a
    // complete stream.
    writer.endOfEdges().endOfBodies();
    return writer.bytes();
}
