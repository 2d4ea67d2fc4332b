/*
 * Builds synthetic edge results, regenerates one view's geometry block from them again and again,
 * and hands what is stored after each run to a receiver. Each pass encodes a stream, reads it
 * through a sink into the block, then files the block's entities, its draw order and the view. The
 * drawing lives through the whole series, so each regeneration meets what earlier ones left
 * behind. The digest receiver depends on call order: a title opens a line, a part starts a hash,
 * and the next title, part or request for the lines closes that hash.
 */
#include "RegenerationBytes.h"

#include "SinkTestSupport.h"
#include "TyHvResultStreamWriter.h"
#include "db/TyDbBlockTable.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbEntity.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "db/TyDbSortentsTable.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeKnotVector.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGeNurbCurve3d.h"
#include "ge/TyGePolyline3d.h"
#include "output/TyDbViewRepLogical.h"
#include "output/TyDbViewRepOutput.h"
#include "output/TyHvResultReader.h"
#include "rx/TyRxClass.h"
#include "viewrep/TyDbViewRep.h"

#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The last body takes the remainder: 700 edges give one body of 400 and one of 300.
constexpr int kEdgesPerBody = 400;

// The curves one result draws from: every kind the sink makes entities of, moved by `shift` so
// that each regeneration gives reused entities other values.
struct Curves {
    // The front and back arcs are the two halves of the same circle, from pi to 2 pi and from 0 to
    // pi, so together they cover the full curve given beside them.
    explicit Curves(double shift)
        : circle(TyGePoint3d(5 + shift, 5, 0), TyGeVector3d::kZAxis, 2.0),
          front(TyGePoint3d(5 + shift, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, std::numbers::pi,
                2 * std::numbers::pi),
          back(TyGePoint3d(5 + shift, 5, 0), TyGeVector3d::kZAxis, TyGeVector3d::kXAxis, 2.0, 0.0, std::numbers::pi),
          ellipse(TyGePoint3d(shift, 2, 0), TyGeVector3d::kXAxis, TyGeVector3d::kYAxis, 3.0, 1.0, 0.2, 2.5)
    {
        TyGePoint3dArray points;
        points.append(TyGePoint3d(shift, 0, 0));
        points.append(TyGePoint3d(shift + 1, 2, 0));
        points.append(TyGePoint3d(shift + 3, 1, 0));
        points.append(TyGePoint3d(shift + 4, 3, 0));
        polyline = TyGePolyline3d(points);
        // A cubic over four control points needs 4 + 3 + 1 = 8 knots; with each end repeated four
        // times the curve is a single span that starts and ends on the outer points.
        const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
        nurbs = TyGeNurbCurve3d(3, TyGeKnotVector(8, knots), points);
    }

    TyGeCircArc3d circle;
    TyGeCircArc3d front;
    TyGeCircArc3d back;
    TyGeEllipArc3d ellipse;
    TyGePolyline3d polyline;
    TyGeNurbCurve3d nurbs;
};

// A result of `edgeCount` edges in bodies of 400, the step number choosing which edges and
// bodies take part, their kinds and their places.
std::vector<uint8_t> resultOfStep(int edgeCount, int step)
{
    TyHvResultStreamWriter writer;
    TyHvResultStreamWriter::Header header;
    header.label = u"Dump";
    header.eye = TyGePoint3d(0, 0, 100);
    header.upVector = TyGeVector3d(0, 1, 0);
    writer.header(header);
    const Curves curves(0.5 * step);
    // Edges hold the addresses of these lines and of the curves above, so both must outlive the
    // loops, and the vector must not grow once an edge points into it.
    std::vector<TyGeLineSeg3d> lines;
    lines.reserve(size_t(edgeCount));
    for (int i = 0; i < edgeCount; ++i)
        lines.emplace_back(TyGePoint3d(i, step, 0), TyGePoint3d(i, step + 1 + i % 3, 0));
    for (int first = 0; first < edgeCount; first += kEdgesPerBody) {
        TyHvResultStreamWriter::Body body;
        const int bodyNumber = first / kEdgesPerBody;
        // Odd steps raise the low word of every odd-numbered body by one, so those bodies change
        // identity between steps while even ones keep theirs. At step 1, bodies 1 and 2 both have
        // low word 3 and differ only in the high word, 1 against 2.
        body.bodyId = (uint64_t(bodyNumber % 3) << 32) + uint64_t(bodyNumber + 1 + (step % 2) * (bodyNumber % 2));
        body.occPath = {1, body.bodyId};
        body.transform = TyGeMatrix3d::translation(TyGeVector3d(double(first), double(step), 0));
        body.flags = bodyNumber % 4 == 1 ? uint8_t(0x20) : bodyNumber % 4 == 3 ? uint8_t(0x01) : uint8_t(0);
        writer.body(body);
        for (int i = first; i < std::min(first + kEdgesPerBody, edgeCount); ++i) {
            TyHvResultStreamWriter::Edge edge;
            // Odd steps double the index, so the third edge of a body is 2 at step 0 and 4 at step
            // 1, and only some identities recur from one step to the next.
            edge.index = (i - first) * (1 + step % 2);
            // Features grow with the step, which moves edges between them: the edge at offset 20
            // belongs to feature 2 at step 0 (20 / 8) and to feature 1 at step 5 (20 / 13).
            edge.featureId = uint32_t((i - first) / (8 + step));
            const TyGeLineSeg3d& line = lines[size_t(i)];
            // The first matching divisor wins, so a sum of 104, divisible by both 8 and 13, gives
            // a circle. Adding the step makes an edge change kind: edge 8 is a circle at step 0,
            // but at step 1 its sum is 9 and it becomes a plain line. Reordering the branches
            // changes the stored bytes.
            if ((i + step) % 8 == 0) {
                edge.pFullCurve = &curves.circle;
                edge.segments = {{&curves.front, true}, {&curves.back, false}};
            } else if ((i + step) % 13 == 0) {
                edge.segments = {{&curves.ellipse, true}};
            } else if ((i + step) % 29 == 0) {
                edge.segments = {{&curves.polyline, (i % 2) == 0}};
            } else if ((i + step) % 31 == 0) {
                edge.segments = {{&curves.nurbs, true}};
            } else if ((i + step) % 37 == 0) {
                edge.engineType = 15;
                edge.segments = {{&line, true}};
            } else if ((i + step) % 41 == 0) {
                edge.engineType = 3;
                edge.thread.faceId = uint32_t(i);
                // The face id follows the edge and the second pair follows the step, so thread
                // data differs between edges and between regenerations.
                edge.thread.pairs = {{1, 2}, {3, uint32_t(step)}};
                edge.thread.axisPoint = TyGePoint3d(i, 0, 0);
                edge.thread.axisDirection = TyGeVector3d::kZAxis;
                edge.segments = {{&line, true}};
            } else if ((i + step) % 17 == 0) {
                edge.engineType = 5;
                edge.segments = {{&line, true}, {&line, false}};
            } else if ((i + step) % 11 == 0) {
                edge.segments = {{&line, false}};
            } else {
                edge.segments = {{&line, true}};
            }
            writer.edge(edge);
        }
        writer.endOfEdges();
    }
    writer.endOfBodies();
    return writer.bytes();
}

std::string handleText(const TyDbObjectId& id)
{
    return std::to_string(id.handle().value());
}

void filed(TyHvRegenerationBytesReceiver& receiver, const TyDbMemoryDwgFiler& filer)
{
    receiver.bytes(filer.data(), filer.size());
}

void giveBlock(TyHvRegenerationBytesReceiver& receiver, TyDbDatabase* pDb, const TyDbObjectId& blockId)
{
    TyDbObjectPointer<TyDbBlockTableRecord> pBlock(blockId, TyDb::kForWrite);
    receiver.part("entities");
    for (const TyDbObjectId& id : pBlock->entityIds()) {
        TyDbObjectPointer<TyDbEntity> pEntity(id, TyDb::kForRead);
        // An entity that cannot be opened is still reported, with its handle and status, so it
        // counts in the output instead of silently dropping out.
        if (pEntity.openStatus() != Tyrn::eOk) {
            receiver.text("entity " + handleText(id) + " not open " + std::to_string(int(pEntity.openStatus())));
            continue;
        }
        receiver.text("entity " + handleText(id) + " " + TyString(pEntity->isA()->name()).utf8());
        // A new filer for each entity keeps the records apart, each handed over with its own
        // length.
        TyDbMemoryDwgFiler filer(pDb);
        pEntity->dwgOutFields(&filer);
        filed(receiver, filer);
    }
    receiver.part("draw order");
    TyDbSortentsTable* pTable = nullptr;
    if (pBlock->getSortentsTable(pTable, TyDb::kForRead, false) != Tyrn::eOk) {
        receiver.text("no draw order");
        return;
    }
    TyDbMemoryDwgFiler filer(pDb);
    pTable->dwgOutFields(&filer);
    pTable->close();
    filed(receiver, filer);
}

void giveView(TyHvRegenerationBytesReceiver& receiver, TyDbDatabase* pDb, TyDbViewRep* pView)
{
    TyDbMemoryDwgFiler filer(pDb);
    pView->dwgOutFields(&filer);
    receiver.part("view");
    filed(receiver, filer);
    TyDbMemoryDxfFiler text(pDb);
    TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView))->dxfOutFields(&text);
    receiver.part("tree");
    receiver.text(text.toText().utf8());
}

