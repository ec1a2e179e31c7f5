// The program folder.
#pragma once
#include <QString>

// The program folder: INI files, the demo database, pictures and help live
// beside the executable. Tests point it at a temporary folder.
namespace platform {
QString programDir();
QString programFile(const QString& name); // programDir() + "/" + name
void setProgramDir(const QString& dir);
} // namespace platform
