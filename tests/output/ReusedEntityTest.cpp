// Regenerations over the entities of the previous one: an entity given again the geometry it
// holds is left unwritten (no reactor hears of it, no undo record is taken), one whose geometry
// changed is written as ever, and what every entity files is what writing it would have filed.
#include "SinkTestSupport.h"
#include "TyHvAllocationSweep.h"
#include "TyHvWholeRecordChecks.h"

#include "db/TyDbBlockTable.h"
#include "db/TyDbEntity.h"
#include "db/TyDbMText.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbObjectReactor.h"
#include "db/TyDbUndoController.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeKnotVector.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"

#include <chrono>
#include <map>
#include <set>
#include <string>

namespace Sweep = TyHvAllocationSweep;

namespace {

using Edge = TyHvResultStreamWriter::Edge;
constexpr uint8_t kPointEngineType = 15;

// One curve of each kind the sink makes an entity of, placed by `shift`: an edge given another
// shift gets other values in every setter of its entity.
struct KindCurves {
    KindCurves(int slot, double shift)
        : line(TyGePoint3d(slot, 0, 0), TyGePoint3d(slot + 0.1 * shift, 1 + shift, 0)),
          circle(TyGePoint3d(20 + slot + shift, 5, 0), TyGeVector3d::kZAxis, 2.0 + shift),
          arc(TyGePoint3d(40 + slot + shift, 0, -1), TyGeVector3d(1, -2, 0.5 + shift).normal(),
              TyGeVector3d(1, -2, 0.5 + shift).normal().perpVector().normal(), 2.5 + shift, 0.4 + 0.1 * shift,
              2.9 + 0.1 * shift),
          ellipse(TyGePoint3d(60 + slot + shift, 2, 0), TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 3.0 + shift, 1.0,
                  0.2 + 0.1 * shift, 2.5)
    {
        const TyGePoint3dArray points{TyGePoint3d(80 + slot, 0, 0), TyGePoint3d(81 + slot, 2 + shift, 0),
                                      TyGePoint3d(83 + slot, 1, 0), TyGePoint3d(84 + slot, 3, 0)};
        nurbs = TyGeNurbCurve3d(3, TyGeKnotVector(TyArray<double>{0, 0, 0, 0, 1, 1, 1, 1}), points);
    }

    TyGeLineSeg3d line;
    TyGeCircArc3d circle;
    TyGeCircArc3d arc;
    TyGeEllipArc3d ellipse;
    TyGeNurbCurve3d nurbs;
};

// Two edges of each kind, a visible line, a hidden line, a circle, an arc, an ellipse, a spline
// and a point: the even edge of each pair placed by `stayShift`, the odd one by `moveShift`.
std::vector<uint8_t> resultOf(double stayShift, double moveShift)
{
    const KindCurves curves[2] = {KindCurves(0, stayShift), KindCurves(1, moveShift)};
    std::vector<Edge> edges;
    for (int pair = 0; pair < 7; ++pair) {
        for (int odd = 0; odd < 2; ++odd) {
            const KindCurves& c = curves[odd];
            Edge edge;
            edge.index = 2 * pair + odd;
            edge.featureId = 1;
            const TyGeCurve3d* segments[7] = {&c.line, &c.line, &c.circle, &c.arc, &c.ellipse, &c.nurbs, &c.line};
            edge.segments = {{segments[pair], pair != 1}};
            if (pair == 6)
                edge.engineType = kPointEngineType;
            edges.push_back(edge);
        }
    }
    return oneBodyStream(1, 0, edges);
}

// An entity's filed record after its own handle: what a regeneration stores in an entity,
// whichever entity of the class it reuses or makes.
std::vector<uint8_t> recordAfterHandle(const TyDbObject* pObject)
{
    TyDbMemoryDwgFiler filer(pObject->database());
    EXPECT_EQ(pObject->dwgOutFields(&filer), Tyrn::eOk);
    filer.rewind();
    TyDbHandle handle;
    EXPECT_EQ(filer.readHandle(&handle), Tyrn::eOk);
    return std::vector<uint8_t>(filer.data() + filer.tell(), filer.data() + filer.size());
}

// Hears every entity it is added to being changed: its first write-enable and the close of a
// write opening that changed it.
class ChangeRecorder : public TyDbObjectReactor {
public:
    void openedForModify(const TyDbObject* pObject) override { openedForModifyIds.insert(pObject->objectId()); }
    void modified(const TyDbObject* pObject) override { modifiedIds.insert(pObject->objectId()); }

