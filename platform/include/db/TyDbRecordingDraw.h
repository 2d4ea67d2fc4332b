#pragma once
// A drawing context that records what is drawn into it, for tests of how entities draw: every
// primitive with the traits it was drawn with, and the nested entities handed to the geometry.
// It draws for every viewport and, as the context of one viewport, for the viewport it was given.
#include "TyHostExport.h"
#include "db/TyDb.h"
#include "db/TyDbObjectId.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "db/TyDbStoredSubEntityTraits.h"
#include "gi/TyGiViewportDraw.h"
#include "gi/TyGiWorldDraw.h"
#include "pal/TyString.h"

#include <cstdint>
#include <vector>

class TYHOST_EXPORT TyDbRecordingDraw : public TyGiWorldDraw,
                                        public TyGiViewportDraw,
                                        public TyGiGeometry,
                                        private TyDbStoredSubEntityTraits,
                                        private TyGiContext {
public:
    // The traits a primitive was drawn with.
    using Traits = TyDbTraitValues;

    struct Primitive {
        enum Kind { kPolyline, kCircle, kCircularArc, kEllipticalArc, kImage, kText };
        Kind kind = kPolyline;
        Traits traits;
        // The polyline's points; the centre of a circle or an arc; the origin of an image; the
        // position of a text.
        std::vector<TyGePoint3d> points;
        // The marker a polyline's segments carry.
        TyGsMarker marker = -1;
        double radius = 0.0;
        // The normal of a circle, an arc or an elliptical arc, and of a polyline that was given one.
        TyGeVector3d normal;
        // An arc's start vector and sweep; an elliptical arc's major axis (in startVector) and
        // minor axis, scaled by their radii, and its start and end parameters.
        TyGeVector3d startVector;
        double sweepAngle = 0.0;
        TyGeVector3d minorAxis;
        double startAngle = 0.0;
        double endAngle = 0.0;
        // An image's edge vectors, size, transparency mode and a copy of its pixels.
        TyGeVector3d uVector;
        TyGeVector3d vVector;
        uint32_t pixelWidth = 0;
        uint32_t pixelHeight = 0;
        TransparencyMode transparencyMode = kTransparencyOff;
        std::vector<uint8_t> pixels;
        // A text's characters, its direction (in startVector) and height (in radius).
        TyString text;
    };

    // A drawing for every viewport, or (given a viewport id) for that viewport too.
    explicit TyDbRecordingDraw(TyDbObjectId viewportId = TyDbObjectId(),
                               TyGiRegenType regenType = kTyGiStandardDisplay, bool postScriptOut = false);

    TyGiGeometry& geometry() override { return *this; }
    TyGiSubEntityTraits& subEntityTraits() override { return *this; }
    TyGiRegenType regenType() const override { return mRegenType; }
    TyGiContext& context() override { return *this; }
    TyDbObjectId viewportId() const override { return mViewportId; }

    // Sets the traits from the entity's properties (as a context does before an entity draws),
    // then has it draw: by its world drawing and, when that leaves it to each viewport, by its
    // viewport drawing. The traits are restored afterwards.
    void drawEntity(TyDbEntity* pEntity);

    const std::vector<Primitive>& primitives() const { return mPrimitives; }
    // The nested entities handed to the geometry, in order.
    const std::vector<TyDbObjectId>& drawn() const { return mDrawn; }
    const Traits& traits() const { return mTraits; }

    // Records the entity and draws it as drawEntity does. The primitives record and go on.
    bool draw(TyDbEntity* pEntity) override;
    bool polyline(uint32_t pointCount, const TyGePoint3d* pPoints, const TyGeVector3d* pNormal,
                  TyGsMarker marker) override;
    bool circle(const TyGePoint3d& center, double radius, const TyGeVector3d& normal) override;
    bool circularArc(const TyGePoint3d& center, double radius, const TyGeVector3d& normal,
                     const TyGeVector3d& startVector, double sweepAngle) override;
    bool ellipticalArc(const TyGeEllipArc3d& arc) override;
    bool image(const TyGiImageBGRA32& image, const TyGePoint3d& origin, const TyGeVector3d& uVector,
               const TyGeVector3d& vVector, TransparencyMode transparencyMode) override;
    bool text(const TyGePoint3d& position, const TyGeVector3d& normal, const TyGeVector3d& direction, double height,
              const char16_t* pText) override;

private:

    bool isPostScriptOut() const override { return mPostScriptOut; }
    TyDbDatabase* database() const override { return nullptr; }

    Primitive& add(Primitive::Kind kind);

    TyDbObjectId mViewportId;
    TyGiRegenType mRegenType;
    bool mPostScriptOut;
    std::vector<Primitive> mPrimitives;
    std::vector<TyDbObjectId> mDrawn;
};
