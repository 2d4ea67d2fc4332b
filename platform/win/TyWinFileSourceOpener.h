#pragma once
// Opening the source of a compound file: the file system, unless a test put its own opener in.
#include "win/TyWinFileSource.h"

std::unique_ptr<TyWinFileSource> tyWinOpenFileSource(const std::string& posixPath);
