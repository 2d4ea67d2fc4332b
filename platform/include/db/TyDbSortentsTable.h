#pragma once
// The draw-order table of a block: a database object kept in the block record's extension
// dictionary under kTyDbSortentsKey. It gives entities of the block sort handles; the block is
// drawn in the order of those handles, an entity the table does not list sorting by its own
// handle, and entities of equal sort handles in block order.
#include "TyHostExport.h"
#include "db/TyDbHandle.h"
#include "db/TyDbObject.h"
#include "pal/TyArray.h"

inline constexpr const char16_t* kTyDbSortentsKey = u"TYDB_SORTENTS";

class TYHOST_EXPORT TyDbSortentsTable : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbSortentsTable);
    TyDbSortentsTable();
    ~TyDbSortentsTable() override;

    // The block whose entities the table orders (a soft pointer, filed).
    TyDbObjectId blockId() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setBlockId(TyDbObjectId blockId);

    // Reorders the given entities among themselves: the places in the draw order they held
    // are filled by them in the order given; every other entity keeps its place. Needs
    // write-enabled. eInvalidInput for an id twice, a null id, or one that is not an entity of
    // the block or is erased, eOutOfMemory when memory runs out; the order is then unchanged.
    Tyrn::ErrorStatus setRelativeDrawOrder(const TyArray<TyDbObjectId>& ids);
    // Moves the given entities, in their current relative order, to just below (drawn before)
    // the target entity. Needs write-enabled. eInvalidInput as setRelativeDrawOrder, or for a
    // target that is one of them or not an entity of the block; eOutOfMemory, the order
    // unchanged, when memory runs out.
    Tyrn::ErrorStatus moveBelow(const TyArray<TyDbObjectId>& ids, TyDbObjectId targetId);
    // The block's entities that are not erased, in draw order (block order for entities never
    // reordered). eNullObjectId when the table has no block; the open status of the block when
    // it cannot be read.
    Tyrn::ErrorStatus getFullDrawOrder(TyArray<TyDbObjectId>& ids) const;
    // The sort handle of the entity: the one the table gives it, else its own handle.
    TyDbHandle sortHandle(TyDbObjectId entityId) const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

private:
    Tyrn::ErrorStatus setRelativeDrawOrderOf(const TyArray<TyDbObjectId>& ids);
    Tyrn::ErrorStatus moveBelowOf(const TyArray<TyDbObjectId>& ids, TyDbObjectId targetId);

    Imp* mpImp;
};
