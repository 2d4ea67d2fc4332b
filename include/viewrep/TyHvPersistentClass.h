#pragma once
// Internal to the module: shared between its folders, not exported.
// What every persistent class of the module registers with besides its names: the drawing and
// maintenance versions it was introduced with, its proxy flags and the module's application name.
inline constexpr int kTyHvClassDwgVersion = 33;
inline constexpr int kTyHvClassMaintenanceVersion = 427;
inline constexpr int kTyHvClassProxyFlags = 129;
inline constexpr const char16_t* kTyHvClassAppName = u"TyDezirOzoObj";
