#pragma once
// The kinds of sketch a drawing view keeps: free sketches drawn over the view, and the section
// and detail sketches that define the view's section lines and detail boundaries.
#include "db/TyDbPointRef.h"
#include "db/TyDbSubentId.h"
#include "ge/TyGePoint3d.h"
#include "symbols/TyRxSketchObject.h"

class TyDbEntity;
class TyRxImpSymbolSketch;

// A free-form sketch of a view: an annotation that stays visible after sketch mode.
class TYHV_EXPORT TyRxFreeSketch : public TyRxSketchObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxFreeSketch);
    TyRxFreeSketch();

private:
    friend class TyRxSketchManager;
    TyRxFreeSketch(TyRxSketchManager* pOwner, uint16_t tag);
};

// A sketch that defines a view symbol through one definition entity.
class TYHV_EXPORT TyRxSymbolSketch : public TyRxSketchObject {
public:
    TYRX_DECLARE_MEMBERS(TyRxSymbolSketch);

    // The symbol entity that the sketch defines.
    TyDbObjectId symbolObjId() const;
    void setSymbolObjId(TyDbObjectId symbolId);
    // The section or detail view made from the symbol.
    TyDbObjectId childViewId() const;
    void setChildViewId(TyDbObjectId childViewId);
    // The sketch entity that carries the symbol's definition.
    TyDbObjectId definitionEntityId() const;
    void setDefinitionEntityId(const TyDbObjectId& entityId);
    // Whether the definition differs from the copy taken at the last evaluation, and taking a
    // new copy.
    bool isDefinitionDifferentWithLastEvaluated() const;
    Tyrn::ErrorStatus updateLastEvaluatedDefintionEntity();
    // The sketch's entities without the definition entity.
    Tyrn::ErrorStatus getConstructionGeometry(TyArray<TyDbObjectId>& entityIds);
    // Ties the definition entity to the sketch geometry with constraints.
    Tyrn::ErrorStatus createDefinitionConstraints();
    // Turns an object snap of a definition vertex onto view geometry into constraints of the
    // sketch's constraint group.
    Tyrn::ErrorStatus inferConstraints(const TyGePoint3d& point, TyDbPointRef::OsnapType snapType,
                                       const TyArray<TyDbFullSubentPath>& snappedPaths);
    // Registers the definition entity as its view's cut definition of the sketch's tag.
    void associateSymbolAndDefinition();
    // Whether the entity is construction geometry of this sketch: marked with its tag and not
    // the definition entity.
    bool isConstructionGeometry(const TyDbEntity& entity) const;

protected:
    // The base of the section and detail sketches, which give it their implementation.
    TyRxSymbolSketch();

private:
    TyRxImpSymbolSketch* symbolImp() const;
};

// Defines a section line.
class TYHV_EXPORT TyRxSectionSketch : public TyRxSymbolSketch {
public:
    TYRX_DECLARE_MEMBERS(TyRxSectionSketch);
    TyRxSectionSketch();

private:
    friend class TyRxSketchManager;
    TyRxSectionSketch(TyRxSketchManager* pOwner, uint16_t tag);
};

// Defines a detail boundary.
class TYHV_EXPORT TyRxDetailSketch : public TyRxSymbolSketch {
public:
    TYRX_DECLARE_MEMBERS(TyRxDetailSketch);
    TyRxDetailSketch();

private:
    friend class TyRxSketchManager;
    TyRxDetailSketch(TyRxSketchManager* pOwner, uint16_t tag);
};
