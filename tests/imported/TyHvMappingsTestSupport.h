#pragma once
// What the tests of the mappings, the view-edge layers and the redirections share: the host started
// with the module's registration, the view-edge layer table filled as at start-up, an events
// interface that names each layer kind, a drawing, and objects that stand for layouts, viewports
// and drawing views.
#include "TyHvRecordingEventReactor.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbObjectId.h"
#include "sources/TyDbViewRepSource.h"
#include "viewrep/TyDbViewRep.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// A model source of a chosen kind, enough for a drawing view to answer its source type.
class TyHvTestViewSource : public TyDbViewRepSource {
public:
    TYRX_DECLARE_MEMBERS(TyHvTestViewSource);
    TyHvTestViewSource() = default;
    explicit TyHvTestViewSource(TyDbViewRep::SourceType type) : mType(type) {}
    TyDbViewRep::SourceType type() const override;

private:
    TyDbViewRep::SourceType mType = TyDbViewRep::kSourceNotDefined;
};

// Names each layer kind "VE" followed by the kind, unless the test set one name for every kind
// in its answers or switched the naming off (an empty name).
class TyHvLayerNamingReactor : public TyHvRecordingEventReactor {
public:
    void getViewEdgeLayerName(int32_t edgeStyleType, TyString& name) override;
    bool mNamesEachKind = true;
};

void PrintTo(const TyString& text, std::ostream* pOut);

class MappingsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TyDbDatabase* db() { return mpDatabase.get(); }
    // A new drawing in place of the current one.
    TyDbDatabase* newDb();
    TyHvLayerNamingReactor& reactor() { return mReactor; }
    // Makes the current document a cloud-design document (or not) and fills the view-edge layer
    // table again, as a start-up in that document does.
    void restartIn(bool cloudDocument);

    // A closed object of the drawing that stands for a layout or a viewport.
    TyDbObjectId addPlaceholder();
    // A closed drawing view with that imported view id and a source of that kind.
    TyDbObjectId addView(uint64_t brontuleViewId, TyDbViewRep::SourceType sourceType);
    void erase(TyDbObjectId id);
    // The mappings object of the drawing, made when missing.
    TyDbObjectId mappingsId();

    // Saves the drawing, in the binary form or as text, and opens the file into a new database.
    std::unique_ptr<TyDbDatabase> reopened(bool asText);

private:
    TyHvLayerNamingReactor mReactor;
    std::unique_ptr<TyDbDatabase> mpDatabase;
    std::string mFolder;
};
