/*
 * Records what entities draw as a list of primitives instead of showing it. draw() notes the
 * entity's id, sets the traits from the entity and lets it draw; each geometry call then adds one
 * primitive stamped with the traits in force. The primitives share one record type, so some fields
 * change meaning with the kind.
 */
#include "db/TyDbRecordingDraw.h"

#include "db/TyDbEntity.h"
#include "ge/TyGeEllipArc3d.h"

TyDbRecordingDraw::TyDbRecordingDraw(TyDbObjectId viewportId, TyGiRegenType regenType, bool postScriptOut)
    : mViewportId(viewportId), mRegenType(regenType), mPostScriptOut(postScriptOut)
{
}

void TyDbRecordingDraw::drawEntity(TyDbEntity* pEntity)
{
    // An entity may draw others while it is being drawn, so the outer traits are put back
    // afterwards.
    const Traits saved = mTraits;
    mTraits.color = pEntity->colorIndex();
    mTraits.layerId = pEntity->layerId();
    mTraits.linetypeId = pEntity->linetypeId();
    mTraits.linetypeScale = pEntity->linetypeScale();
    mTraits.lineWeight = pEntity->lineWeight();
    // The viewport pass runs only if worldDraw returns false.
    if (!pEntity->worldDraw(this))
        pEntity->viewportDraw(this);
    mTraits = saved;
}

bool TyDbRecordingDraw::draw(TyDbEntity* pEntity)
{
    if (!pEntity)
        return true;
    // Noted before drawing, so an entity stands ahead of those it draws in turn.
    mDrawn.push_back(pEntity->objectId());
    drawEntity(pEntity);
    return true;
}

// The traits are copied at this moment, so later changes do not reach earlier primitives. The
// caller fills in the rest.
TyDbRecordingDraw::Primitive& TyDbRecordingDraw::add(Primitive::Kind kind)
{
    Primitive& primitive = mPrimitives.emplace_back();
    primitive.kind = kind;
    primitive.traits = mTraits;
    return primitive;
}

bool TyDbRecordingDraw::polyline(uint32_t pointCount, const TyGePoint3d* pPoints, const TyGeVector3d* pNormal,
                                 TyGsMarker marker)
{
    Primitive& primitive = add(Primitive::kPolyline);
    primitive.points.assign(pPoints, pPoints + pointCount);
    // Without a normal the primitive keeps its default one.
    if (pNormal)
        primitive.normal = *pNormal;
    primitive.marker = marker;
    // False lets the caller go on; TyDbPolyline::subWorldDraw stops at the first true.
    return false;
}

bool TyDbRecordingDraw::circle(const TyGePoint3d& center, double radius, const TyGeVector3d& normal)
{
    Primitive& primitive = add(Primitive::kCircle);
    primitive.points = {center};
    primitive.radius = radius;
    primitive.normal = normal;
    return false;
}

bool TyDbRecordingDraw::circularArc(const TyGePoint3d& center, double radius, const TyGeVector3d& normal,
                                    const TyGeVector3d& startVector, double sweepAngle)
{
    Primitive& primitive = add(Primitive::kCircularArc);
    primitive.points = {center};
    primitive.radius = radius;
    primitive.normal = normal;
    primitive.startVector = startVector;
    primitive.sweepAngle = sweepAngle;
    return false;
}

bool TyDbRecordingDraw::ellipticalArc(const TyGeEllipArc3d& arc)
{
    Primitive& primitive = add(Primitive::kEllipticalArc);
    primitive.points = {arc.center()};
    primitive.normal = arc.normal();
    // The axes are stored scaled by their radii: a major axis (1,0,0) with radius 5 becomes
    // (5,0,0).
    primitive.startVector = arc.majorAxis() * arc.majorRadius();
    primitive.minorAxis = arc.minorAxis() * arc.minorRadius();
    primitive.startAngle = arc.startAng();
    primitive.endAngle = arc.endAng();
    return false;
}

bool TyDbRecordingDraw::image(const TyGiImageBGRA32& image, const TyGePoint3d& origin, const TyGeVector3d& uVector,
                              const TyGeVector3d& vVector, TransparencyMode transparencyMode)
{
    Primitive& primitive = add(Primitive::kImage);
    primitive.points = {origin};
    primitive.uVector = uVector;
    primitive.vVector = vVector;
    primitive.pixelWidth = image.width();
    primitive.pixelHeight = image.height();
    primitive.transparencyMode = transparencyMode;
    // The pixels are copied, so the image need not outlive the call. Without pixel data the size
    // is still recorded.
    if (image.image())
        primitive.pixels.assign(image.image(), image.image() + image.byteCount());
    return false;
}

bool TyDbRecordingDraw::text(const TyGePoint3d& position, const TyGeVector3d& normal, const TyGeVector3d& direction,
                             double height, const char16_t* pText)
{
    Primitive& primitive = add(Primitive::kText);
    primitive.points = {position};
    primitive.normal = normal;
    primitive.startVector = direction;
    // For text, radius holds the height and startVector the writing direction.
    primitive.radius = height;
    primitive.text = TyString(pText ? pText : u"");
    return false;
}
