#include "app/CLargePages.h"

// Windows' heap has no start-up switch for large pages: nothing to do.
void CLargePages::EnsureAtStart(char** argv)
{
    (void)argv;
}
