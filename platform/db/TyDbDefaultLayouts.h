#pragma once
// The layouts every new drawing starts with: the layout dictionary in the named-objects
// dictionary, holding "Model" (tab 0, model space) and "Layout1" (tab 1, "*Paper_Space").
class TyDbDatabase;

// Called once while the default drawing is made, with its blocks and dictionary closed.
void tydbAddDefaultLayouts(TyDbDatabase* pDatabase);
