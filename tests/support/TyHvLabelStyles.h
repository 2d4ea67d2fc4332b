#pragma once
// Section and detail view styles for label tests, entered into a drawing's named-objects
// dictionary, whose label pattern uses every placeholder a label can show.
#include "db/TyDbObjectId.h"
#include "pal/TyString.h"

class TyDbDatabase;

// Every placeholder once, the scale twice (as the standard-scale label and with a format of
// its own), each kind of identifier, and the type written in lower case.
inline constexpr const char16_t* kTyHvEveryPlaceholderPattern =
    u"%<\\TyVar viewtype>% %<\\TyVar VIEWSTANDARDSCALE \\f \"%lu2\">%\\P"
    u"%<\\TyVar ViewScale \\f \"%sn\">% %<\\TyVar ViewScale \\f \"%lu2\">%\\P"
    u"%<\\TyVar ViewSectionStartId>%-%<\\TyVar ViewSectionEndId>% %<\\TyVar ViewDetailId>%";

// A new style under `key`, with the pattern, closed.
TyDbObjectId tyhvAddSectionViewStyle(TyDbDatabase* pDb, const char16_t* key,
                                     const TyString& pattern = kTyHvEveryPlaceholderPattern);
TyDbObjectId tyhvAddDetailViewStyle(TyDbDatabase* pDb, const char16_t* key,
                                    const TyString& pattern = kTyHvEveryPlaceholderPattern);
