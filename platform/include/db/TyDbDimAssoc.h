#pragma once
// What keeps a dimension attached to the geometry it measures: up to four point references (one
// per point of the dimension) and the dimension itself. The host keeps it in the dimension's
// extension dictionary under kTyDbDimAssocKey and as a persistent reactor of the objects its
// points lie on (a viewport among them, for a dimension of the layout that measures model
// space through it); tydbGetDimAssocIds finds it from either side.
#include "TyHostExport.h"
#include "db/TyDbObject.h"

class TyDbPointRef;

inline constexpr const char16_t* kTyDbDimAssocKey = u"TYDB_DIMASSOC";

class TYHOST_EXPORT TyDbDimAssoc : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDimAssoc);
    // The indices of the point references.
    enum PointType : int {
        kXline1Point = 0,
        kXline2Point = 1,
        kOriginPoint = 2,
        kDefPoint = 3,
    };
    static constexpr int kMaxPointRefs = 4;

    // No dimension and no point reference.
    TyDbDimAssoc();
    ~TyDbDimAssoc() override;

    // The dimension attached (a soft pointer, filed).
    TyDbObjectId dimObjId() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setDimObjId(TyDbObjectId dimId);

    // The point reference at the index; null when there is none or the index is outside 0 to 3.
    const TyDbPointRef* pointRef(int index) const;
    // Replaces the point reference at the index with `pPointRef` (null takes it away), which the
    // dim assoc then owns; the one held before is deleted. Needs write-enabled. eInvalidIndex for
    // an index outside 0 to 3, eWrongObjectType for a reference of a kind a drawing cannot hold
    // (only object-snap point references are filed); the reference then stays the caller's.
    Tyrn::ErrorStatus setPointRef(int index, TyDbPointRef* pPointRef);

    // Brings the dimension up to date with its points. The stand-in has no dimension geometry to
    // recompute: with `update` the dimension is opened for write and changed, so that its
    // reactors hear it unless `skipReactors` asks them not to be told; without `update` only the
    // references are checked. eNullObjectId without a dimension, the open status of a dimension
    // that cannot be had for write, eInvalidInput when a path of a point reference holds a null
    // id, an erased object or an object of another database.
    Tyrn::ErrorStatus updateDimension(bool update = true, bool skipReactors = false);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

private:
    Imp* mpImp;
};

// The dim assocs of an object: those among its persistent reactors, in their order, then the one
// its extension dictionary holds under kTyDbDimAssocKey (the object being a dimension), each
// once; erased ones are left out. eNullObjectId for the null id, the open status of the object
// when it cannot be read; the list is emptied first.
TYHOST_EXPORT Tyrn::ErrorStatus tydbGetDimAssocIds(TyDbObjectId objectId, TyDbObjectIdArray& dimAssocIds);
