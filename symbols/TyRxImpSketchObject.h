#pragma once
// The implementation objects behind the public sketch classes: the sketch's data and filing,
// the marking and listing of its entities in the view's sketch block, its 2D constraint group,
// showing it for sketch mode, and for symbol sketches the definition entity with its
// last-evaluated copy and the section and detail rules of that definition.
#include "db/TyDbObjectId.h"
#include "db/TyDbSubentId.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyArray.h"
#include "symbols/TyRxSketchObject.h"

#include <cstdint>
#include <memory>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbEntity;
class TyGeCurve3d;
class TyGeMatrix3d;
class TyGePlane;
class TyGePoint3d;
class TyGeVector3d;
class TyRxSketchManager;

using TyHvSketchObjValidateStatus = TyRxSketchObject::TyHvSketchObjValidateStatus;

class TyRxImpSketchObject {
public:
    TyRxImpSketchObject(TyRxSketchManager* pOwner, uint16_t tag);
    virtual ~TyRxImpSketchObject();
    TyRxImpSketchObject(const TyRxImpSketchObject&) = delete;
    TyRxImpSketchObject& operator=(const TyRxImpSketchObject&) = delete;

    uint16_t sketchTag() const { return mTag; }
    TyRxSketchManager* owner() const { return mpOwner; }
    void setOwner(TyRxSketchManager* pOwner) { mpOwner = pOwner; }
    // The owning view and the sketch block reference, through the owner; null without one.
    TyDbObjectId owningViewRepId() const;
    TyDbObjectId sketchBlockReferenceId() const;
    // The block the sketch block reference shows; null when the reference cannot be opened.
    TyDbObjectId sketchBlockId() const;

    virtual Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, uint16_t version);
    virtual Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    virtual Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, uint16_t version);
    // Appends the ids of the sketch's entities: with tag 0 every entity of the sketch block,
    // otherwise those marked with the tag, passing over unmarked view block references; an
    // unmarked entity of another kind ends the listing with eNotApplicable.
    virtual Tyrn::ErrorStatus getEntities(TyArray<TyDbObjectId>& entityIds) const;
    // The first 2D constraint group depending on one of the sketch's entities; with `create`
    // a new group on the viewport's coordinate system when there is none. Null on failure.
    virtual void getConstraintGroup(TyDbObjectId& groupId, bool create) const;
    virtual TyHvSketchObjValidateStatus validate() = 0;
    virtual bool repair() = 0;
    virtual void transform(const TyGeMatrix3d& transform);
    virtual Tyrn::ErrorStatus getGeometry(TyArray<TyGeCurve3d*>& curves) = 0;
    virtual Tyrn::ErrorStatus exportGeometry(TyArray<TyGeCurve3d*>& curves) = 0;
    virtual Tyrn::ErrorStatus restoreEntity() = 0;
    // With `undoing` nothing in the database is touched: the host's own undo restores it.
    virtual void cleanUp(bool undoing);
    virtual void activate();
    virtual void deActivate();

    void addEntities(const TyArray<TyDbObjectId>& entityIds);
    void setConstraintGroupWorkplane(const TyGePlane& plane);

protected:
    // For a reader that stores the tag together with its own fields.
    void setSketchTag(uint16_t tag) { mTag = tag; }
    // Makes every sketch entity visible or invisible, sub-entities too.
    void setEntitiesVisibility(bool visible) const;
    // The user coordinate system of the owning view's viewport: the failing open's status when
    // the view or its viewport does not open.
    Tyrn::ErrorStatus viewportUcs(TyGePoint3d& origin, TyGeVector3d& xAxis, TyGeVector3d& yAxis) const;

private:
    uint16_t mTag;
    TyRxSketchManager* mpOwner;   // not owned
};

class TyRxImpFreeSketch : public TyRxImpSketchObject {
public:
    using TyRxImpSketchObject::TyRxImpSketchObject;

    TyHvSketchObjValidateStatus validate() override;
    bool repair() override;
    Tyrn::ErrorStatus getGeometry(TyArray<TyGeCurve3d*>& curves) override;
    Tyrn::ErrorStatus exportGeometry(TyArray<TyGeCurve3d*>& curves) override;
    Tyrn::ErrorStatus restoreEntity() override;
    // Free sketches stay visible after sketch mode.
    void deActivate() override;
};

class TyRxImpSymbolSketch : public TyRxImpSketchObject {
public:
    using TyRxImpSketchObject::TyRxImpSketchObject;
    ~TyRxImpSymbolSketch() override;

