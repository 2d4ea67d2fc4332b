#pragma once
// Body files of the geometry-objects module: a modeler body written to a file of its own, for the
// projection engine to read. The stand-in's bodies are boxes, so its body file is a small form of
// its own, little-endian, without padding:
//   6 bytes "TyBody"; u16 form version 1; i32 the save version asked for;
//   u16 length and the UTF-8 bytes of the body's class name;
//   u8 1 when the body has a box, then its minimum and maximum corners (six f64);
//   u8 1 when the body tracks its revisions, then its revision GUID (16 bytes in memory order:
//   Data1 u32, Data2 u16, Data3 u16, the 8 bytes of Data4).
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"

class TyDbEntity;

// Writes the body (a 3D solid, surface or region, open for read) to the file at the
// Windows-style path, replacing the file only once the new one is complete. The body is written
// as it is, not copied first. asText asks for a text form, which the stand-in does not write
// (eNotApplicable); keepHistory is taken as given and changes nothing. eNullEntityPointer,
// eInvalidInput for no path, eNotThatKindOfClass for an entity that is no body, eFileAccessErr
// when the file cannot be written (an existing file is then left as it was).
extern "C" TYHOST_EXPORT Tyrn::ErrorStatus tydbSaveBodyWithoutCopying(TyDbEntity* pEntity, const char16_t* pathName,
                                                                      bool asText, bool keepHistory, int saveVersion);
