#include "app/CLargePages.h"

namespace {

// The C library's allocator madvises its large blocks for huge pages.
constexpr std::string_view kHugeTunable = "glibc.malloc.hugetlb";
constexpr std::string_view kHugeSetting = "glibc.malloc.hugetlb=1";

} // namespace

std::string CLargePages::TunablesFor(std::string_view strThpEnabled, const char* pszTunables)
{
    // Only "madvise" needs asking: "always" gives huge pages anyway, "never"
    // gives none.
    if (strThpEnabled.find("[madvise]") == std::string_view::npos)
        return {};
    const std::string_view present = pszTunables == nullptr ? std::string_view() : pszTunables;
    // A choice of the user's (or of an earlier start) stands.
    if (present.find(kHugeTunable) != std::string_view::npos)
        return {};
    if (present.empty())
        return std::string(kHugeSetting);
    return std::string(present) + ":" + std::string(kHugeSetting);
}