// A view in the named-objects dictionary, given its logical tree, and its geometry block.
struct SeriesDrawing {
    SeriesDrawing() : pDatabase(std::make_unique<TyDbDatabase>())
    {
        pDatabase->setMeasurement(TyDb::kMetric);
        pView = new TyDbViewRep;
        TyDbObjectId viewId;
        {
            TyDbObjectPointer<TyDbDictionary> pDictionary(pDatabase->namedObjectsDictionaryId(), TyDb::kForWrite);
            pDictionary->setAt(u"DUMPVIEW", pView, viewId);
        }
        TyDbImpViewRepTestPeer::logical(*TyDbImpViewRep::of(pView));
        TyDbObjectPointer<TyDbBlockTable> pBlocks(pDatabase->blockTableId(), TyDb::kForWrite);
        TyDbObjectPointer<TyDbBlockTableRecord> pBlock;
        pBlock.create();
        pBlock->setName(u"DUMPVIEW_GEOMETRY");
        pBlocks->add(blockId, pBlock.object());
    }
    // The view stays open from construction on, as every regeneration and filing uses the raw
    // pointer. This body runs before the members are destroyed, so the view is closed while its
    // database still exists.
    ~SeriesDrawing() { pView->close(); }

    std::unique_ptr<TyDbDatabase> pDatabase;
    TyDbViewRep* pView = nullptr;
    TyDbObjectId blockId;
};

