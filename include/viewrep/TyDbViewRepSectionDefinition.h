#pragma once
// The cut settings of a section view: aligned or straight cut, full depth or a depth, which
// bodies take part, and which segment of the section line the view keeps to.
#include "TyHvExport.h"
#include "viewrep/TyDbViewRepCutDefinition.h"
#include "viewrep/TyHvViewEnums.h"

#include <cstdint>

class TYHV_EXPORT TyDbViewRepSectionDefinition : public TyDbViewRepCutDefinition {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepSectionDefinition);
    // Full depth, the most negative depth, participation 2, constrained to the first segment.
    TyDbViewRepSectionDefinition();
    ~TyDbViewRepSectionDefinition() override;

    bool methodAligned() const;
    void setMethodAligned(bool aligned);
    bool fullDepth() const;
    void setFullDepth(bool fullDepth);
    double depth() const;
    void setDepth(double depth);
    tybr::ViewEnums::ESectionParticipation participation() const;
    void setParticipation(tybr::ViewEnums::ESectionParticipation participation);
    tybr::ViewEnums::ESectionConstrainTo constrainTo() const;
    void setConstrainTo(tybr::ViewEnums::ESectionConstrainTo constrainTo);

    // The binary form reads its own fields even when the base part failed, and answers the base
    // part's status first. A record that cannot be read whole leaves the settings as they were.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    // The flag word; also the filed form of the two switches.
    uint32_t flags() const;

private:
    void setFlag(uint32_t flag, bool on);

    uint32_t mFlags;
    double mDepth;
    tybr::ViewEnums::ESectionParticipation mParticipation;
    tybr::ViewEnums::ESectionConstrainTo mConstrainTo;
};
