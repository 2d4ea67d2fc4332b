#pragma once
// The steps of the default scenario that put a section line and a detail boundary on the plate's
// base view and edit them as a user does.
#include "TyHostStep.h"

#include <ostream>

class TyDbDatabase;

// Has the user-interface stand-in draw section line A-A and detail boundary B on the base view
// of the drawing (the labels the module proposed); prints their labels and the next free ones;
// moves the section line's end by its grip and evaluates the drawing as after any user edit,
// the line's definition entity following; saves the drawing to a file of its own and opens it
// again, the symbols and their definitions coming back alike. One line per step; the outcome of
// the whole. The drawing keeps the symbols, so that its sheet shows them.
TyHostStep tyHostDrawPlateSymbols(std::ostream& out, TyDbDatabase& database);

// Once the section view is made from the section line: moves the line's end back by its grip to
// where it was drawn and evaluates the drawing as after any user edit, the definition entity
// following. The outcome says where the end and its definition's vertex are.
TyHostStep tyHostMoveSectionEndBack(TyDbDatabase& database);
