#pragma once
// A visual style of the drawing: a named way of shading what a viewport shows, kept in the
// drawing's visual-style dictionary (TyDbDatabase::visualStyleDictionaryId) under its name and
// pointed at by the viewports that use it.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "gi/TyGiVisualStyle.h"
#include "pal/TyString.h"

// The key of the visual-style dictionary in the named-objects dictionary, and the names of the
// standard styles every new drawing holds.
inline constexpr const char16_t* kTyDbVisualStyleDictionaryKey = u"TYDB_VISUALSTYLE";
inline constexpr const char16_t* kTyDbVisualStyle2DWireframe = u"2D Wireframe";
inline constexpr const char16_t* kTyDbVisualStyle3DWireframe = u"Wireframe";
inline constexpr const char16_t* kTyDbVisualStyleHidden = u"Hidden";
inline constexpr const char16_t* kTyDbVisualStyleShaded = u"Shaded";
inline constexpr const char16_t* kTyDbVisualStyleRealistic = u"Realistic";

class TYHOST_EXPORT TyDbVisualStyle : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbVisualStyle);
    // An empty style without description.
    TyDbVisualStyle();
    ~TyDbVisualStyle() override;

    TyString description() const;
    // Needs write-enabled; eNullObjectPointer for no text.
    Tyrn::ErrorStatus setDescription(const char16_t* description);
    TyGiVisualStyle::Type type() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setType(TyGiVisualStyle::Type type);
    // The style as a drawing context takes it.
    TyGiVisualStyle giVisualStyle() const;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // A style wblock-cloned into the destination's visual-style dictionary stands for the style
    // of the same name there when it has one (the map then holds that style, not cloned), so
    // that a drawing receiving viewports keeps its own styles.
    Tyrn::ErrorStatus subWblockClone(TyRxObject* pOwner, TyDbObject*& pClone, TyDbIdMapping& idMap,
                                     bool isPrimary) const override;

private:
    TyString mDescription;
    TyGiVisualStyle::Type mType = TyGiVisualStyle::kEmptyStyle;
};
