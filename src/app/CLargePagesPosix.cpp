#include "app/CLargePages.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

void CLargePages::EnsureAtStart(char** argv)
{
#ifdef __linux__
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string enabled((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string tunables = TunablesFor(enabled, std::getenv("GLIBC_TUNABLES"));
    if (tunables.empty())
        return;
    // The same executable, arguments, descriptors (standard input too) and
    // process id; the setting in the environment keeps it from doing this
    // again.
    if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
#else
    (void)argv;
#endif
}
