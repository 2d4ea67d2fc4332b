#pragma once
// Registration of the curve entities, the point, the polyline vertex and the draw-order table
// with the run-time class system, called by the host's start before the hierarchy is built.

void tydbInitCurveClasses();
