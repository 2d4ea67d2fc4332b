#pragma once
// What the tests of a drawing view's stored form share: a drawing, a cloud-design source and a view
// style of the tests' own, a view that holds a value in every filed field, the view's record
// written out in either filing, and drawings saved and reopened at a chosen format version.
#include "ViewRepStateSupport.h"

#include "db/TyDb.h"
#include "db/TyDbMemoryDwgFiler.h"
#include "db/TyDbMemoryDxfFiler.h"
#include "md/TyDbDezirOzoViewStyle.h"
#include "sources/TyDbViewRepSource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A cloud-design source: the one kind of source whose views keep a round-trip section.
class TyHvTestLumbraSource : public TyDbViewRepSource {
public:
    TYRX_DECLARE_MEMBERS(TyHvTestLumbraSource);
    TyDbViewRep::SourceType type() const override;
};

// A view style that a drawing can be saved and reopened with.
class TyHvTestViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyHvTestViewStyle);
};

// The ids a populated view points at, to compare a view read back with.
struct PopulatedIds {
    TyDbObjectId blockReference;
    TyDbObjectId border;
    TyDbObjectId source;
    TyDbObjectId orientation;
    TyDbObjectId orientationDef;
    TyDbObjectId image;
    TyDbObjectId imageViewport;
    TyDbObjectId selectionSet;
    TyDbObjectId viewStyle;
    TyDbObjectId firstCut;
    TyDbObjectId secondCut;
    TyDbObjectId visibleCurve;
    TyDbObjectId hiddenCurve;
    TyDbObjectId view;
    TyDbObjectId sketchBlockReference;
};

class ViewRepFilingTest : public ViewRepStateTest {
protected:
    // The body and edges of the populated view's logical tree.
    static constexpr uint64_t kBodyId = 0x0123456789abcdefull;
    static constexpr uint32_t kFeatureId = 5;
    static constexpr int32_t kModelEdge = 7;
    static constexpr int32_t kSilhouette = -3;
    static constexpr uint64_t kBrontuleViewId = 0xfedcba9876543210ull;

    void SetUp() override;
    void TearDown() override;

    // A new object of the drawing, owned by `ownerId` when one is given, closed.
    TyDbObjectId addObject(TyDbDatabase& database, TyDbObject* pObject, TyDbObjectId ownerId = TyDbObjectId());
    // Gives the view (open for write) a value other than its default in every filed field, a
    // logical tree of one body with a model edge and a silhouette, and excluded cut bodies;
    // its source is cloud-design when `cloudSource` is set.
    PopulatedIds populate(TyDbDatabase& database, TyDbViewRep* pView, bool cloudSource = false);

    // The view's record alone (not the host object's fields), at a filer kind and format version.
    static std::vector<uint8_t> binaryRecord(const TyDbViewRep* pView, TyDb::FilerType type = TyDb::kFileFiler,
                                             int version = TyDb::kDHL_CURRENT);
    static TyString textRecord(const TyDbViewRep* pView, TyDb::FilerType type = TyDb::kFileFiler,
                               int version = TyDb::kDHL_CURRENT);
    // The group codes of a text filer's items from its position on, leaving the position.
    static std::vector<int> groupCodes(const TyDbMemoryDxfFiler& filer);

    // Saves the drawing at a format version, in the binary form or as text, and opens the file
    // into a new database.
    std::unique_ptr<TyDbDatabase> reopenedAt(TyDbDatabase& database, bool asText, int version);
    // The view of the named-objects dictionary entry `key`, opened for write; the caller closes it.
    TyDbViewRep* openView(TyDbDatabase& database, const char16_t* key);

private:
    std::string mDrawingFolder;
};
