#pragma once
// What a stand-in modeler body (3D solid, surface, region) holds: the box its geometry fills, in
// world coordinates (empty for a body made without one), and its revision GUID. The three body
// classes forward their geometry and filing to it; the revision-GUID extension of the three
// reaches it here.
#include "db/TyDbExtents.h"
#include "db/TyDbRevisionGuid.h"

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbEntity;
class TyGeMatrix3d;

struct TyDbModelerBody {
    // The body of an object of one of the three classes; null for any other object.
    static TyDbModelerBody* of(const TyDbObject* pObject);

    // A change of the geometry gives a body that tracks its revisions a new GUID.
    void geometryChanged();
    Tyrn::ErrorStatus extents(TyDbExtents& extents) const;

    // Binary: Int16 class version, Bool has box, the two corners when it has one, then the
    // revision GUID record. Text: the subclass marker and version, 290 has box, 10 and 11 the
    // corners, then the record. The readers fill `read` and answer the first failure.
    Tyrn::ErrorStatus dwgOut(TyDbDwgFiler* pFiler) const;
    static Tyrn::ErrorStatus dwgIn(TyDbDwgFiler* pFiler, TyDbModelerBody& read);
    Tyrn::ErrorStatus dxfOut(TyDbDxfFiler* pFiler, const char16_t* subclassName) const;
    static Tyrn::ErrorStatus dxfIn(TyDbDxfFiler* pFiler, const char16_t* subclassName, TyDbModelerBody& read);

    TyDbExtents mBox;
    TyDbRevisionGuid mRevision;
};

// Attaches the host's revision-GUID extension to the three body classes (once).
void tydbInitModelerBodies();
