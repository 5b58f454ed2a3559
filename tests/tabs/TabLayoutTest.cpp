/*
 * Checks with fixed pixel rectangles how an area is split between a tab strip and the client
 * window that shares it. Each table row goes through CTabLayout::Calc with one border and one set
 * of metrics, so the expected numbers differ only by area and style bits. Separate tests cover a
 * strip without WS_VISIBLE and call the two helpers, ShrinkByBorder and TabRowRect, directly. Calc
 * receives rectangles and style flags, so no window is created.
 */
#include "tabs/CTabLayout.h"
#include "tabs/TabStyles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// GoogleTest finds this through argument-dependent lookup on TabRect, so it must stay outside the
// unnamed namespace below; there, failures would no longer print the four edges.
void PrintTo(const TabRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << ")";
}

namespace {

constexpr int kBorder = 5;
// Row thickness 24, then pane frame 2; the expected rectangles below are worked out from these and
// kBorder.
constexpr TabMetrics kMetrics{24, 2};
constexpr unsigned kShown = WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER;

struct LayoutCase {
    // Becomes the test's name suffix, so it must be unique in the table and use only letters,
    // digits and underscores.
    const char* name;
    // Also the expected strip rectangle, as the strip keeps the full area whatever the style.
    TabRect leftOver;
    unsigned style;
    TabRect client;
};

class TabLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TabLayoutTable, StripCoversTheAreaAndClientGetsTheDisplayArea)
{
    const LayoutCase& c = GetParam();
    const TabLayoutResult result = CTabLayout::Calc(c.leftOver, c.style, kBorder, kMetrics);
    // Holds for the collapsed rows too: an empty client rectangle does not stop the strip from
    // being placed.
    EXPECT_TRUE(result.bPlaceStrip);
    EXPECT_EQ(result.rcStrip, c.leftOver);
    EXPECT_EQ(result.rcClient, c.client);
}

