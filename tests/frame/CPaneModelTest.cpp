#include "frame/CPaneModel.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Seven pixels a character, so the expected widths can be worked out by hand.
int MeasureSevenPerChar(const std::string& str)
{
    int nChars = 0;
    for (unsigned char ch : str) {
        if ((ch & 0xC0) != 0x80)
            ++nChars;
    }
    return 7 * nChars;
}

std::vector<std::uint32_t> Ids(const CPaneModel& model)
{
    std::vector<std::uint32_t> arrIDs;
    for (const PaneRecord& pane : model.GetPanes())
        arrIDs.push_back(pane.nID);
    return arrIDs;
}

// The frame's initial panes: message pane, file information, CAP, NUM, SCRL.
const std::vector<std::uint32_t> kFrameIndicators = {ID_SEPARATOR, ID_INDICATOR_FILEINFO, ID_INDICATOR_CAPS,
                                                     ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

class PaneModelTest : public ::testing::Test {
  protected:
    CPaneModel m_model{&MeasureSevenPerChar};
    StatusBarMetrics m_metrics; // edge 2, gap 2, top border 2, small icon 16
};

TEST_F(PaneModelTest, IndicatorsTakeTheirTextAndItsWidth)
{
    ASSERT_TRUE(m_model.SetIndicators(kFrameIndicators));
    const std::vector<PaneRecord> expected = {
        {ID_SEPARATOR, 0, SBPS_NOBORDERS | SBPS_STRETCH, 0, " "},
        {ID_INDICATOR_FILEINFO, 28, 0, 0, "파일정보"},
        {ID_INDICATOR_CAPS, 21, 0, 0, "CAP"},
        {ID_INDICATOR_NUM, 21, 0, 0, "NUM"},
        {ID_INDICATOR_SCRL, 28, 0, 0, "SCRL"},
    };
    EXPECT_EQ(m_model.GetPanes(), expected);

    // The message pane stretches only when it stands first; an id without a
    // text still gets its (empty) pane, but the call reports it.
    EXPECT_FALSE(m_model.SetIndicators({ID_INDICATOR_CAPS, ID_SEPARATOR, 4242}));
    const std::vector<PaneRecord> expected2 = {
        {ID_INDICATOR_CAPS, 21, 0, 0, "CAP"},
        {ID_SEPARATOR, 0, 0, 0, " "},
        {4242, 0, 0, 0, ""},
    };
    EXPECT_EQ(m_model.GetPanes(), expected2);
}

TEST_F(PaneModelTest, FilterPanesInsertedInFrontGiveTheFrameOrder)
{
    ASSERT_TRUE(m_model.SetIndicators(kFrameIndicators));
    struct Step {
        std::uint32_t nID;
        int nIndex;
        int cxWidth;
        const char* pszText;
    };
    const Step steps[] = {
        {ID_PANE_FILTER_CHECK, 0, 50, "BUTTON"},
        {ID_PANE_FILTER_EDIT, 1, 300, "EDIT"},
        {ID_PANE_COUNT_EDIT, 2, 13, "SPIN EDIT"},
        {ID_PANE_COUNT_SPIN, 3, 20, "COMBOBOX"},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(m_model.InsertPane(step.nID, step.nIndex));
        PaneRecord record;
        ASSERT_TRUE(m_model.GetPaneRecord(step.nIndex, record));
        EXPECT_EQ(record.nID, step.nID);
        EXPECT_EQ(record.strText, step.pszText);
        EXPECT_EQ(record.cxText, MeasureSevenPerChar(step.pszText));
        EXPECT_EQ(record.nStyle, 0u);
        ASSERT_TRUE(m_model.SetPaneWidth(step.nIndex, step.cxWidth));
    }

    const std::vector<std::uint32_t> order = {
        ID_PANE_FILTER_CHECK,  ID_PANE_FILTER_EDIT, ID_PANE_COUNT_EDIT, ID_PANE_COUNT_SPIN, ID_SEPARATOR,
        ID_INDICATOR_FILEINFO, ID_INDICATOR_CAPS,   ID_INDICATOR_NUM,   ID_INDICATOR_SCRL};
    EXPECT_EQ(Ids(m_model), order);
    const int widths[] = {50, 300, 13, 20, 0, 28, 21, 21, 28};
    for (int i = 0; i < m_model.GetCount(); ++i)
        EXPECT_EQ(m_model.GetPanes()[i].cxText, widths[i]) << "pane " << i;
    EXPECT_EQ(m_model.GetPaneStyle(4), SBPS_NOBORDERS | SBPS_STRETCH);
    EXPECT_EQ(m_model.CommandToIndex(ID_SEPARATOR), 4);
    EXPECT_EQ(m_model.CommandToIndex(ID_INDICATOR_SCRL), 8);
    EXPECT_EQ(m_model.CommandToIndex(12345), -1);
    EXPECT_EQ(m_model.GetItemID(3), static_cast<std::uint32_t>(ID_PANE_COUNT_SPIN));

    // The message pane takes all width the other panes leave, left of the grip.
    const CPaneLayout::Client client{1000, 24, true};
    const std::vector<PaneRect> rects = m_model.ItemRects(client, m_metrics);
    int cxOthers = 0;
    for (int i = 0; i < m_model.GetCount(); ++i) {
        if (i != 4)
            cxOthers += widths[i] + 6;
    }
    const int cxGaps = 2 * (m_model.GetCount() - 1);
    EXPECT_EQ(rects[4].Width(), 1000 - 18 - cxOthers - cxGaps);
    for (int i = 1; i < m_model.GetCount(); ++i)
        EXPECT_EQ(rects[i].left, rects[i - 1].right + 2) << "pane " << i;
}

TEST_F(PaneModelTest, InsertAtCountAppendsAndBadInsertsChangeNothing)
{
    ASSERT_TRUE(m_model.SetIndicators({ID_SEPARATOR, ID_INDICATOR_FILEINFO}));
    ASSERT_TRUE(m_model.InsertPane(ID_INDICATOR_CAPS, 2));
    EXPECT_EQ(Ids(m_model),
              (std::vector<std::uint32_t>{ID_SEPARATOR, ID_INDICATOR_FILEINFO, ID_INDICATOR_CAPS}));

    struct Case {
        std::uint32_t nID;
        int nIndex;
    };
    const Case failing[] = {
        {ID_INDICATOR_NUM, 4},   // count + 1
        {ID_INDICATOR_NUM, -1},  // negative
        {ID_INDICATOR_NUM, 100}, // far beyond
        {ID_INDICATOR_CAPS, 0},  // duplicate id, wherever it goes
        {ID_INDICATOR_CAPS, 3},  // duplicate id at the end
        {ID_SEPARATOR, 1},       // the message pane's id is taken too
    };
    const std::vector<PaneRecord> before = m_model.GetPanes();
    for (const Case& c : failing) {
        EXPECT_FALSE(m_model.InsertPane(c.nID, c.nIndex)) << c.nID << " at " << c.nIndex;
        EXPECT_EQ(m_model.GetPanes(), before) << c.nID << " at " << c.nIndex;
    }
}

TEST_F(PaneModelTest, InsertKeepsEveryOtherPaneAsItWas)
{
    ASSERT_TRUE(m_model.SetIndicators(kFrameIndicators));
    // A changed file-size pane, a disabled CAP pane and a prompt in the
    // message pane must all survive the rebuild.
    ASSERT_TRUE(m_model.SetPaneRecord(1, {ID_INDICATOR_FILEINFO, 80, 0, 0, "1234 bytes"}));
    ASSERT_TRUE(m_model.SetPaneRecord(2, {ID_INDICATOR_CAPS, 21, SBPS_DISABLED, 0, "CAP"}));
    ASSERT_TRUE(m_model.SetPaneText(0, "기존 문서를 엽니다."));
    const std::vector<PaneRecord> before = m_model.GetPanes();

    for (int nIndex : {0, 2, 5}) {
        CPaneModel model{&MeasureSevenPerChar};
        model.SetIndicators(kFrameIndicators);
        for (int i = 0; i < static_cast<int>(before.size()); ++i)
            model.SetPaneRecord(i, before[i]);

        ASSERT_TRUE(model.InsertPane(ID_PANE_FILTER_EDIT, nIndex));
        ASSERT_EQ(model.GetCount(), 6);
        EXPECT_EQ(model.GetPanes()[nIndex], (PaneRecord{ID_PANE_FILTER_EDIT, 28, 0, 0, "EDIT"}));
        for (int i = 0; i < static_cast<int>(before.size()); ++i) {
            const int nNew = i < nIndex ? i : i + 1;
            EXPECT_EQ(model.GetPanes()[nNew], before[i]) << "old pane " << i << ", insert at " << nIndex;
        }
    }
}

TEST_F(PaneModelTest, RecordAccessChecksTheIndexAndWidthChangesOnlyTheWidth)
{
    ASSERT_TRUE(m_model.SetIndicators(kFrameIndicators));

    PaneRecord record{1, 2, 3, 0xABCD, "untouched"};
    for (int nIndex : {-1, 5, 99}) {
        EXPECT_FALSE(m_model.GetPaneRecord(nIndex, record));
        EXPECT_FALSE(m_model.SetPaneRecord(nIndex, {ID_INDICATOR_NUM, 10, 0, 0, "x"}));
        EXPECT_FALSE(m_model.SetPaneWidth(nIndex, 10));
    }
    EXPECT_EQ(record, (PaneRecord{1, 2, 3, 0xABCD, "untouched"}));

    // Reading fills everything but the flags, which only travel along.
    ASSERT_TRUE(m_model.GetPaneRecord(4, record));
    EXPECT_EQ(record, (PaneRecord{ID_INDICATOR_SCRL, 28, 0, 0xABCD, "SCRL"}));

    const std::vector<PaneRecord> before = m_model.GetPanes();
    ASSERT_TRUE(m_model.SetPaneWidth(0, 123));
    std::vector<PaneRecord> expected = before;
    expected[0].cxText = 123;
    EXPECT_EQ(m_model.GetPanes(), expected);
}

TEST_F(PaneModelTest, AttachNeedsAnExistingPaneAndKeepsEveryRecord)
{
    ASSERT_TRUE(m_model.SetIndicators(kFrameIndicators));
    int a = 0;
    int b = 0;
    EXPECT_FALSE(m_model.AttachPaneControl(&a, ID_PANE_FILTER_EDIT, true));
    EXPECT_TRUE(m_model.GetControlRecords().empty());

    ASSERT_TRUE(m_model.AttachPaneControl(&a, ID_INDICATOR_FILEINFO, true));
    ASSERT_TRUE(m_model.AttachPaneControl(&b, ID_INDICATOR_FILEINFO, false));
    ASSERT_TRUE(m_model.AttachPaneControl(&a, ID_INDICATOR_NUM, false)); // no check for a second attachment
    ASSERT_EQ(m_model.GetControlRecords().size(), 3u);
    EXPECT_EQ(m_model.GetControlRecords()[1].hWnd, &b);
    EXPECT_FALSE(m_model.GetControlRecords()[1].bAutoDestroy);
    EXPECT_EQ(m_model.GetControlRecords()[2].nID, static_cast<std::uint32_t>(ID_INDICATOR_NUM));
}

// Item and hosted-widget rectangles worked out by hand: panes are their
// width plus 6 wide, 2 apart, from y = 2 to the bottom; bordered hosted
// widgets sit 2 inside, borderless ones 2 in from the sides and 1 from top
// and bottom.
struct GeometryCase {
    const char* pszName;
    std::vector<PaneRecord> arrPanes;
    CPaneLayout::Client client;
    std::vector<PaneRect> items;
    std::vector<PaneRect> controls;
};

class PaneGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PaneGeometryTest, ItemAndControlRects)
{
    const GeometryCase& c = GetParam();
    const StatusBarMetrics metrics;
    const std::vector<PaneRect> items = CPaneLayout::ItemRects(c.arrPanes, c.client, metrics);
    ASSERT_EQ(items.size(), c.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i], c.items[i]) << "item " << i;
        EXPECT_EQ(CPaneLayout::ControlRect(c.arrPanes, static_cast<int>(i), items[i], c.client, metrics),
                  c.controls[i])
            << "control " << i;
    }
}

