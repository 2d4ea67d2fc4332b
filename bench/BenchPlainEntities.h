#pragma once
// The plain baselines of a regeneration: what the host costs for the entities of a decoded
// result without anything the view adds (layers, extended data, logical tree, extents, draw
// order). Creation makes one new entity per segment and appends it to the block; update opens
// each entity made before for write and sets its geometry; a restyle shows or hides the
// entities of the hidden segments, each opened for write.
#include "BenchPlainDecoder.h"
#include "db/TyDbObjectId.h"

#include <cstdint>
#include <memory>
#include <vector>

class TyDbBlockTableRecord;
class TyDbDatabase;

namespace bench {

// One new line, arc or circle per segment of `result`, appended to the open block and closed;
// `ids` receives them in order. False when one could not be appended.
bool plainCreate(const PlainResult& result, TyDbBlockTableRecord* pBlock, std::vector<TyDbObjectId>& ids);
// Gives the entities of `ids`, made by plainCreate from a result of the same shape, the
// geometry of `result`'s segments. False when one could not be opened.
bool plainUpdate(const PlainResult& result, const std::vector<TyDbObjectId>& ids);
// Makes the entities of `ids` that show `result`'s hidden segments visible or invisible. False
// when one could not be opened.
bool plainRestyle(const PlainResult& result, const std::vector<TyDbObjectId>& ids, bool showHidden);

// A metric drawing with an empty block, in which the plain baselines make and change their
// entities.
class PlainDrawing {
public:
    PlainDrawing();
    ~PlainDrawing();

    // Functions of their own, as the module's work measured beside them is.
    [[gnu::noinline]] bool create(const std::vector<uint8_t>& stream);
    [[gnu::noinline]] bool update(const std::vector<uint8_t>& stream);
    // Over the entities and records of the last creation or update.
    [[gnu::noinline]] bool restyle(bool showHidden);

    // The decoded records are the decoder's working memory, not the drawing's.
    void releaseRecords() { mRecords = PlainResult(); }

private:
    std::unique_ptr<TyDbDatabase> mpDatabase;
    TyDbObjectId mBlockId;
    PlainResult mRecords;
    std::vector<TyDbObjectId> mIds;
};

}
