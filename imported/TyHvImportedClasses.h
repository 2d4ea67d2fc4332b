#pragma once
// What the persistent classes of the imported drawing's mappings and redirections register
// with besides their names: the drawing and maintenance versions they were introduced with,
// their proxy flags (a proxy may be erased and cloned) and the module's application name.
inline constexpr int kTyHvImportedClassDwgVersion = 33;
inline constexpr int kTyHvImportedClassMaintenanceVersion = 427;
inline constexpr int kTyHvImportedClassProxyFlags = 129;
inline constexpr const char16_t* kTyHvImportedClassAppName = u"TyDezirOzoObj";
