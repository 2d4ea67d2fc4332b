#pragma once
// What the module's persistent classes register with besides their names: the drawing and
// maintenance versions they were introduced with, their proxy flags and the application that
// owns them. Every class takes the same versions; the flags and the application name are those
// of the class's family.
inline constexpr int kTyHvClassDwgVersion = 33;
inline constexpr int kTyHvClassMaintenanceVersion = 427;

// The module's objects: a proxy may be erased and cloned.
inline constexpr int kTyHvClassProxyFlags = 129;
// The module's entities: a proxy allows nothing.
inline constexpr int kTyHvEntityClassProxyFlags = 0;
// The view action's body and parameters: a proxy may be erased, and the host does not warn
// about it.
inline constexpr int kTyHvActionClassProxyFlags = 1025;
// The stored drawing document's stream and version: the host does not warn about a proxy.
inline constexpr int kTyHvBrqClassProxyFlags = 1024;

// The module's own application name, under which most of its classes register.
inline constexpr const char16_t* kTyHvClassAppName = u"TyDezirOzoObj";
// The application name of the view action's classes and of the stored drawing document's.
inline constexpr const char16_t* kTyHvHalvornClassAppName = u"TyHalvornObjQMZ";