PaneRecord Pane(std::uint32_t nID, int cx, std::uint32_t nStyle = 0)
{
    return PaneRecord{nID, cx, nStyle, 0, ""};
}

const std::uint32_t kMsg = SBPS_NOBORDERS | SBPS_STRETCH;

INSTANTIATE_TEST_SUITE_P(
    Cases, PaneGeometryTest,
    ::testing::Values(
        // Message pane in the middle; the last pane reaches the right edge,
        // its hosted widget only its own width.
        GeometryCase{"middle_stretch",
                     {Pane(132, 50), Pane(0, 0, kMsg), Pane(130, 60)},
                     {400, 24, false},
                     {{0, 2, 56, 24}, {58, 2, 332, 24}, {334, 2, 400, 24}},
                     {{2, 4, 54, 22}, {60, 3, 330, 23}, {336, 4, 398, 22}}},
        // The same with a size grip: the stretch pane leaves 18 pixels.
        GeometryCase{"middle_stretch_grip",
                     {Pane(132, 50), Pane(0, 0, kMsg), Pane(130, 60)},
                     {400, 24, true},
                     {{0, 2, 56, 24}, {58, 2, 314, 24}, {316, 2, 400, 24}},
                     {{2, 4, 54, 22}, {60, 3, 312, 23}, {318, 4, 380, 22}}},
        // Stretching last pane with grip: stops left of the grip, then
        // shrinks for its (missing) border.
        GeometryCase{"last_stretch_grip",
                     {Pane(132, 50), Pane(0, 0, kMsg)},
                     {400, 24, true},
                     {{0, 2, 56, 24}, {58, 2, 400, 24}},
                     {{2, 4, 54, 22}, {60, 3, 380, 23}}},
        GeometryCase{"last_stretch_no_grip",
                     {Pane(132, 50), Pane(0, 0, kMsg)},
                     {400, 24, false},
                     {{0, 2, 56, 24}, {58, 2, 400, 24}},
                     {{2, 4, 54, 22}, {60, 3, 398, 23}}},
        GeometryCase{"last_stretch_bordered_grip",
                     {Pane(132, 50), Pane(130, 60, SBPS_STRETCH)},
                     {400, 24, true},
                     {{0, 2, 56, 24}, {58, 2, 400, 24}},
                     {{2, 4, 54, 22}, {60, 4, 380, 22}}},
        // Two stretching panes share the free width.
        GeometryCase{"two_stretch",
                     {Pane(0, 0, SBPS_STRETCH), Pane(131, 10, SBPS_STRETCH), Pane(130, 20)},
                     {300, 20, false},
                     {{0, 2, 130, 20}, {132, 2, 272, 20}, {274, 2, 300, 20}},
                     {{2, 4, 128, 18}, {134, 4, 270, 18}, {276, 4, 298, 18}}},
        // Too narrow: nothing stretches, panes keep their widths and run
        // past the edge; the last one cannot end before it begins.
        GeometryCase{"too_narrow",
                     {Pane(0, 0, kMsg), Pane(131, 100), Pane(130, 40)},
                     {100, 20, false},
                     {{0, 2, 6, 20}, {8, 2, 114, 20}, {116, 2, 116, 20}},
                     {{2, 3, 4, 19}, {10, 4, 112, 18}, {118, 4, 160, 18}}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.pszName); });

