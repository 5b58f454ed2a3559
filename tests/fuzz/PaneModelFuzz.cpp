// The status bar's pane model under a sequence of operations decoded from
// the input, each followed by a comparison with a plain copy of what the
// model should hold, and layouts checked for their geometry.
#include "CFuzzCheck.h"
#include "CFuzzInput.h"
#include "frame/CIndicatorStrings.h"
#include "frame/CPaneModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Inserts are skipped from this count on. A rebuild makes at most 7 panes, so the bar never holds
// more than 48 and the full comparison after each step stays short.
constexpr int kMaxPanes = 48;

// Seven units for each byte, so "pane 5" is 42 wide. The model gets this same function, so its
// widths can be compared exactly with the expected ones.
int Measure(const std::string& text)
{
    return static_cast<int>(text.size()) * 7;
}

// Every id but those ending in binary 11 has a text.
std::optional<std::string> Lookup(std::uint32_t nID)
{
    // Among the small ids of PickId this leaves 3, 7 and 11 without a text, which is enough to
    // reach the missing text case often.
    if ((nID & 3) == 3)
        return std::nullopt;
    return "pane " + std::to_string(nID);
}

std::uint32_t PickId(CFuzzInput& in)
{
    // Mostly a handful of ids, so inserts collide; now and then any id.
    const std::uint8_t b = in.Byte();
    // The small ids are 0 to 11. They include 0, the idle message pane, which Made builds
    // differently. The byte 0xFF takes four more bytes from the input.
    return b == 0xFF ? in.U32() : b % 12;
}

const std::uint32_t kStyles[] = {SBPS_NORMAL,   SBPS_NOBORDERS, SBPS_POPOUT,
                                 SBPS_DISABLED, SBPS_STRETCH,   SBPS_STRETCH | SBPS_NOBORDERS};

// What the model should hold, kept the plain way.
struct SExpected {
    // In bar order: the position in this vector is the pane index the model is asked for.
    std::vector<PaneRecord> panes;
    // In order of attachment. A record holds a pane id, not an index, and it stays when a rebuild
    // or a changed id removes its pane. Its control then belongs to no pane until a pane with that
    // id is back.
    std::vector<PaneControlRecord> records;

    // Gives the pane's index or -1. Ids are unique among the panes, so the first match is the only
    // one.
    int Find(std::uint32_t nID) const
    {
        for (size_t i = 0; i < panes.size(); ++i)
            if (panes[i].nID == nID)
                return static_cast<int>(i);
        return -1;
    }
    // Builds the pane that the model should make for nID at nIndex. bFound tells whether the id
    // has a text. An id without one still gets a pane, with empty text and the default width.
    PaneRecord Made(std::uint32_t nID, int nIndex, bool& bFound) const
    {
        PaneRecord pane;
        pane.nID = nID;
        bFound = true;
        // Id 0 counts as found without a lookup, and its width stays at the default because the
        // idle message is not measured. It stretches without borders only as the first pane.
        if (nID == 0) {
            pane.strText = CIndicatorStrings::IdleMessage();
            if (nIndex == 0)
                pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
            return pane;
        }
        const std::optional<std::string> text = Lookup(nID);
        bFound = text.has_value();
        if (bFound) {
            pane.strText = *text;
            pane.cxText = Measure(*text);
        }
        return pane;
    }
};

// Runs after every step, refused ones too, so it also proves that a refused operation changed
// nothing.
void CompareWithModel(const CPaneModel& model, const SExpected& expected)
{
    CFuzzCheck::Require(model.GetCount() == static_cast<int>(expected.panes.size()), "pane count");
    CFuzzCheck::Require(model.GetPanes() == expected.panes, "panes differ from the expected ones");
    std::set<std::uint32_t> ids;
    for (int i = 0; i < model.GetCount(); ++i) {
        const std::uint32_t nID = expected.panes[static_cast<size_t>(i)].nID;
        CFuzzCheck::Require(ids.insert(nID).second, "two panes share an id");
        CFuzzCheck::Require(model.CommandToIndex(nID) == i, "CommandToIndex does not find the pane");
        CFuzzCheck::Require(model.GetItemID(i) == nID, "GetItemID differs from the pane's id");
        PaneRecord record;
        // A pattern set beforehand, so that a write to nFlags by GetPaneRecord shows up below.
        record.nFlags = 0xA5A5A5A5;
        CFuzzCheck::Require(model.GetPaneRecord(i, record), "GetPaneRecord refused a pane");
        CFuzzCheck::Require(record.nFlags == 0xA5A5A5A5, "GetPaneRecord touched the flags");
        CFuzzCheck::Require(record.nID == nID &&
                                record.cxText == expected.panes[static_cast<size_t>(i)].cxText,
                            "GetPaneRecord differs from the pane");
    }
    // 0 is the answer for an index outside the panes, but it is also the id of the idle pane, so a
    // 0 alone does not tell a caller that the index was bad.
    CFuzzCheck::Require(model.GetItemID(-1) == 0 && model.GetItemID(model.GetCount()) == 0,
                        "GetItemID outside the panes");
    PaneRecord record;
    CFuzzCheck::Require(!model.GetPaneRecord(model.GetCount(), record), "GetPaneRecord past the end");
    const auto& records = model.GetControlRecords();
    CFuzzCheck::Require(records.size() == expected.records.size(), "control record count");
    for (size_t i = 0; i < records.size(); ++i) {
        // Records are compared position by position, so their order has to hold as well as their
        // content.
        CFuzzCheck::Require(records[i].hWnd == expected.records[i].hWnd &&
                                records[i].nID == expected.records[i].nID &&
                                records[i].bAutoDestroy == expected.records[i].bAutoDestroy,
                            "a control record changed");
    }
}

