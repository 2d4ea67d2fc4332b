#pragma once
// The section-hatch manager of a drawing view: the compound parameter of the view's action that
// owns the view's section hatches and turns the section fills of each projection result into
// them.
#include "TyHvExport.h"
#include "assoc/TyDbAssocCompoundActionParam.h"
#include "assoc/TyDbAssocStatus.h"
#include "pal/TyArray.h"

#include <cstdint>
#include <map>

class TyDbImpViewRep;
class TyDbSectionViewStyle;
class TyGeMatrix3d;

namespace tybr::DVO {
struct BodyHatch;
}

class TYHV_EXPORT TyDbAssocViewRepHatchManager : public TyDbAssocCompoundActionParam {
public:
    TYRX_DECLARE_MEMBERS(TyDbAssocViewRepHatchManager);
    TyDbAssocViewRepHatchManager();
    ~TyDbAssocViewRepHatchManager() override;

    // The hatch parameters of one projected body, in the order they were made.
    struct BodyRecord {
        uint64_t bodyId = 0;
        TyArray<TyDbObjectId> paramIds = TyArray<TyDbObjectId>(0, 8);
    };
    // By body id, ascending.
    using BodyMap = std::map<uint64_t, BodyRecord>;

    // Turns the section fills of one body into the view's hatches, styled by the closest
    // section view style of the view and its ancestors. The record stays the caller's.
    void outputBodyHatch(const tybr::DVO::BodyHatch& hatch, TyDbImpViewRep* pImpViewRep,
                         const TyDbSectionViewStyle* pSectionStyle);
    // Places every hatch in paper space, removes the obsolete ones and marks the hatch
    // dependencies up to date.
    Tyrn::ErrorStatus updateViewRepHatches(TyDbImpViewRep* pImpViewRep, const TyGeMatrix3d& xform);
    // Sets the obsolete flag of every hatch parameter of every body.
    void setObsolete(bool obsolete);
    // Erases the obsolete hatch parameters and drops the bodies left without one.
    void removeObsoleteChildren();
    // Re-applies the section or detail view style to the hatches when either changed.
    Tyrn::ErrorStatus updateHatchProperties(const TyDbObjectId& sectionStyleId, const TyDbObjectId& viewStyleId,
                                            const TyDbObjectId& viewId);
    // Records what the user changed of one hatch against its style.
    Tyrn::ErrorStatus detectPropertyOverrides(const TyDbObjectId& hatchId, const TyDbObjectId& sectionStyleId,
                                              const TyDbObjectId& viewStyleId, const TyDbObjectId& viewId);
    // Drops the hatch parameters whose hatch is gone or broken.
    void processErasedOrBrokenViewRepHatches();
    // Sets the status on the dependency of every hatch parameter; always eOk.
    Tyrn::ErrorStatus setStatusToAssocDependency(TyDbAssocStatus status);
    // Whether the view's hatches are shown (false without hatches).
    Tyrn::ErrorStatus getShowHatch(bool& show) const;
    // Shows or hides the hatches; with `mark`, records that the user chose it.
    Tyrn::ErrorStatus setShowHatch(bool show, bool mark);
    // The hatch ids of all hatch parameters.
    void viewRepHatches(TyDbObjectIdArray& hatchIds) const;
    // The hatch ids of the given hatch parameters that open, in their order.
    static void viewRepHatches(TyDbObjectIdArray& hatchIds, const TyDbObjectIdArray& paramIds);
    // The hatch parameter whose hatch is the given one; null when none is (also for a null id).
    TyDbObjectId findHatchParam(const TyDbObjectId& hatchId) const;

    // Whether the manager holds no body.
    bool isEmpty() const;
    // Every id of a body is a held parameter named "HatchParam", and every such parameter
    // belongs to exactly one body.
    bool checkConsistency() const;
    // The bodies and their hatch parameters.
    const BodyMap& bodyMap() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    // The name under which every hatch parameter is held.
    static constexpr const char16_t* kHatchParamName = u"HatchParam";

private:
    void clear();

    BodyMap mBodyMap;
};