    std::set<TyDbObjectId> openedForModifyIds;
    std::set<TyDbObjectId> modifiedIds;
};

class ReusedEntityTest : public SinkTest {
protected:
    // The live entities of the block by the index of their edge, with their class and filed
    // record.
    struct Filed {
        TyDbObjectId id;
        std::string className;
        std::vector<uint8_t> record;
        bool operator==(const Filed&) const = default;
    };
    std::map<int32_t, Filed> filedByEdge() const
    {
        std::map<int32_t, Filed> filed;
        for (const TyDbObjectId& id : blockEntities()) {
            if (id.isErased())
                continue;
            const std::optional<StoredEdgeId> edgeId = storedEdgeIdOf(id);
            EXPECT_TRUE(edgeId.has_value());
            TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
            EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk);
            if (!edgeId || !pEntity)
                continue;
            filed[edgeId->edgeIndex] = {id, classNameOf(id), TyHvWholeRecord::binaryRecordOf(pEntity.object())};
        }
        return filed;
    }

    // The entities of the edges whose index is odd: those `resultOf` moves.
    static std::set<TyDbObjectId> oddEdgeEntities(const std::map<int32_t, Filed>& filed)
    {
        std::set<TyDbObjectId> ids;
        for (const auto& [edgeIndex, entity] : filed) {
            if (edgeIndex % 2 == 1)
                ids.insert(entity.id);
        }
        return ids;
    }

    // Regenerates twice from the first result: the second regeneration gives each pooled entity
    // another edge, and from then on each entity gets its own edge again.
    void regenerateIntoSettledEntities(const std::vector<uint8_t>& stream)
    {
        regenerate(stream);
        regenerate(stream);
    }

    // One regeneration as the view drives it, the block held by a pointer that closes it on
    // every way out: the first failure the reader or the sink answers.
    Tyrn::ErrorStatus regenerateAnswering(const std::vector<uint8_t>& stream)
    {
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId(), TyDb::kForWrite);
        if (pBlock.openStatus() != Tyrn::eOk)
            return pBlock.openStatus();
        TyDbViewRepOutput sink(&imp(), nullptr, pBlock.object());
        sink.setReferenceLineType(mLineType);
        sink.setViewTransform(mViewTransform);
        tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
        reader.readAll();
        sink.applyDrawOrder();
        return reader.status() != Tyrn::eOk ? reader.status() : sink.status();
    }
};

TEST_F(ReusedEntityTest, OnlyEntitiesWhoseGeometryChangedAreWrittenAndEachFilesWhatWritingItFiles)
{
    regenerateIntoSettledEntities(resultOf(0, 0));
    const std::map<int32_t, Filed> before = filedByEdge();
    ASSERT_EQ(before.size(), 14u);
    const std::map<std::string, int> counts = countsByClass();
    EXPECT_EQ(counts, (std::map<std::string, int>{{"TyDbArc", 2},
                                                  {"TyDbCircle", 2},
                                                  {"TyDbEllipse", 2},
                                                  {"TyDbLine", 4},
                                                  {"TyDbPoint", 2},
                                                  {"TyDbSpline", 2}}));
    ChangeRecorder recorder;
    for (const auto& [edgeIndex, entity] : before)
        TyDbObjectPointer<TyDbEntity>(entity.id, TyDb::kForRead)->addReactor(&recorder);

    regenerate(resultOf(0, 1));
    const std::map<int32_t, Filed> reused = filedByEdge();
    ASSERT_EQ(reused.size(), before.size());
    const std::set<TyDbObjectId> moved = oddEdgeEntities(before);
    EXPECT_EQ(recorder.modifiedIds, moved);
    EXPECT_EQ(recorder.openedForModifyIds, moved);
    for (const auto& [edgeIndex, entity] : reused) {
        SCOPED_TRACE(entity.className + " of edge " + std::to_string(edgeIndex));
        EXPECT_EQ(entity.id, before.at(edgeIndex).id);
        EXPECT_EQ(entity.record == before.at(edgeIndex).record, edgeIndex % 2 == 0);
    }

    // Every entity given other geometry, then the same result again: each is written, and
    // files byte for byte what the one left unwritten filed.
    regenerate(resultOf(2, 2));
    regenerate(resultOf(0, 1));
    EXPECT_EQ(filedByEdge(), reused);

    // Into an emptied block: new entities file what the reused ones file, but for the spline,
    // whose setter is given the control-point tolerance a new spline is made without (as it
    // always was stored).
    std::map<int32_t, std::vector<uint8_t>> reusedRecords;
    for (const auto& [edgeIndex, entity] : reused)
        reusedRecords[edgeIndex] = recordAfterHandle(TyDbObjectPointer<TyDbEntity>(entity.id, TyDb::kForRead).object());
    regenerate(oneBodyStream(1, 0, {}));
    ASSERT_TRUE(filedByEdge().empty());
    regenerate(resultOf(0, 1));
    const std::map<int32_t, Filed> fresh = filedByEdge();
    ASSERT_EQ(fresh.size(), reused.size());
    for (const auto& [edgeIndex, entity] : fresh) {
        SCOPED_TRACE(entity.className + " of edge " + std::to_string(edgeIndex));
        const std::vector<uint8_t> freshRecord =
            recordAfterHandle(TyDbObjectPointer<TyDbEntity>(entity.id, TyDb::kForRead).object());
        EXPECT_EQ(freshRecord == reusedRecords.at(edgeIndex), entity.className != "TyDbSpline");
    }
}

