#pragma once
// The base of a drawing view's sketches: a group of curve entities of the view's sketch block,
// marked with the sketch's tag, kept by the view's sketch manager. The public sketch classes are
// shells over an implementation object that holds the sketch's data.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "pal/TyString.h"
#include "rx/TyRxObject.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyGeCurve3d;
class TyGeMatrix3d;
class TyGePlane;
class TyRxImpSketchManager;
class TyRxImpSketchObject;
class TyRxSketchManager;

class TYHV_EXPORT TyRxSketchObject : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxSketchObject);

    // The answer of a sketch's validation and of the section-line geometry check.
    enum TyHvSketchObjValidateStatus {
        kSketchValid = 0,
        kSketchSelfIntersecting = 1,
        kSketchHasArc = 2,
        kSketchNotOpenChain = 3,
        kSketchOverlapping = 5,
        kSketchDegenerate = 6,
        kSketchNotFourVertices = 8,
        kSketchNotClosed = 9,
        kSketchHasBulge = 10,
        kSketchNotRectangle = 11,
        kSketchNoDefinition = 12,
        kSketchNoSymbol = 13,
        kSketchWrongGeometry = 14,
    };

    ~TyRxSketchObject() override;
    TyRxSketchObject(const TyRxSketchObject&) = delete;
    TyRxSketchObject& operator=(const TyRxSketchObject&) = delete;

    // The number that tells the sketch from the others of its view; 0 until it is given one.
    uint16_t sketchTag() const;
    // The sketch block reference of the owning manager; null for a sketch without owner.
    TyDbObjectId sketchBlkRefId() const;
    TyRxSketchManager* owningSketchManager();
    const TyRxSketchManager* owningSketchManager() const;

    // The sketch's own fields.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, uint16_t version);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, uint16_t version);
    // A sketch as the manager files it: its class name, then its own fields. Writing a null
    // sketch answers eNoGeometry. Reading makes the sketch as createOfClass does and lets it read
    // its fields.
    static Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler, const TyRxSketchObject* pSketch);
    static Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, uint16_t version, TyRxSketchObject*& pSketch);

    void transform(const TyGeMatrix3d& transform);
    // Moves the sketch's constraint group, and the sketch with it, to a parallel plane.
    void setConstraintGroupWorkplane(const TyGePlane& plane);
    TyHvSketchObjValidateStatus validate();
    bool repair();
    // Appends the ids of the sketch's entities.
    Tyrn::ErrorStatus getEntities(TyArray<TyDbObjectId>& entityIds) const;
    // Marks the entities as belonging to this sketch.
    void addEntities(const TyArray<TyDbObjectId>& entityIds);
    bool hasEntity(TyDbObjectId entityId) const;
    // The sketch's curves as stored, and as exported for its symbol; the caller owns them.
    Tyrn::ErrorStatus getGeometry(TyArray<TyGeCurve3d*>& curves);
    Tyrn::ErrorStatus exportGeometry(TyArray<TyGeCurve3d*>& curves);
    // The sketch's 2D constraint group; none is made.
    TyDbObjectId getConstraintGroup();
    Tyrn::ErrorStatus restoreEntity();

    TyRxImpSketchObject* imp() const { return mpImp; }

protected:
    TyRxSketchObject();
    void setOwner(TyRxSketchManager* pOwner);
    // Removes the sketch's database content when the sketch is deleted.
    void cleanUp();
    // Shows the sketch for editing in sketch mode, and hides it again.
    void activate();
    void deActivate();

    TyRxImpSketchObject* mpImp = nullptr;   // owned

private:
    friend class TyRxSketchManager;
    friend class TyRxImpSketchManager;
    // The clean-up of an undo replay: the host's own undo restores the database content.
    void cleanUpWhileUndoing();
    // A new sketch of the class filed under `className`, through its pseudo-constructor: a name
    // that is no registered class answers eWrongObjectType, a class that makes no sketch
    // eNoGeometry; either leaves `pSketch` null.
    static Tyrn::ErrorStatus createOfClass(const TyString& className, TyRxSketchObject*& pSketch);
};
