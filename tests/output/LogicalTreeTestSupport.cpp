/*
 * Gives each test a running host and an empty drawing, builds a sample logical tree on entities of
 * that drawing, and writes trees out as text. fillSampleTree picks ids and bit patterns that
 * change visibly if a value is narrowed or loses its sign. describe walks the tree from body to
 * feature to edge by index, and the helpers in the unnamed namespace format the single values. Two
 * trees are compared by comparing their texts, so a field that is left out of the text is not
 * compared at all.
 */
#include "LogicalTreeTestSupport.h"

#include "TyHvHost.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "output/TyHvDrawingViewOutput.h"
#include "rx/TyRxClass.h"

#include <cstdio>
#include <sstream>

TYRX_DXF_DEFINE_MEMBERS(TyDbLogicalTestEntity, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYLOGICALTESTENTITY", u"TyLogicalTests");

// The order matters: the host comes first, then the test class is registered and the class
// hierarchy rebuilt to take it in, and only then is a database made that can hold such entities.
void LogicalTreeTest::SetUp()
{
    TyHvHost::start();
    TyDbLogicalTestEntity::rxInit();
    tyrxBuildClassHierarchy();
    mpDatabase = std::make_unique<TyDbDatabase>();
}

void LogicalTreeTest::TearDown()
{
    // The database must go while the host is still running, the reverse of the order in SetUp.
    mpDatabase.reset();
    TyHvHost::stop();
}

TyDbObjectId LogicalTreeTest::addEntity()
{
    TyDbObjectPointer<TyDbBlockTableRecord> pSpace(mpDatabase->modelSpaceId(), TyDb::kForWrite);
    TyDbLogicalTestEntity* pEntity = new TyDbLogicalTestEntity;
    TyDbObjectId id;
    EXPECT_EQ(pSpace->appendTyDbEntity(id, pEntity), Tyrn::eOk);
    // Closing ends the write access, so that visibilityOf, setVisibility and the code under test
    // can open the entity by its id.
    pEntity->close();
    return id;
}

TyDb::Visibility LogicalTreeTest::visibilityOf(TyDbObjectId entityId)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForRead);
    EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
    // A failed open is already recorded by the EXPECT above. The function returns a value, so
    // ASSERT cannot be used here, and kVisible is only a filler that lets the test run on.
    return pEntity ? pEntity->visibility() : TyDb::kVisible;
}

void LogicalTreeTest::setVisibility(TyDbObjectId entityId, TyDb::Visibility visibility)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    // ASSERT leaves only this helper. The calling test carries on unless it checks for fatal
    // failures itself.
    ASSERT_EQ(pEntity.openStatus(), Tyrn::eOk);
    pEntity->setVisibility(visibility);
}

void LogicalTreeTest::fillSampleTree(TyDbViewRepLogical& tree)
{
    // Apart from its flags this body keeps its defaults, so a round trip also covers a body whose
    // guid, transform and path were not set.
    TyDbBodyInstanceRep* pFirst = tree.addBodyInstanceRep(7);
    pFirst->setFlags(TyDbBodyInstanceRep::kReference | TyDbBodyInstanceRep::kShowHiddenLine);
    TyDbEdgeRep* pPlain = pFirst->addFeatureRep(1)->addEdgeRep(3);
    pPlain->addEdgeSegment({addEntity(), true});

    // The id is 4294967301, printed as 100000005. Cut to 32 bits it would become 5.
    TyDbBodyInstanceRep* pSecond = tree.addBodyInstanceRep((uint64_t(1) << 32) + 5);
    pSecond->setGuid(sampleGuid());
    pSecond->setFlags(0xA4);
    pSecond->setTransform(TyGeMatrix3d::rotation(0.5, TyGeVector3d(0.0, 0.0, 1.0), TyGePoint3d(1.0, 2.0, 3.0)));
    pSecond->setOccPath({0x8000000000000001ull, 42, 0xFFFFFFFFull});

    TyDbFeatureRep* pLow = pSecond->addFeatureRep(4);
    // Edge ids are signed. Read as unsigned, -2049 would be 4294965247 and would sort after edge 0
    // instead of before it.
    TyDbEdgeRep* pSilhouette = pLow->addEdgeRep(-2049);
    pSilhouette->setEdgeType(8);
    pSilhouette->addEdgeSegment({addEntity(), true});
    pSilhouette->addEdgeSegment({addEntity(), false});
    pSilhouette->setEdgeFeatureType(0x80000002u);
    pSilhouette->setFullEdgeCurve(new TyGeCircArc3d(TyGePoint3d(1.0, 1.0, 0.0), TyGeVector3d(0.0, 0.0, 1.0), 2.5));
    TyDbEdgeRep* pThread = pLow->addEdgeRep(0);
    pThread->setEdgeType(4);
    pThread->addEdgeSegment({addEntity(), true});
    pThread->setFullEdgeCurve(new TyGeLineSeg3d(TyGePoint3d(0.0, 0.0, 0.0), TyGePoint3d(0.0, 0.0, 10.0)));
    auto* pInfo = new tybr::DVO::ThreadInfo;
    pInfo->mFaceId = 0xFFFFF7FEu;
    pInfo->mPairs.append(std::pair<uint32_t, uint32_t>(1u, 0xFFFFFFFFu));
    pInfo->mPairs.append(std::pair<uint32_t, uint32_t>(0x80000000u, 2u));
    pInfo->mAxisPoint.set(0.0, 0.0, -1.5);
    pInfo->mAxisDirection.set(0.0, 0.0, 1.0);
    pThread->setThreadInfo(pInfo);

    // Read as a signed 32-bit number this id is -1, so a signed comparison would put the feature
    // before feature 4 and change the order of the lines in describe.
    TyDbFeatureRep* pHigh = pSecond->addFeatureRep(0xFFFFFFFFu);
    pHigh->addEdgeRep(12)->addEdgeSegment({addEntity(), false});
}

