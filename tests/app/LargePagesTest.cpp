#include "app/CLargePages.h"

#include <gtest/gtest.h>

namespace {

struct SCase {
    const char* pszThp;
    const char* pszTunables;
    const char* pszExpected;
};

class CLargePagesTunables : public ::testing::TestWithParam<SCase> {};

TEST_P(CLargePagesTunables, AsksForHugePagesOnlyWhereTheSystemWaitsToBeAsked)
{
    const SCase& c = GetParam();
    EXPECT_EQ(CLargePages::TunablesFor(c.pszThp, c.pszTunables), c.pszExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CLargePagesTunables,
    ::testing::Values(
        // Asked for: set, beside whatever else is set.
        SCase{"always [madvise] never\n", nullptr, "glibc.malloc.hugetlb=1"},
        SCase{"always [madvise] never\n", "", "glibc.malloc.hugetlb=1"},
        SCase{"always [madvise] never\n", "glibc.malloc.arena_max=2",
              "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // Given anyway, or never: nothing changes.
        SCase{"[always] madvise never\n", nullptr, ""}, SCase{"always madvise [never]\n", nullptr, ""},
        // No such file (another system): nothing changes.
        SCase{"", nullptr, ""},
        // Set already, by the user or by the start before: it stands, and
        // the program does not start itself again.
        SCase{"always [madvise] never\n", "glibc.malloc.hugetlb=1", ""},
        SCase{"always [madvise] never\n", "glibc.malloc.hugetlb=0", ""},
        SCase{"always [madvise] never\n", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", ""}));

} // namespace
