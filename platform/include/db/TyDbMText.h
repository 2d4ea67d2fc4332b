#pragma once
// A paragraph of text: its contents in lines (separated by "\P"), placed at its location by one
// of nine attachment points, along its direction in the plane of its normal, in a text style at a
// text height. The stand-in has no fonts: every character is kCharWidthFactor times the text
// height wide, and lines lie kLinePitchFactor times the height times the line-spacing factor
// apart; the actual width and height and the bounding points follow from these. The text may
// be a field kept under the name "TEXT" (kTextFieldName): the text then shows the field.
#include "TyHostExport.h"
#include "db/TyDbEntity.h"
#include "ge/TyGeArrays.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "pal/TyString.h"

class TyDbField;

class TYHOST_EXPORT TyDbMText : public TyDbEntity {
public:
    TYRX_DECLARE_MEMBERS(TyDbMText);

    // Where the location lies on the text's box: top, middle or bottom row, then left, centre or
    // right.
    enum AttachmentPoint : int16_t {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9,
    };
    static constexpr double kCharWidthFactor = 0.6;
    static constexpr double kLinePitchFactor = 5.0 / 3.0;

    // Empty, at the origin, along the x axis in the xy plane, top left, height 0.2, spacing 1.0,
    // self-sized, in no text style.
    TyDbMText();
    ~TyDbMText() override;

    // The field the text shows, when it has one (its value once evaluated, else what it shows
    // before: see TyDbField::shownText); otherwise the text's own contents.
    TyString contents() const;
    // Needs write-enabled; eInvalidInput for null text.
    Tyrn::ErrorStatus setContents(const char16_t* text);
    TyGePoint3d location() const;
    Tyrn::ErrorStatus setLocation(const TyGePoint3d& location);
    // A unit vector in the plane of the normal.
    TyGeVector3d direction() const;
    // eInvalidInput for a zero-length direction or one along the normal.
    Tyrn::ErrorStatus setDirection(const TyGeVector3d& direction);
    TyGeVector3d normal() const;
    // eInvalidInput for a zero-length normal; the direction is brought into the new plane.
    Tyrn::ErrorStatus setNormal(const TyGeVector3d& normal);
    AttachmentPoint attachment() const;
    // eInvalidInput outside 1 to 9.
    Tyrn::ErrorStatus setAttachment(AttachmentPoint attachment);
    TyDbObjectId textStyle() const;
    Tyrn::ErrorStatus setTextStyle(const TyDbObjectId& textStyleId);
    double textHeight() const;
    // eInvalidInput for a height that is not finite and above 0.
    Tyrn::ErrorStatus setTextHeight(double height);
    double lineSpacingFactor() const;
    // eInvalidInput outside 0.25 to 4.0.
    Tyrn::ErrorStatus setLineSpacingFactor(double factor);
    // The box asked for; 0 means the text's own size. eInvalidInput for a negative or non-finite
    // value.
    double width() const;
    Tyrn::ErrorStatus setWidth(double width);
    double height() const;
    Tyrn::ErrorStatus setHeight(double height);
    // The box the text fills: the asked width or height when not 0, else the text's own: its
    // longest line's characters x kCharWidthFactor x text height wide, its lines x
    // kLinePitchFactor x text height x line spacing factor tall.
    double actualWidth() const;
    double actualHeight() const;
    // The corners of the box: 0 and 1 the top edge (left, right), 2 and 3 the bottom edge.
    void getBoundingPoints(TyGePoint3dArray& points) const;

    // The name of the field that stands for the whole text.
    static constexpr const char16_t* kTextFieldName = u"TEXT";
    // Keeps the field (new, in no database) under the name, replacing and erasing one of that
    // name. In a database the field goes into the text's field dictionary (made when missing),
    // `fieldId` receives its id and the field is left open for write (close it); outside one the
    // text owns the field, `fieldId` is null, and the field joins the database with the text.
    // eNullObjectPointer, eInvalidInput for an empty name, eAlreadyInDb for a field that is in a
    // database; a failure leaves the field the caller's. Needs write-enabled.
    Tyrn::ErrorStatus setField(const char16_t* name, TyDbField* pField, TyDbObjectId& fieldId);
    // The id of the field of that name: eKeyNotFound when there is none (also for a field held
    // while the text is in no database).
    Tyrn::ErrorStatus getField(const char16_t* name, TyDbObjectId& fieldId) const;
    bool hasFields() const;
    // Takes the field of that name away and erases (outside a database deletes) it;
    // eKeyNotFound when there is none. Needs write-enabled.
    Tyrn::ErrorStatus removeField(const char16_t* name);
    // Joining a database brings the field the text held outside one into its field dictionary.
    Tyrn::ErrorStatus setOwnerId(TyDbObjectId ownerId) override;

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

protected:
    // Location, direction and normal move with the matrix; the height and the asked box scale by
    // what the matrix does to the direction. eCannotScaleNonUniformly for a matrix that does not
    // keep the text's shape.
    Tyrn::ErrorStatus subTransformBy(const TyGeMatrix3d& transform) override;
    Tyrn::ErrorStatus subGetGeomExtents(TyDbExtents& extents) const override;
    // The text, by the text primitive, from its top-left corner.
    bool subWorldDraw(TyGiWorldDraw* pWorldDraw) override;

private:
    TyDbObjectId fieldDictionary() const;
    Tyrn::ErrorStatus setResidentField(const char16_t* name, TyDbField* pField, TyDbObjectId& fieldId);

    Imp* mpImp;
    // The field held while the text is in no database, owned, and its name.
    TyDbField* mpHeldField = nullptr;
    TyString mHeldFieldName;
};
