#pragma once
// The events interface of TyHostUi.pmod: installed while the stand-in is loaded, as the
// user-interface module installs its own, and taken away before it goes.

// Installs the stand-in's events interface in the module's holder.
void tyHostUiInstallEvents();
// Takes it away again; the holder then holds none.
void tyHostUiRemoveEvents();
