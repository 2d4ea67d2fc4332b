#pragma once
// The run-time classes of the editing overrule kinds, of the geometry projector bases and of
// the view-curve selectability extension's base, registered at host start.
void tydbInitEditingOverrules();