// One regeneration of the drawing's view from `stream`, its status and extents handed over.
bool regenerate(TyHvRegenerationBytesReceiver& receiver, SeriesDrawing& drawing, const std::vector<uint8_t>& stream,
                int size, int step)
{
    TyDbBlockTableRecord* pBlock = nullptr;
    if (tydbOpenObject(pBlock, drawing.blockId, TyDb::kForWrite) != Tyrn::eOk)
        return false;
    TyDbViewRepOutput sink(TyDbImpViewRep::of(drawing.pView), nullptr, pBlock);
    // Steps 2 and 5 turn the reference lines off; the other steps treat them as parts.
    sink.setReferenceLineType(step % 3 == 2 ? TyDbViewProp::kAsOff : TyDbViewProp::kAsParts);
    tybr::DVO::ResultReader reader(stream.data(), stream.size(), &sink);
    reader.readAll();
    const Tyrn::ErrorStatus status = reader.status();
    // Runs after the reader has delivered all edges, and before the block is closed.
    sink.applyDrawOrder();
    receiver.regeneration("regeneration " + std::to_string(step) + " of " + std::to_string(size) + " status "
                          + std::to_string(int(status)));
    receiver.part("extents");
    const TyGePoint3d& low = sink.minPoint();
    const TyGePoint3d& high = sink.maxPoint();
    // The points go over as they lie in memory, so a difference in the last bit of a coordinate
    // shows.
    receiver.bytes(reinterpret_cast<const uint8_t*>(&low), sizeof low);
    receiver.bytes(reinterpret_cast<const uint8_t*>(&high), sizeof high);
    // giveBlock opens this same block again right after the return.
    pBlock->close();
    return status == Tyrn::eOk;
}

}

