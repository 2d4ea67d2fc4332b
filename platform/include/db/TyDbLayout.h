#pragma once
// A layout: the plot settings of one sheet of a drawing, with its name, its place among the
// tabs and the block that holds what the sheet shows. Layouts live in the drawing's layout
// dictionary, under their names; "Model" is the layout of model space.
#include "TyHostExport.h"
#include "db/TyDbPlotSettings.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

// The key of the layout dictionary in the named-objects dictionary.
inline constexpr const char16_t* kTyDbLayoutDictionary = u"TYDB_LAYOUT";
inline constexpr const char16_t* kTyDbModelLayoutName = u"Model";

class TYHOST_EXPORT TyDbLayout : public TyDbPlotSettings {
public:
    TYRX_DECLARE_MEMBERS(TyDbLayout);
    TyDbLayout();
    ~TyDbLayout() override;

    Tyrn::ErrorStatus getLayoutName(TyString& name) const;
    // eInvalidInput for a name that is not a valid layout name (tydbIsValidLayoutName). The
    // layout dictionary's key is the layout manager's: rename layouts of a drawing through it.
    Tyrn::ErrorStatus setLayoutName(const char16_t* name);
    // The layout's place among the tabs: 0 for the model layout, paper layouts from 1.
    int getTabOrder() const;
    Tyrn::ErrorStatus setTabOrder(int order);
    // The layout's block (a hard pointer).
    TyDbObjectId getBlockTableRecordId() const;
    Tyrn::ErrorStatus setBlockTableRecordId(TyDbObjectId blockTableRecordId);
    // The viewports of the layout's block that are not erased, in block order; empty when the
    // block cannot be read.
    TyDbObjectIdArray getViewportArray() const;
    // The view the host keeps as the layout's current one in this session (not filed): its
    // target, view direction and twist. False, and nothing set, while it keeps none.
    bool getCurrentView(TyGePoint3d& target, TyGeVector3d& direction, double& twist) const;
    void setCurrentView(const TyGePoint3d& target, const TyGeVector3d& direction, double twist);

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

private:
    Imp* mpImp;
};

// A layout name is 1 to 255 characters long, without any of <>/\":;?*|,=` and without control
// characters.
TYHOST_EXPORT bool tydbIsValidLayoutName(const char16_t* name);