GUID sampleGuid()
{
    return GUID{0x80000001u, 0x8002u, 0x8003u, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0xFF}};
}

namespace {

std::string hexOf(uint64_t value)
{
    // 64 bits take at most 16 hex digits, which with the terminator fit in 24 characters.
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string numberOf(double value)
{
    char text[32];
    // 17 significant digits tell any two different finite doubles apart, so equal text means equal
    // values and not merely close ones; 0.1 prints as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string pointOf(const TyGePoint3d& point)
{
    return "(" + numberOf(point.x) + " " + numberOf(point.y) + " " + numberOf(point.z) + ")";
}

// hexOf does not pad with zeros, so the separators are needed: bytes 01 23 give "1.23." and bytes
// 12 03 give "12.3.", which would otherwise both read 123.
std::string guidOf(const GUID& guid)
{
    std::string text = hexOf(guid.Data1) + "-" + hexOf(guid.Data2) + "-" + hexOf(guid.Data3) + "-";
    for (uint8_t byte : guid.Data4)
        text += hexOf(byte) + ".";
    return text;
}

// Describes a curve by its type number and three sample points, not by its defining data. Curves
// of one type that agree at those points get the same text.
std::string curveOf(const TyGeCurve3d* pCurve)
{
    if (!pCurve)
        return "none";
    TyGePoint3dArray points;
    pCurve->getSamplePoints(3, points);
    std::string text = "kind " + std::to_string(pCurve->type());
    for (const TyGePoint3d& point : points)
        text += " " + pointOf(point);
    return text;
}

void describeEdge(std::ostringstream& out, const TyDbEdgeRep& edge, const TyDbFeatureRep& feature)
{
    out << "    edge " << edge.id() << " type " << edge.edgeType() << " bits " << hexOf(edge.edgeFeatureType())
        << (edge.isObsolete() ? " obsolete" : "") << "\n";
    if (edge.parent() != &feature)
        out << "      wrong parent\n";
    TyDbEdgeSegmentArray segments;
    edge.edgeSegments(segments);
    for (const TyDbEdgeSegment& segment : segments)
        out << "      segment " << hexOf(segment.first.handle().value()) << (segment.second ? " visible" : " hidden")
            << "\n";
    // The caller owns the curve that fullEdgeCurve returns, hence the unique_ptr. The thread data
    // below is only read through its pointer and not deleted.
    std::unique_ptr<TyGeCurve3d> pCurve(edge.fullEdgeCurve());
    out << "      curve " << curveOf(pCurve.get()) << "\n";
    if (const tybr::DVO::ThreadInfo* pInfo = edge.getThreadInfo()) {
        // Adding the direction to the origin turns the vector into a point with the same
        // coordinates, so that pointOf can print it.
        out << "      thread face " << hexOf(pInfo->mFaceId) << " axis " << pointOf(pInfo->mAxisPoint) << " "
            << pointOf(TyGePoint3d::kOrigin + pInfo->mAxisDirection);
        for (const auto& pair : pInfo->mPairs)
            out << " [" << hexOf(pair.first) << " " << hexOf(pair.second) << "]";
        out << "\n";
    }
}

void describeBody(std::ostringstream& out, const TyDbBodyInstanceRep& body, const TyDbViewRepLogical& tree)
{
    out << "body " << hexOf(body.id()) << " guid " << guidOf(body.guid()) << " flags " << hexOf(body.flags()) << "\n";
    if (body.parent() != &tree)
        out << "  wrong parent\n";
    out << "  transform";
    for (const auto& row : body.transform().entry)
        for (double value : row)
            out << " " << numberOf(value);
    out << "\n  path";
    for (uint64_t id : body.occPath())
        out << " " << hexOf(id);
    out << "\n";
    // The pointer declared in the condition ends the loop at the first index without a feature, so
    // no count is needed. The edge loop below works the same way.
    for (int32_t n = 0; const TyDbFeatureRep* pFeature = body.getFeatureRepByIndex(n); ++n) {
        out << "  feature " << hexOf(pFeature->id()) << "\n";
        if (pFeature->parent() != &body)
            out << "    wrong parent\n";
        for (int32_t e = 0; const TyDbEdgeRep* pEdge = pFeature->getEdgeRepByIndex(e); ++e)
            describeEdge(out, *pEdge, *pFeature);
    }
}

}

std::string describe(const TyDbViewRepLogical& tree)
{
    std::ostringstream out;
    for (int32_t n = 0; const TyDbBodyInstanceRep* pBody = tree.getBodyInstanceRepByIndex(n); ++n)
        describeBody(out, *pBody, tree);
    return out.str();
}