bool tyhvRunRegenerationSeries(TyHvRegenerationBytesReceiver& receiver)
{
    SeriesDrawing drawing;
    // The same result three times in a row, as most regenerations are in use, between results
    // that grow, shrink and change.
    const std::pair<int, int> results[] = {{1200, 0}, {3000, 1}, {700, 2}, {3000, 3},
                                           {3000, 3}, {3000, 3}, {2000, 4}, {4000, 5}};
    for (const auto& [size, step] : results) {
        // The block and view are handed over even when the read failed, so the receiver gets the
        // state of the failing run before the series stops.
        const bool whole = regenerate(receiver, drawing, resultOfStep(size, step), size, step);
        giveBlock(receiver, drawing.pDatabase.get(), drawing.blockId);
        giveView(receiver, drawing.pDatabase.get(), drawing.pView);
        if (!whole)
            return false;
    }
    return true;
}

void TyHvRegenerationDigest::regeneration(const std::string& title)
{
    // The last part of the previous regeneration must be closed before the new title is added, or
    // its digest would land on the wrong line.
    endPart();
    mLines.push_back(title);
}

void TyHvRegenerationDigest::part(const std::string& part)
{
    // Has to come first, since it still needs the old name and hash that the next lines overwrite.
    // The hash then restarts at the FNV-1a offset basis, which makes each part's digest
    // independent of the others.
    endPart();
    mPart = part;
    mHash = 14695981039346656037ull;
}

void TyHvRegenerationDigest::text(const std::string& line)
{
    add(reinterpret_cast<const uint8_t*>(line.data()), line.size());
    // The line end goes into the hash too, so "ab" then "c" differs from "a" then "bc".
    const uint8_t end = '\n';
    add(&end, 1);
}

void TyHvRegenerationDigest::bytes(const uint8_t* pBytes, size_t count)
{
    // Hashing the length first marks where each record begins, so bytes moving from one record to
    // its neighbour change the digest, and an empty record still counts.
    const uint64_t length = count;
    add(reinterpret_cast<const uint8_t*>(&length), sizeof length);
    add(pBytes, count);
}

const std::vector<std::string>& TyHvRegenerationDigest::lines()
{
    // Closes the part still open at the end of the series. Calling this again adds nothing,
    // because the part name is cleared once written.
    endPart();
    return mLines;
}

// FNV-1a: each byte is XORed in before the multiplication by the FNV prime, which wraps modulo
// 2^64.
void TyHvRegenerationDigest::add(const uint8_t* pBytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        mHash = (mHash ^ pBytes[i]) * 1099511628211ull;
}

// Appends the digest of the part just given to the line of its regeneration.
void TyHvRegenerationDigest::endPart()
{
    // Without an open part or a title line there is nothing to append or nowhere to put it.
    if (mPart.empty() || mLines.empty())
        return;
    // Sixteen hex digits and the terminating null take 17 characters; zero padding keeps every
    // digest the same width.
    char digest[20];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(mHash));
    mLines.back() += "; " + mPart + " " + digest;
    mPart.clear();
}
