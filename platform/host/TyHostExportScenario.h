#pragma once
// The steps of the default scenario around drawing-level events: an older copy of the drawing
// reopened and migrated once by the module, and tyhost's export-layout command.
#include "TyHostStep.h"
#include "pal/TyString.h"

class TyDbDatabase;

// Saves a copy of the drawing in format 29 with the viewports of its views widened, as an
// earlier release could leave them, and opens it again: the module migrates the copy as it is
// read, fitting the viewports back to their borders; a second open event migrates nothing.
// Reports what was fitted each time.
TyHostStep tyHostReopenOlderCopy(TyDbDatabase& database);

// tyhost's export-layout command on the drawing's "Layout1": sets the command text
// "EXPORTLAYOUT", opens the layer table for write (the module flattens the layout's views),
// makes the command's two drawings, writes the layout's visible entities into the second's model
// space and saves it (the module scales it and cleans up its custom objects), all inside an undo
// group rolled back after the save, so that the source drawing keeps its views as they were.
// Writes the exported drawing's SVG to `svgPath`.
TyHostStep tyHostExportLayout(TyDbDatabase& database, const TyString& svgPath);