// An edge lying on the bar's own edge counts as inside, and so does an empty rectangle. One turned
// inside out does not.
bool Inside(const PaneRect& rc, int cx, int cy)
{
    return rc.left >= 0 && rc.left <= rc.right && rc.right <= cx && rc.top >= 0 && rc.top <= rc.bottom &&
           rc.bottom <= cy;
}

void CheckLayout(const CPaneModel& model, const SExpected& expected, CFuzzInput& in)
{
    CPaneLayout::Client client;
    client.cx = in.IntInRange(0, 3000);
    client.cy = in.IntInRange(0, 60);
    client.bSizeGrip = in.Bool();
    StatusBarMetrics metrics;
    // In the other case the metrics keep their default values, so the normal bar is laid out as
    // well as odd ones.
    if (in.Bool()) {
        metrics.cxEdge = in.IntInRange(0, 4);
        metrics.cxSmallIcon = in.IntInRange(0, 24);
        metrics.cxGap = in.IntInRange(0, 6);
        metrics.cyTopBorder = in.IntInRange(0, 4);
        metrics.cyBottomBorder = in.IntInRange(0, 4);
        metrics.cxLeftBorder = in.IntInRange(0, 6);
        metrics.cxRightBorder = in.IntInRange(0, 6);
    }

    const std::vector<PaneRect> rects = model.ItemRects(client, metrics);
    CFuzzCheck::Require(rects.size() == expected.panes.size(), "one item rectangle per pane");

    // Whether every pane gets at least its own width inside the bar.
    long long need = metrics.cxLeftBorder + metrics.cxRightBorder - metrics.cxGap;
    // Each pane needs its text, three edges and a gap. The sum starts one gap short because n
    // panes have only n - 1 gaps. With edge 2, gap 2, no borders and widths 42 and 49 it is -2 +
    // 50 + 57 = 105: items 0..48 and 50..105.
    for (const PaneRecord& pane : expected.panes)
        need += std::max(0, pane.cxText) + 3 * metrics.cxEdge + metrics.cxGap;
    // The grip counts towards the needed width, though the last item is still expected to reach
    // the right border when there is a grip.
    if (client.bSizeGrip)
        need += metrics.cxSmallIcon + metrics.cxEdge;
    const bool bFits = need <= client.cx;

    const int top = metrics.cyTopBorder;
    // A bar lower than its borders gives rows of zero height, not negative: with cy 3 and borders
    // of 2 and 2, bottom would be 1 and is raised to 2.
    const int bottom = std::max(top, client.cy - metrics.cyBottomBorder);
    for (size_t i = 0; i < rects.size(); ++i) {
        const PaneRect& rc = rects[i];
        CFuzzCheck::Require(rc.top == top && rc.bottom == bottom, "pane rows");
        CFuzzCheck::Require(rc.left <= rc.right, "an item rectangle of negative width");
        // Each left edge follows from the right edge before it, so an error in one pane is
        // reported at that pane.
        const int left = i == 0 ? metrics.cxLeftBorder : rects[i - 1].right + metrics.cxGap;
        CFuzzCheck::Require(rc.left == left, "panes are not a gap apart");
        // The last pane is left out: it gets what remains up to the bar's edge, which can be less
        // than its own width when the panes do not fit.
        if (i + 1 < rects.size())
            CFuzzCheck::Require(rc.Width() >= std::max(0, expected.panes[i].cxText) + 3 * metrics.cxEdge,
                                "a pane narrower than its own width");
        if (bFits)
            CFuzzCheck::Require(rc.right <= client.cx - metrics.cxRightBorder,
                                "a pane past the bar's right edge");
    }
    // This holds for every style of the last pane, stretching or not. The style matters only for
    // the control placed in it.
    if (!rects.empty() && bFits)
        CFuzzCheck::Require(rects.back().right == client.cx - metrics.cxRightBorder,
                            "the last pane does not reach the bar's edge");

    const std::vector<CPaneModel::ControlPlacement> placements = model.LayoutPaneControls(client, metrics);
    CFuzzCheck::Require(placements.size() == expected.records.size(), "one placement per control record");
    // A pane without border still gives up one pixel at top and bottom.
    const bool bTallEnough = client.cy >= top + metrics.cyBottomBorder + 2 * std::max(1, metrics.cxEdge);
    for (size_t i = 0; i < placements.size(); ++i) {
        const CPaneModel::ControlPlacement& placement = placements[i];
        CFuzzCheck::Require(placement.hWnd == expected.records[i].hWnd, "placements out of attachment order");
        // -1 when the pane of this record is gone. The model must still return a placement for it,
        // with the same -1.
        const int nIndex = expected.Find(expected.records[i].nID);
        CFuzzCheck::Require(placement.nIndex == nIndex, "a control placed in another pane than its id's");
        // A last pane that does not stretch ends after its own width as it
        // stands, so a negative width turns its control inside out: that is
        // the classic bar's arithmetic, and the widget side clamps it.
        const bool bOwnWidth = nIndex >= 0 && expected.panes[static_cast<size_t>(nIndex)].cxText >= 0;
        // The place inside the bar is promised only when the pane exists with a width that is not
        // negative and the bar is wide and tall enough. In other cases only the order and the
        // index are checked.
        if (bOwnWidth && bFits && bTallEnough && !Inside(placement.rect, client.cx, client.cy)) {
            const PaneRecord& pane = expected.panes[static_cast<size_t>(nIndex)];
            // Printed before the check fails, because the fixed message of Require cannot carry
            // the numbers needed to work out the layout by hand.
            std::fprintf(
                stderr,
                "bar %dx%d grip %d, edge %d gap %d borders %d/%d/%d/%d; pane %d of %zu: cx %d style %#x; "
                "item %d..%d; control %d,%d..%d,%d\n",
                client.cx, client.cy, client.bSizeGrip, metrics.cxEdge, metrics.cxGap, metrics.cxLeftBorder,
                metrics.cyTopBorder, metrics.cxRightBorder, metrics.cyBottomBorder, nIndex,
                expected.panes.size(), pane.cxText, pane.nStyle, rects[static_cast<size_t>(nIndex)].left,
                rects[static_cast<size_t>(nIndex)].right, placement.rect.left, placement.rect.top,
                placement.rect.right, placement.rect.bottom);
            CFuzzCheck::Require(false, "a hosted control outside the bar");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CFuzzInput in(pData, nSize);
    // The model measures and looks up texts through these two functions. Made uses the same ones,
    // so both sides start from equal data.
    CPaneModel model(&Measure, &Lookup);
    SExpected expected;
    std::uintptr_t nextHandle = 0x1000;

    // Ends when the input is used up, or after 200 steps, which bounds the time for long inputs.
    for (int step = 0; step < 200 && !in.Empty(); ++step) {
        const int nCount = static_cast<int>(expected.panes.size());
        switch (in.Byte() % 7) {
        case 0: { // rebuild from a list of distinct ids
            std::vector<std::uint32_t> ids;
            // Draws 0 to 7 ids and drops repeats, so the list may be empty or shorter than drawn.
            for (int n = in.Byte() % 8; n > 0; --n) {
                const std::uint32_t nID = PickId(in);
                if (std::find(ids.begin(), ids.end(), nID) == ids.end())
                    ids.push_back(nID);
            }
            // A missing text makes SetIndicators return false, but it is no refusal: the ids 1, 3,
            // 2 still give three panes, and the result is false because of 3.
            bool bAllFound = true;
            // Only the panes are replaced. The control records stay, so a later layout meets
            // records whose pane has gone.
            expected.panes.clear();
            for (size_t i = 0; i < ids.size(); ++i) {
                bool bFound = false;
                expected.panes.push_back(expected.Made(ids[i], static_cast<int>(i), bFound));
                bAllFound = bAllFound && bFound;
            }
            CFuzzCheck::Require(model.SetIndicators(ids) == bAllFound, "SetIndicators result");
            break;
        }
        case 1: { // insert
            const std::uint32_t nID = PickId(in);
            // Reaches one past the valid range on both sides. nCount itself is valid and appends.
            const int nIndex = in.IntInRange(-1, nCount + 1);
            // Leaves only the switch, so the comparison below still runs for this step.
            if (nCount >= kMaxPanes)
                break;
            const bool bOk = nIndex >= 0 && nIndex <= nCount && expected.Find(nID) < 0;
            // Unlike SetIndicators, an insert succeeds for an id without a text, so bFound is not
            // looked at here.
            CFuzzCheck::Require(model.InsertPane(nID, nIndex) == bOk, "InsertPane result");
            if (bOk) {
                bool bFound = false;
                PaneRecord pane = expected.Made(nID, nIndex, bFound);
                // An inserted pane starts without any style. The idle pane put at index 0 this way
                // therefore does not stretch, while the same pane made by a rebuild does.
                pane.nStyle = 0;
                expected.panes.insert(expected.panes.begin() + nIndex, pane);
            }
            break;
        }
        case 2: { // set a whole record; the id stays unique
            const int nIndex = in.IntInRange(-1, nCount);
            PaneRecord record;
            record.nID = PickId(in);
            record.nStyle = kStyles[in.Byte() % std::size(kStyles)];
            record.cxText = in.IntInRange(-100, 100000);
            record.nFlags = in.U32();
            record.strText = in.String(16);
            const bool bValid = nIndex >= 0 && nIndex < nCount;
            if (bValid) {
                // An id held by another pane is replaced by the pane's own: with panes 4 and 5,
                // giving pane 0 the id 5 is turned into 4. Otherwise two panes would share an id
                // and every lookup by id would become unclear.
                const int nOwner = expected.Find(record.nID);
                if (nOwner >= 0 && nOwner != nIndex)
                    record.nID = expected.panes[static_cast<size_t>(nIndex)].nID;
            }
            CFuzzCheck::Require(model.SetPaneRecord(nIndex, record) == bValid, "SetPaneRecord result");
            if (bValid) {
                PaneRecord& pane = expected.panes[static_cast<size_t>(nIndex)];
                // The control records are not renamed along with the pane, so a control attached
                // under the old id loses its place.
                pane.nID = record.nID;
                pane.nStyle = record.nStyle;
                pane.cxText = record.cxText;
                pane.strText = record.strText;
            }
            break;
        }
        case 3: { // width
            const int nIndex = in.IntInRange(-1, nCount);
            const int cx = in.IntInRange(-100, 100000);
            const bool bValid = nIndex >= 0 && nIndex < nCount;
            CFuzzCheck::Require(model.SetPaneWidth(nIndex, cx) == bValid, "SetPaneWidth result");
            if (bValid)
                expected.panes[static_cast<size_t>(nIndex)].cxText = cx;
            break;
        }
        case 4: { // attach a control by pane id
            const std::uint32_t nID = PickId(in);
            const bool bAuto = in.Bool();
            // Handles are only compared, never followed.
            const void* hWnd = reinterpret_cast<const void*>(nextHandle);
            // Moves on even when the attachment is refused, so no two attempts share a handle and
            // a mixed up record is noticed.
            nextHandle += 0x10;
            // The pane has to exist only at the moment of attaching. The same pane may take
            // several controls, each with its own record.
            const bool bOk = expected.Find(nID) >= 0;
            CFuzzCheck::Require(model.AttachPaneControl(hWnd, nID, bAuto) == bOk, "AttachPaneControl result");
            if (bOk)
                expected.records.push_back(PaneControlRecord{hWnd, nID, bAuto});
            break;
        }
        case 5:
            CheckLayout(model, expected, in);
            break;
        case 6: { // style or text alone
            const int nIndex = in.IntInRange(-1, nCount);
            const bool bValid = nIndex >= 0 && nIndex < nCount;
            if (in.Bool()) {
                const std::uint32_t nStyle = kStyles[in.Byte() % std::size(kStyles)];
                CFuzzCheck::Require(model.SetPaneStyle(nIndex, nStyle) == bValid, "SetPaneStyle result");
                if (bValid)
                    expected.panes[static_cast<size_t>(nIndex)].nStyle = nStyle;
                // Reading an invalid index gives style 0 and, in the other branch, an empty text.
                CFuzzCheck::Require(model.GetPaneStyle(nIndex) == (bValid ? nStyle : 0u), "GetPaneStyle");
            } else {
                const std::string text = in.String(16);
                CFuzzCheck::Require(model.SetPaneText(nIndex, text) == bValid, "SetPaneText result");
                // The width stays as it was: a new text is not measured, so after this the width
                // and the text need not match.
                if (bValid)
                    expected.panes[static_cast<size_t>(nIndex)].strText = text;
                CFuzzCheck::Require(model.GetPaneText(nIndex) == (bValid ? text : std::string()),
                                    "GetPaneText");
            }
            break;
        }
        }
        CompareWithModel(model, expected);
    }
    return 0;
}
