#pragma once
// What the output sink's tests share: a metric drawing with a drawing view and its geometry
// block, an events interface that names each view-edge layer after its kind, a regeneration of
// the view from a result stream through the result reader into the sink, and the measures the
// tests pin (entities per class, total curve length, extended data).
#include "border/TyDbViewProp.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGeMatrix3d.h"
#include "ge/TyGePoint3d.h"
#include "pal/TyArray.h"
#include "viewrep/TyDbImpViewRep.h"

#include "TyHvRecordingEventReactor.h"
#include "TyHvResultStreamWriter.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TyDbViewRep;
class TyDbViewRepLogical;

// Reaches the private parts of the view implementation that the view's regeneration and
// editing will set: the logical tree it makes on first need and its cut definitions.
class TyDbImpViewRepTestPeer {
public:
    static TyDbViewRepLogical* logical(TyDbImpViewRep& imp) { return imp._logical(); }
    static void setCutDefinitionIds(TyDbImpViewRep& imp, const TyArray<TyDbObjectId>& ids);
};

// Names the layer of each view-edge kind "VE_<kind>".
class TyHvKindLayerEvents : public TyHvRecordingEventReactor {
public:
    void getViewEdgeLayerName(int32_t edgeStyleType, TyString& name) override;
};

// The identity of a view curve as its "TYRN_VIEW_EDGE_ID" data stores it.
struct StoredEdgeId {
    int32_t edgeIndex = 0;
    int32_t featureId = 0;
    int32_t bodyIdHigh = 0;
    int32_t bodyIdLow = 0;
    bool operator==(const StoredEdgeId&) const = default;
};

class SinkTest : public ::testing::Test {
protected:
    struct Regeneration {
        TyGePoint3d minPoint;
        TyGePoint3d maxPoint;
        bool extentsEmpty = true;
        TyArray<TyDbObjectId> drawOrder;
        Tyrn::ErrorStatus readStatus = Tyrn::eOk;
    };

    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }
    TyDbImpViewRep& imp();
    TyDbViewRepLogical* tree();
    TyDbObjectId blockId() const { return mBlockId; }

    // One regeneration of the view from the stream, as the view drives it; the view stays open
    // for write throughout. The view is first given its logical tree unless told otherwise.
    Regeneration regenerate(const std::vector<uint8_t>& stream, bool withTree = true);
    // The reference-edge line type and view transform the next regenerations are given.
    TyDbViewProp::LineType mLineType = TyDbViewProp::kAsParts;
    TyGeMatrix3d mViewTransform;

    // The block's entities that are not erased, in block order.
    TyDbObjectIdArray blockEntities() const;
    // Entities of the block per exact class name.
    std::map<std::string, int> countsByClass() const;
    // The total length of the block's curve entities.
    double totalCurveLength() const;

    // A detail definition owned by the view, showing its full boundary or not.
    void giveViewDetailDefinition(bool displayFullBoundary);

    TyHvKindLayerEvents mEvents;

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbViewRep* mpView = nullptr;
    TyDbObjectId mBlockId;
};

// Reading back from an entity id.
std::string classNameOf(TyDbObjectId entityId);
TyDb::Visibility visibilityOf(TyDbObjectId entityId);
TyString layerNameOf(TyDbObjectId entityId);
std::optional<StoredEdgeId> storedEdgeIdOf(TyDbObjectId entityId);
// The values of the "TYRN_VIEW_EDGE_TYPE" data; none without it.
std::optional<std::vector<int32_t>> storedEdgeTypeOf(TyDbObjectId entityId);

// A stream of one body (id, flags) with the edges given, ended as the engine ends it.
std::vector<uint8_t> oneBodyStream(uint64_t bodyId, uint8_t flags, const std::vector<TyHvResultStreamWriter::Edge>& edges);
