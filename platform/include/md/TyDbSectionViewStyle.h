#pragma once
// The style of section views (the views cut through the model), whose hatching the cut faces
// of a section view take. Its data are those of every view style.
#include "TyHostExport.h"
#include "md/TyDbDezirOzoViewStyle.h"

class TYHOST_EXPORT TyDbSectionViewStyle : public TyDbDezirOzoViewStyle {
public:
    TYRX_DECLARE_MEMBERS(TyDbSectionViewStyle);
    // An unnamed style.
    TyDbSectionViewStyle();
    ~TyDbSectionViewStyle() override;

    // Whether the points of a section line are labelled on along the style's name sequence
    // (A, B, C, ...) rather than all with the first label; on for a new style.
    bool isContinuousLabeling() const;
    // Needs write-enabled.
    void setContinuousLabeling(bool continuous);
    // Whether every bend of a section line shows its label, not only its ends; off for a new
    // style.
    bool showAllBendIndentifiers() const;
    // Needs write-enabled.
    void setShowAllBendIndentifiers(bool show);

private:
    // Settings of the session: the stand-in files only what every view style files, so a style
    // read from a file has these at their defaults.
    bool mContinuousLabeling = true;
    bool mShowAllBendIdentifiers = false;
};
