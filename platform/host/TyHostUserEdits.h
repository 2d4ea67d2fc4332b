#pragma once
// The steps of the default scenario that edit views as a user does (grip drags of their borders,
// copies and erasures),
// and the evaluation of the drawing's associations that the host runs after every such edit.
#include "db/TyrnErrorStatus.h"

#include <ostream>

class TyDbDatabase;

// Evaluates the drawing's top-level network, the drawing the current document's while it runs,
// as the host does after every edit a user makes (a move, a drag, a copy, an erase).
Tyrn::ErrorStatus tyHostEvaluateAfterUserEdit(TyDbDatabase& database);

// Drags the plate's base view, its projected view following; drags the projected view off its
// line, which breaks its alignment, and back near it, which repairs it; then drags the base view
// back. One line per drag says where the views stand; they end where they began. Answers whether
// every drag did what it should.
bool tyHostDragPlateViews(std::ostream& out, TyDbDatabase& database);

// Copies the plate's base view and its projected view and moves the copies below them; then
// erases the copy of the base view, the copy of the projected view staying, unaligned. One line
// per edit says where the copies stand. Answers whether every edit did what it should.
bool tyHostCopyPlateViews(std::ostream& out, TyDbDatabase& database);