    TyDbObjectId symbolObjId() const { return mSymbolId; }
    void setSymbolObjId(const TyDbObjectId& symbolId) { mSymbolId = symbolId; }
    TyDbObjectId childViewId() const { return mChildViewId; }
    void setChildViewId(const TyDbObjectId& childViewId) { mChildViewId = childViewId; }
    TyDbObjectId definitionEntityId() const { return mDefinitionId; }
    // Makes the entity the definition: the old one erased, the new one marked and registered as
    // the view's cut definition; the first definition also gives the first copy.
    void setDefinitionEntityId(const TyDbObjectId& entityId);
    // Stores the id alone, for a repair that replaced the definition entity.
    void replaceDefinitionEntityId(const TyDbObjectId& entityId) { mDefinitionId = entityId; }
    const TyDbEntity* lastEvaluatedCopy() const { return mpLastEvaluated.get(); }

    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler, uint16_t version) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler, uint16_t version) override;
    Tyrn::ErrorStatus exportGeometry(TyArray<TyGeCurve3d*>& curves) override;
    Tyrn::ErrorStatus restoreEntity() override;
    void cleanUp(bool undoing) override;
    void activate() override;
    void deActivate() override;

    virtual bool isDefinitionDifferentWithLastEvaluated() const = 0;
    Tyrn::ErrorStatus getConstructionGeometry(TyArray<TyDbObjectId>& entityIds) const;
    Tyrn::ErrorStatus updateLastEvaluatedDefintionEntity();
    virtual Tyrn::ErrorStatus createDefinitionConstraints() = 0;
    virtual Tyrn::ErrorStatus getSubentIdsAtPoint(const TyGePoint3d& point, TyDbSubentId& vertex,
                                                  TyDbSubentId& otherVertex, TyDbSubentId& edge) = 0;

protected:
    // Whether the definition id is null or names an erased entity.
    bool definitionMissing() const;

private:
    // A filed copy: its class name, tested before anything is made, then its own fields.
    static Tyrn::ErrorStatus dwgInCopy(TyDbDwgFiler* pFiler, std::unique_ptr<TyDbEntity>& pCopy);

    TyDbSoftPointerId mSymbolId;
    TyDbSoftPointerId mChildViewId;
    TyDbSoftPointerId mDefinitionId;
    std::unique_ptr<TyDbEntity> mpLastEvaluated;
};

class TyRxImpSectionSketch : public TyRxImpSymbolSketch {
public:
    using TyRxImpSymbolSketch::TyRxImpSymbolSketch;

    TyHvSketchObjValidateStatus validate() override;
    bool repair() override;
    Tyrn::ErrorStatus getGeometry(TyArray<TyGeCurve3d*>& curves) override;
    bool isDefinitionDifferentWithLastEvaluated() const override;
    Tyrn::ErrorStatus createDefinitionConstraints() override;
    Tyrn::ErrorStatus getSubentIdsAtPoint(const TyGePoint3d& point, TyDbSubentId& vertex, TyDbSubentId& otherVertex,
                                          TyDbSubentId& edge) override;
};

class TyRxImpDetailSketch : public TyRxImpSymbolSketch {
public:
    using TyRxImpSymbolSketch::TyRxImpSymbolSketch;

    // The detail symbol's boundary types the rules know.
    enum BoundaryType { kCircular = 0, kRectangular = 1 };

    TyHvSketchObjValidateStatus validate() override;
    bool repair() override;
    Tyrn::ErrorStatus getGeometry(TyArray<TyGeCurve3d*>& curves) override;
    bool isDefinitionDifferentWithLastEvaluated() const override;
    Tyrn::ErrorStatus createDefinitionConstraints() override;
    Tyrn::ErrorStatus getSubentIdsAtPoint(const TyGePoint3d& point, TyDbSubentId& vertex, TyDbSubentId& otherVertex,
                                          TyDbSubentId& edge) override;

    // The rules, repairs and constraints of one boundary type, whatever the symbol says.
    TyHvSketchObjValidateStatus validateRectangle() const;
    bool repairRectangle();
    bool repairCircle();
    Tyrn::ErrorStatus createRectangleConstraints();

private:
    // The boundary type the detail symbol holds; the symbol's open status when it cannot be had.
    Tyrn::ErrorStatus boundaryType(int& type) const;
};