TEST_F(ReusedEntityTest, UndoOfARegenerationOverChangedGeometryPutsTheOldGeometryBack)
{
    regenerateIntoSettledEntities(resultOf(0, 0));
    const std::map<int32_t, Filed> before = filedByEdge();
    db()->undoController()->startUndoGroup();
    regenerate(resultOf(0, 1));
    ASSERT_EQ(db()->undoController()->endUndoGroup(), Tyrn::eOk);
    const std::map<int32_t, Filed> changed = filedByEdge();
    for (const auto& [edgeIndex, entity] : changed)
        EXPECT_EQ(entity.record == before.at(edgeIndex).record, edgeIndex % 2 == 0) << "edge " << edgeIndex;

    EXPECT_EQ(db()->undoController()->undo(), Tyrn::eOk);
    EXPECT_EQ(filedByEdge(), before);
}

// Memory running out anywhere in a regeneration over changed and unchanged entities, inside an
// undo group (the setters record undo state, the comparison of a spline copies its definition),
// leaves no entity taken from a pool open, and a run that answers success stored what a clean
// one stores.
TEST_F(ReusedEntityTest, AFailedAllocationOverReusedEntitiesLeavesEveryEntityClosed)
{
    const std::vector<uint8_t> settled = resultOf(0, 0);
    const std::vector<uint8_t> changed = resultOf(0, 1);
    regenerateIntoSettledEntities(settled);
    ASSERT_EQ(regenerateAnswering(changed), Tyrn::eOk);
    // Runs that fail erase and make entities anew: what each stores is compared, not which it is.
    std::map<int32_t, std::vector<uint8_t>> clean;
    for (const auto& [edgeIndex, entity] : filedByEdge())
        clean[edgeIndex] = recordAfterHandle(TyDbObjectPointer<TyDbEntity>(entity.id, TyDb::kForRead).object());
    for (Sweep::Source source : Sweep::kSources) {
        SCOPED_TRACE(Sweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(
            source, [&] { regenerateIntoSettledEntities(settled); },
            [&] {
                const TyDbUndoGroup group(db());
                return regenerateAnswering(changed);
            },
            [&](uint64_t n, const Sweep::Outcome& outcome) {
                SCOPED_TRACE(n);
                std::map<int32_t, std::vector<uint8_t>> stored;
                for (const TyDbObjectId& id : blockEntities()) {
                    TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead, true);
                    ASSERT_EQ(pEntity.openStatus(), Tyrn::eOk) << "an entity was left open: " << classNameOf(id);
                    const std::optional<StoredEdgeId> edgeId = storedEdgeIdOf(id);
                    if (!id.isErased() && edgeId)
                        stored[edgeId->edgeIndex] = recordAfterHandle(pEntity.object());
                }
                if (!outcome.failed()) {
                    EXPECT_EQ(stored, clean) << "answered success for other entities";
                }
            });
        Sweep::report("regeneration over reused entities", source, runs, started);
    }
}

// An entity of a class the pools do not take is erased when the pools are filled; an erasure that
// runs out of memory (its undo record) leaves it closed all the same.
TEST_F(ReusedEntityTest, AFailedErasureOfAnEntityTheyDoNotPoolLeavesItClosed)
{
    const std::vector<uint8_t> settled = resultOf(0, 0);
    const auto addForeignText = [&] {
        regenerateIntoSettledEntities(settled);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId(), TyDb::kForWrite);
        auto* pText = new TyDbMText;
        TyDbObjectId textId;
        ASSERT_EQ(pBlock->appendTyDbEntity(textId, pText), Tyrn::eOk);
        pText->close();
    };
    for (Sweep::Source source : Sweep::kSources) {
        SCOPED_TRACE(Sweep::nameOf(source));
        const auto started = std::chrono::steady_clock::now();
        const uint64_t runs = Sweep::sweep(
            source, addForeignText,
            [&] {
                const TyDbUndoGroup group(db());
                return regenerateAnswering(settled);
            },
            [&](uint64_t n, const Sweep::Outcome&) {
                SCOPED_TRACE(n);
                for (const TyDbObjectId& id : blockEntities()) {
                    TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead, true);
                    EXPECT_EQ(pEntity.openStatus(), Tyrn::eOk) << "an entity was left open: " << classNameOf(id);
                }
            });
        Sweep::report("regeneration over a block with a foreign entity", source, runs, started);
    }
}

}
