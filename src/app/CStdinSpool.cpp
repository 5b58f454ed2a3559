/*
 * Builds spool names and recognises them by their text alone. MakeName and IsSpoolName must keep
 * to one layout, since StartTimeOf and IsSpoolPath accept only what IsSpoolName does. MakeName
 * inserts the tag unchecked, so one not shaped like RandomTag's gives a name that is not
 * recognised later.
 */
#include "app/CStdinSpool.h"

#include <cstdio>
#include <random>

namespace {

constexpr std::size_t kTagLength = 6;

bool IsDigits(std::string_view s)
{
    if (s.empty())
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsTag(std::string_view s)
{
    if (s.size() != kTagLength)
        return false;
    for (const char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

} // namespace

std::string CStdinSpool::RandomTag()
{
    static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device device;
    // Both bounds are inclusive and sizeof counts the closing NUL: 37 - 2 = 35, the index of 'z'.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kAlphabet)) - 2);
    std::string tag;
    for (std::size_t i = 0; i < kTagLength; ++i)
        tag.push_back(kAlphabet[pick(device)]);
    return tag;
}

std::string CStdinSpool::MakeName(const std::tm& tm, long pid, std::string_view tag)
{
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(kPrefix) + stamp + "-" + std::to_string(pid) + "-" + std::string(tag) +
           std::string(kSuffix);
}

bool CStdinSpool::IsSpoolName(std::string_view name)
{
    // stdin-YYYYMMDD-HHMMSS-<pid>-<tag>.spool
    if (name.size() < kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return false;
    std::string_view rest = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // The length is tested first so that the fixed positions up to 15 exist; the minimum, 24,
    // allows for a one-digit pid.
    if (rest.size() < 8 + 1 + 6 + 1 + 1 + 1 + kTagLength || !IsDigits(rest.substr(0, 8)) || rest[8] != '-' ||
        !IsDigits(rest.substr(9, 6)) || rest[15] != '-')
        return false;
    rest = rest.substr(16);
    // A tag holds no dash, so this one ends the pid, which may have at most ten digits.
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash > 10)
        return false;
    return IsDigits(rest.substr(0, dash)) && IsTag(rest.substr(dash + 1));
}

std::string CStdinSpool::StartTimeOf(std::string_view name)
{
    if (!IsSpoolName(name))
        return std::string();
    // Skips the prefix, eight date digits and a dash: 140531 becomes 14:05:31.
    const std::string_view time = name.substr(kPrefix.size() + 9, 6);
    return std::string(time.substr(0, 2)) + ":" + std::string(time.substr(2, 2)) + ":" +
           std::string(time.substr(4, 2));
}

bool CStdinSpool::IsSpoolPath(std::string_view path, std::string_view dir)
{
    // dir must have no trailing slash, or the character at dir.size() would belong to the name and
    // nothing would match.
    if (dir.empty() || path.size() <= dir.size() + 1 || path.substr(0, dir.size()) != dir ||
        path[dir.size()] != '/')
        return false;
    const std::string_view name = path.substr(dir.size() + 1);
    return name.find('/') == std::string_view::npos && IsSpoolName(name);
}