TEST_F(PaneModelTest, HostedControlsFollowTheirPaneAcrossInserts)
{
    ASSERT_TRUE(m_model.SetIndicators({ID_SEPARATOR, ID_INDICATOR_FILEINFO}));
    int edit = 0;
    int check = 0;
    int second = 0;
    ASSERT_TRUE(m_model.InsertPane(ID_PANE_FILTER_EDIT, 0));
    ASSERT_TRUE(m_model.SetPaneWidth(0, 100));
    ASSERT_TRUE(m_model.AttachPaneControl(&edit, ID_PANE_FILTER_EDIT, true));
    ASSERT_TRUE(m_model.AttachPaneControl(&second, ID_PANE_FILTER_EDIT, true));
    const CPaneLayout::Client client{600, 24, true};

    std::vector<CPaneModel::ControlPlacement> placed = m_model.LayoutPaneControls(client, m_metrics);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].nIndex, 0);
    EXPECT_EQ(placed[0].rect, (PaneRect{2, 4, 104, 22}));
    EXPECT_EQ(placed[1].hWnd, &second);
    EXPECT_EQ(placed[1].rect, placed[0].rect); // two widgets, one pane, one rectangle

    // A pane in front pushes the edit's pane, and both widgets, to the right.
    ASSERT_TRUE(m_model.InsertPane(ID_PANE_FILTER_CHECK, 0));
    ASSERT_TRUE(m_model.SetPaneWidth(0, 50));
    ASSERT_TRUE(m_model.AttachPaneControl(&check, ID_PANE_FILTER_CHECK, true));
    placed = m_model.LayoutPaneControls(client, m_metrics);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[0].nIndex, 1);
    EXPECT_EQ(placed[0].rect, (PaneRect{60, 4, 162, 22}));
    EXPECT_EQ(placed[1].rect, placed[0].rect);
    EXPECT_EQ(placed[2].hWnd, &check);
    EXPECT_EQ(placed[2].rect, (PaneRect{2, 4, 54, 22}));

    // The message pane still stretches behind them: 600 - grip 18, less the
    // file pane (28 + 6) and a gap, from x = 166.
    const std::vector<PaneRect> items = m_model.ItemRects(client, m_metrics);
    EXPECT_EQ(m_model.GetPaneStyle(2), SBPS_NOBORDERS | SBPS_STRETCH);
    EXPECT_EQ(items[2].left, 166);
    EXPECT_EQ(items[2].right, 600 - 18 - 34 - 2);
}

} // namespace
