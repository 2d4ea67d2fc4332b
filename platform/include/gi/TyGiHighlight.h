#pragma once
// Highlighting of entities and their sub-entities: the styles a highlight is drawn in, the
// graphics markers that name a sub-entity in the display, and the receiver that the host's
// graphics system installs to be told what is pushed and popped.
#include <cstdint>

class TyDbFullSubentPath;

using TyGsMarker = int64_t;

enum class TyGiHighlightStyle : int {
    kDefault = 0,
    kThick = 1,
    kDashed = 2,
};

class TyGiHighlightReceiver {
public:
    virtual ~TyGiHighlightReceiver() = default;
    virtual void pushHighlight(const TyDbFullSubentPath& path, TyGiHighlightStyle style) = 0;
    virtual void popHighlight(const TyDbFullSubentPath& path) = 0;
};
