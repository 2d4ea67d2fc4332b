#pragma once
// The cut settings of a detail view: the shape of its boundary and how the boundary and its
// connecting line are drawn.
#include "TyHvExport.h"
#include "viewrep/TyDbViewRepCutDefinition.h"
#include "viewrep/TyHvViewEnums.h"

#include <cstdint>

class TYHV_EXPORT TyDbViewRepDetailDefinition : public TyDbViewRepCutDefinition {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepDetailDefinition);
    // Smooth, full boundary and connecting line shown, circular boundary.
    TyDbViewRepDetailDefinition();
    ~TyDbViewRepDetailDefinition() override;

    bool jagged() const;
    void setJagged(bool jagged);
    bool displayFullBoundary() const;
    void setDisplayFullBoundary(bool display);
    bool displayConnectLine() const;
    void setDisplayConnectLine(bool display);
    tybr::ViewEnums::EDetailViewFenceType boundaryType() const;
    void setBoundaryType(tybr::ViewEnums::EDetailViewFenceType boundaryType);

    // The binary form reads its own fields even when the base part failed, and answers the base
    // part's status first. A record that cannot be read whole leaves the settings as they were.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    // The flag word; also the filed form of the three switches.
    uint32_t flags() const;

private:
    void setFlag(uint32_t flag, bool on);

    uint32_t mFlags;
    tybr::ViewEnums::EDetailViewFenceType mBoundaryType;
};
