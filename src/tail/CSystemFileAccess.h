#pragma once

// The file access of the platform the program is built for.
#if defined(_WIN32)
#include "tail/CWindowsFileAccess.h"
using CSystemFileAccess = CWindowsFileAccess;
#else
#include "tail/CPosixFileAccess.h"
using CSystemFileAccess = CPosixFileAccess;
#endif
