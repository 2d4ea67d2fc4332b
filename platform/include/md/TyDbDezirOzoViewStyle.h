#pragma once
// The base of the host's model-documentation view styles (the section and detail view styles):
// the class a drawing view's style must derive from. The stand-in keeps a style's name, filed
// behind a version of its own.
#include "TyHostExport.h"
#include "db/TyDbMText.h"
#include "db/TyDbObject.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector2d.h"
#include "pal/TyString.h"

#include <cstdint>

class TYHOST_EXPORT TyDbDezirOzoViewStyle : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbDezirOzoViewStyle);
    // An unnamed style.
    TyDbDezirOzoViewStyle();
    ~TyDbDezirOzoViewStyle() override;

    TyString getName() const;
    // Needs write-enabled.
    Tyrn::ErrorStatus setName(const TyString& name);

    // Whether `name` may identify a view of this style: the stand-in accepts a name of one or
    // more letters and digits (Latin letters, ASCII digits) and refuses a null or empty name and
    // every other character.
    bool isViewNameValid(const char16_t* name) const;

    // The name a new view of this style is given by default, the index-th of the style's
    // sequence (1 to 9999): single letters "A" to "Z", then pairs "AA", "AB", ... "ZZ", then
    // triples, each place running from A to Z. Empty for an index outside 1 to 9999.
    TyString defaultViewName(int index) const;

    // Where a view's label goes against the view.
    enum AttachmentPoint : int32_t {
        kAboveView = 0,
        kBelowView = 1,
    };

    // The label settings of the views of the style, which the section and detail view styles
    // serve: the distance between the view and its label, the side, the label's text style
    // (null: none), colour index, text height, its pattern (text in which field codes may
    // stand) and whether views of the style show a label. Settings of the session, like the
    // classes' own: a new style has distance 5, below, no text style, colour 256 (by layer),
    // height 3.5, its class's pattern and shows labels. The setters need write-enabled; a
    // distance that is not finite, a height not above 0, an attachment outside the enumeration
    // or a colour outside 0 to 256 answers eInvalidInput and changes nothing.
    double viewLabelOffset() const;
    Tyrn::ErrorStatus setViewLabelOffset(double offset);
    AttachmentPoint viewLabelAttachment() const;
    Tyrn::ErrorStatus setViewLabelAttachment(AttachmentPoint attachment);
    TyDbObjectId viewLabelTextStyleId() const;
    Tyrn::ErrorStatus setViewLabelTextStyleId(const TyDbObjectId& textStyleId);
    int16_t viewLabelTextColor() const;
    Tyrn::ErrorStatus setViewLabelTextColor(int16_t colorIndex);
    double viewLabelTextHeight() const;
    Tyrn::ErrorStatus setViewLabelTextHeight(double height);
    TyString viewLabelPattern() const;
    Tyrn::ErrorStatus setViewLabelPattern(const TyString& pattern);
    bool showViewLabel() const;
    Tyrn::ErrorStatus setShowViewLabel(bool show);

    // Where a view's label goes by default: centred on the view's extent (the corners given),
    // on its top edge for kAboveView and on its bottom edge for kBelowView, at the extent's
    // lowest z. `offset` receives the step from there to the label at the distance, (0, distance)
    // above and (0, -distance) below, and `textAttachment` the text's attachment that puts its
    // box on the view's side of the label's location: bottom centre above, top centre below.
    static TyGePoint3d calculateViewLabelPosition(AttachmentPoint attachment, double distance,
                                                  const TyGePoint3d& extentMin, const TyGePoint3d& extentMax,
                                                  TyGeVector2d& offset, TyDbMText::AttachmentPoint& textAttachment);

    // A newer version than this class writes answers eMakeMeProxy, a version below 1
    // eInvalidInput; the name stays as it was on every failure.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // A style whose views' labels start from the pattern.
    explicit TyDbDezirOzoViewStyle(const TyString& labelPattern);

private:
    TyString mName;
    double mLabelOffset = 5.0;
    AttachmentPoint mLabelAttachment = kBelowView;
    TyDbObjectId mLabelTextStyle;
    int16_t mLabelColor = 256;
    double mLabelHeight = 3.5;
    TyString mLabelPattern;
    bool mShowLabel = true;
};

// The form of a label pattern in the user's language, for patterns kept in a form of their own:
// the stand-in has one language and yields none (false, `localized` emptied).
TYHOST_EXPORT bool tydbLocalizeViewLabelPattern(const TyString& pattern, TyString& localized);

// The index-th name of the style's alternative sequence when `alternative` is set: the default
// sequence over the twenty letters that are not easily mistaken for a digit or another letter
// (A to Z without I, O, Q, S, X and Z), so that each alternative name is also a default name of
// a later index. Without `alternative` the style's defaultViewName. Empty for a null style or
// an index outside 1 to 9999.
TYHOST_EXPORT TyString tydbiGetDefaultViewName(const TyDbDezirOzoViewStyle* pStyle, int index, bool alternative);
// The name under which the host lists the style: its name; eNullObjectId for the null id, the
// open status when it cannot be read, eWrongObjectType for an object that is not a view style.
TYHOST_EXPORT Tyrn::ErrorStatus tydbGetViewStyleDisplayName(TyDbObjectId styleId, TyString& displayName);