// Expected values come off edge by edge. For "top", left is 5 + 2 = 7, top is 5 + 24 + 2 = 31,
// right is 400 - 7 = 393 and bottom is 300 - 7 = 293. "just_the_row" needs 2 * 5 + 2 * 2 + 24 = 38
// pixels of height, which leaves top and bottom both at 31.
INSTANTIATE_TEST_SUITE_P(
    Styles, TabLayoutTable,
    ::testing::Values(
        // Border 5, pane frame 2, row 24.
        LayoutCase{"top", {0, 0, 400, 300}, kShown | TCS_HOTTRACK, {7, 31, 393, 293}},
        LayoutCase{"below_toolbars", {0, 30, 400, 280}, kShown | TCS_HOTTRACK, {7, 61, 393, 273}},
        LayoutCase{"bottom", {0, 0, 400, 300}, kShown | TCS_BOTTOM, {7, 7, 393, 269}},
        LayoutCase{"vertical_left", {0, 0, 400, 300}, kShown | TCS_VERTICAL, {31, 7, 393, 293}},
        LayoutCase{"vertical_right", {0, 0, 400, 300}, kShown | TCS_VERTICAL | TCS_RIGHT, {7, 7, 369, 293}},
        // Buttons draw no frame round the display area.
        LayoutCase{"buttons_top", {0, 0, 400, 300}, kShown | TCS_BUTTONS, {5, 29, 395, 295}},
        // The row is measured on top, then moved below.
        LayoutCase{"buttons_bottom", {0, 0, 400, 300}, kShown | TCS_BUTTONS | TCS_BOTTOM, {5, 5, 395, 271}},
        LayoutCase{"buttons_bottom_offset",
                   {10, 40, 410, 340},
                   kShown | TCS_BUTTONS | TCS_BOTTOM,
                   {15, 45, 405, 311}},
        // Measured lying on its side, then turned back.
        LayoutCase{"buttons_vertical_left",
                   {0, 0, 400, 300},
                   kShown | TCS_BUTTONS | TCS_VERTICAL,
                   {29, 5, 395, 295}},
        LayoutCase{"buttons_vertical_right",
                   {0, 0, 400, 300},
                   kShown | TCS_BUTTONS | TCS_VERTICAL | TCS_RIGHT,
                   {5, 5, 371, 295}},
        LayoutCase{"buttons_vertical_offset",
                   {20, 10, 420, 310},
                   kShown | TCS_BUTTONS | TCS_VERTICAL,
                   {49, 15, 415, 305}},
        // Ten pixels or less collapse, and an inverted result is the empty
        // rectangle at the origin, wherever the area was.
        LayoutCase{"height_ten_collapses", {0, 40, 400, 50}, kShown, {0, 0, 0, 0}},
        LayoutCase{"width_ten_collapses", {30, 40, 40, 400}, kShown, {0, 0, 0, 0}},
        LayoutCase{"tiny", {0, 0, 3, 3}, kShown, {0, 0, 0, 0}},
        LayoutCase{"height_eleven_too_short_for_row", {0, 0, 400, 11}, kShown, {0, 0, 0, 0}},
        // Exactly room for border, frame and row: an empty but upright area.
        LayoutCase{"just_the_row", {0, 0, 400, 38}, kShown, {7, 31, 393, 31}},
        // Vertical buttons know no collapse rule; the turned answer inverts.
        LayoutCase{
            "buttons_vertical_narrow", {0, 0, 8, 300}, kShown | TCS_BUTTONS | TCS_VERTICAL, {0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TabLayout, HiddenStripLeavesTheWholeAreaToTheClient)
{
    const TabRect area{0, 30, 640, 450};
    const TabLayoutResult result = CTabLayout::Calc(area, WS_CHILD | TCS_HOTTRACK, kBorder, kMetrics);
    // rcStrip is left unchecked here, since callers are told not to place the strip.
    EXPECT_FALSE(result.bPlaceStrip);
    EXPECT_EQ(result.rcClient, area);
}

TEST(TabLayout, ShrinkByBorderCollapsesEachSideOnItsOwn)
{
    // A side longer than twice the border loses 5 at both ends; at exactly 10 its near edge moves
    // onto the far one, while the other axis shrinks as usual. Eleven is the smallest length that
    // survives, as 5 to 6.
    EXPECT_EQ(CTabLayout::ShrinkByBorder({0, 0, 100, 50}, 5), (TabRect{5, 5, 95, 45}));
    EXPECT_EQ(CTabLayout::ShrinkByBorder({0, 0, 100, 10}, 5), (TabRect{5, 10, 95, 10}));
    EXPECT_EQ(CTabLayout::ShrinkByBorder({0, 0, 10, 50}, 5), (TabRect{10, 5, 10, 45}));
    EXPECT_EQ(CTabLayout::ShrinkByBorder({0, 0, 11, 11}, 5), (TabRect{5, 5, 6, 6}));
}

TEST(TabLayout, RowLiesWhereTheDisplayAreaIsNot)
{
    const TabRect client{5, 5, 395, 295};
    // The row takes 24 pixels inside the given rectangle and the frame plays no part: 5 + 24 = 29
    // from the near edge, 295 - 24 = 271 or 395 - 24 = 371 from the far one.
    EXPECT_EQ(CTabLayout::TabRowRect(client, kShown, kMetrics), (TabRect{5, 5, 395, 29}));
    EXPECT_EQ(CTabLayout::TabRowRect(client, kShown | TCS_BOTTOM, kMetrics), (TabRect{5, 271, 395, 295}));
    EXPECT_EQ(CTabLayout::TabRowRect(client, kShown | TCS_VERTICAL, kMetrics), (TabRect{5, 5, 29, 295}));
    EXPECT_EQ(CTabLayout::TabRowRect(client, kShown | TCS_VERTICAL | TCS_RIGHT, kMetrics),
              (TabRect{371, 5, 395, 295}));
}

} // namespace
