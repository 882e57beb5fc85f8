#pragma once

#include <QString>

// A module of the program's own (a library it loads at first use, so that every start does not pay for linking it):
// looked for beside the program or a folder above it in the build tree, the tests' place, and in the program's
// module folder once installed. The handle, or null with the reason in error; a module is never closed, since what
// it makes may run its code until the process ends.
void* LoadProgramModule(const QString& fileName, QString& error);
// A function of a loaded module, or null with the reason in error.
void* ProgramModuleFunction(void* module, const char* name, QString& error);
