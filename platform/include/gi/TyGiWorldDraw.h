#pragma once
// The drawing contexts an entity draws itself into: the geometry that takes its primitives and
// the nested entities handed to it, the traits they are drawn with, what the drawing is made
// for, and the context of a drawing made once for every viewport. The stand-in host has no
// display; a context decides what drawing an entity means (the sheet plotter puts it on paper,
// a test context records it).
#include "gi/TyGiHighlight.h"
#include "gi/TyGiImageBGRA32.h"
#include "gi/TyGiSubEntityTraits.h"

#include <cstdint>

// Declared only: the drawing contexts sit below the database, whose entities draw into them.
class TyDbDatabase;
class TyDbEntity;
class TyGeEllipArc3d;
class TyGePoint3d;
class TyGeVector3d;

// What a drawing is made for. An entity may draw less, or nothing, for some of them.
enum TyGiRegenType : int {
    kTyGiStandardDisplay = 1,
    kTyGiHideOrShade = 2,
    kTyGiShadedDisplay = 3,
    kTyGiForExtents = 4,
    kTyGiForExplode = 5,
    // The picture kept with an object for a host that cannot draw its class.
    kTyGiForProxyPicture = 6,
};

// The primitives of a drawing, in the coordinates of the block the entity lies in. Each primitive
// answers true when the context stopped the drawing (the entity then draws nothing more); `draw`
// of a nested entity answers false then.
class TyGiGeometry {
public:
    // How the alpha bytes of a raster are used.
    enum TransparencyMode : int {
        // Every pixel is opaque; alpha is ignored.
        kTransparencyOff = 0,
        // A pixel of alpha below 128 is not drawn, any other is opaque.
        kTransparency1Bit = 1,
        // Alpha blends the pixel with what lies behind it.
        kTransparency8Bit = 2,
    };

    virtual ~TyGiGeometry() = default;
    // Draws a nested entity (one of the block a block reference shows) in this context: the
    // context makes the entity draw itself. False when the context stopped the drawing.
    virtual bool draw(TyDbEntity* pEntity) = 0;

    // Straight segments through the points in order, the normal of their plane given or null,
    // every segment carrying the graphics marker (-1 for none).
    virtual bool polyline(uint32_t pointCount, const TyGePoint3d* pPoints, const TyGeVector3d* pNormal = nullptr,
                          TyGsMarker marker = -1) = 0;
    // A whole circle in the plane of the normal.
    virtual bool circle(const TyGePoint3d& center, double radius, const TyGeVector3d& normal) = 0;
    // The arc that starts at centre + radius * start vector (the vector is taken as a direction
    // in the plane of the normal) and turns counterclockwise about the normal by the sweep angle
    // in radians (clockwise for a negative one).
    virtual bool circularArc(const TyGePoint3d& center, double radius, const TyGeVector3d& normal,
                             const TyGeVector3d& startVector, double sweepAngle) = 0;
    virtual bool ellipticalArc(const TyGeEllipArc3d& arc) = 0;
    // The raster fills the parallelogram of the origin and the two edge vectors: its rows run along
    // the first, its top row at origin + the second vector, its bottom row at the origin.
    virtual bool image(const TyGiImageBGRA32& image, const TyGePoint3d& origin, const TyGeVector3d& uVector,
                       const TyGeVector3d& vVector, TransparencyMode transparencyMode = kTransparency8Bit) = 0;
    // One line of text whose top-left corner is the position, running along the direction in the
    // plane of the normal, its characters `height` tall. A context that cannot show text draws
    // nothing of it (the default).
    virtual bool text(const TyGePoint3d& position, const TyGeVector3d& normal, const TyGeVector3d& direction,
                      double height, const char16_t* pText)
    {
        (void)position, (void)normal, (void)direction, (void)height, (void)pText;
        return false;
    }
};

// What a drawing is part of, beyond the entity's own context.
class TyGiContext {
public:
    virtual ~TyGiContext() = default;
    // True when the drawing goes to PostScript output.
    virtual bool isPostScriptOut() const = 0;
    // The database whose entities are drawn; null when the context does not draw a database.
    virtual TyDbDatabase* database() const = 0;
};

class TyGiCommonDraw {
public:
    virtual ~TyGiCommonDraw() = default;
    virtual TyGiGeometry& geometry() = 0;
    virtual TyGiSubEntityTraits& subEntityTraits() = 0;
    virtual TyGiRegenType regenType() const = 0;
    virtual TyGiContext& context() = 0;
};

// A drawing that holds for every viewport: what an entity draws here it draws everywhere.
class TyGiWorldDraw : public TyGiCommonDraw {};
