/*
 * Checks the font picker against a fixed list of faces, so expected order, selection and cache
 * sizes can be written as constants whatever fonts are installed. FillFontList asks the overridden
 * EnumerateFaces for faces, sorts them, sets the entry data and selects by name prefix; the
 * display mode decides whether it also caches fonts and measures widths. The setters store their
 * value and refill on request, so the order of setters and fills matters. The drawing tests call
 * DrawItem on a white image and judge the resulting pixels.
 */
#include "settings/CFontPickerCombo.h"
#include "QtPrinters.h"
#include "settings/CFontListRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A picker over a fixed list of faces, so order and selection are known.
class CFixedFaceCombo : public CFontPickerCombo {
  public:
    // Holds names that differ only in case and one name twice with different types, which
    // exercises the tie order of the sort and the sharing of cached fonts.
    QList<SFace> m_faces = {
        {QStringLiteral("굴림체"), TRUETYPE_FONTTYPE}, {QStringLiteral("Courier"), RASTER_FONTTYPE},
        {QStringLiteral("arial"), TRUETYPE_FONTTYPE},  {QStringLiteral("굴림"), TRUETYPE_FONTTYPE},
        {QStringLiteral("Arial"), TRUETYPE_FONTTYPE},  {QStringLiteral("DejaVu Sans"), TRUETYPE_FONTTYPE},
        {QStringLiteral("굴림"), DEVICE_FONTTYPE},
    };
    // Counts fills, since each one enumerates once; mutable because the override that bumps it is
    // const.
    mutable int m_nEnumerations = 0;

  protected:
    QList<SFace> EnumerateFaces() const override
    {
        ++m_nEnumerations;
        return m_faces;
    }
};

QStringList Entries(const QComboBox& combo)
{
    QStringList list;
    for (int i = 0; i < combo.count(); ++i)
        list << combo.itemText(i);
    return list;
}

TEST(FontPickerCombo, FillSortsWithoutFilteringAndKeepsTypes)
{
    CFixedFaceCombo combo;
    combo.FillFontList();
    // Equal names keep their enumeration order: arial was listed before Arial, and the TrueType 굴림
    // before the device one, so rows 4 and 5 carry types 4 and 2.
    EXPECT_EQ(Entries(combo),
              (QStringList{"arial", "Arial", "Courier", "DejaVu Sans", "굴림", "굴림", "굴림체"}));
    EXPECT_EQ(combo.itemData(0, CFontPickerCombo::FontTypeRole).toInt(), 4);
    EXPECT_EQ(combo.itemData(2, CFontPickerCombo::FontTypeRole).toInt(), 1);
    EXPECT_EQ(combo.itemData(4, CFontPickerCombo::FontTypeRole).toInt(), 4);
    EXPECT_EQ(combo.itemData(5, CFontPickerCombo::FontTypeRole).toInt(), 2);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(FontPickerCombo, FillSelectsByPrefix)
{
    // ARIAL gives 1 and not 0 because the search starts behind entry 0 and reaches it last; the
    // repeated 굴림 gives the first of its two rows, 4.
    struct SCase {
        QString name;
        int expected;
    };
    // Sorted list: arial, Arial, Courier, DejaVu Sans, 굴림, 굴림, 굴림체.
    for (const SCase& c : {SCase{"굴림", 4}, SCase{"굴림체", 6}, SCase{"ARIAL", 1}, SCase{"cour", 2},
                           SCase{"바탕", -1}, SCase{"", -1}, SCase{QString(), -1}}) {
        CFixedFaceCombo combo;
        combo.setCurrentIndex(-1);
        combo.FillFontList(c.name);
        EXPECT_EQ(combo.currentIndex(), c.expected) << c.name.toStdString();
    }
}

TEST(FontPickerCombo, EntryZeroIsTriedLast)
{
    CFixedFaceCombo combo;
    // Entry 0 matches the name exactly, yet 굴림체 in row 1 is met first and also begins with it.
    combo.m_faces = {{QStringLiteral("굴림"), 4}, {QStringLiteral("굴림체"), 4}};
    combo.FillFontList(QStringLiteral("굴림"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("굴림체"));
}

TEST(FontPickerCombo, SettersRefillOnlyOnChangeAndWithTheFlag)
{
    CFixedFaceCombo combo;
    combo.FillFontList(QStringLiteral("굴림"));
    ASSERT_EQ(combo.m_nEnumerations, 1);

    combo.SetDisplayMode(combo.GetDisplayMode(), true); // same mode: nothing
    combo.SetItemFontHeight(combo.GetItemFontHeight(), true);
    EXPECT_EQ(combo.m_nEnumerations, 1);
    EXPECT_EQ(combo.currentIndex(), 4);

    combo.SetItemFontHeight(20, false); // stored, no refill
    EXPECT_EQ(combo.GetItemFontHeight(), 20);
    EXPECT_EQ(combo.m_nEnumerations, 1);

    combo.SetDisplayMode(0, true); // refill leaves no selection
    EXPECT_EQ(combo.GetDisplayMode(), 0);
    EXPECT_EQ(combo.m_nEnumerations, 2);
    EXPECT_EQ(combo.currentIndex(), -1);

    combo.FillFontList(QStringLiteral("굴림"));
    combo.SetItemFontHeight(14, true);
    // The explicit fill was the third enumeration and the height change from 20 to 14 the fourth;
    // that last refill carries no name, so the selection is lost again.
    EXPECT_EQ(combo.m_nEnumerations, 4);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(FontPickerCombo, EntriesAreFontHeightPlusFour)
{
    CFixedFaceCombo combo;
    combo.SetItemFontHeight(14, false);
    // A new picker starts in mode 2, so this is a change and fills the list; asking for mode 2
    // here would leave the list empty.
    combo.SetDisplayMode(0, true);
    ASSERT_GT(combo.count(), 0);
    QStyleOptionViewItem option;
    for (int i = 0; i < combo.count(); ++i) {
        EXPECT_EQ(combo.itemData(i, CFontPickerCombo::ItemHeightRole).toInt(), 18);
        EXPECT_EQ(combo.itemDelegate()->sizeHint(option, combo.model()->index(i, 0)).height(), 18);
    }
    combo.SetItemFontHeight(20, true);
    EXPECT_EQ(combo.itemDelegate()->sizeHint(option, combo.model()->index(0, 0)).height(), 24);
}

TEST(FontPickerCombo, ModesDecideCacheAndWidths)
{
    struct SCase {
        int mode;
        bool cached;
        bool measured;
    };
    for (const SCase& c : {SCase{0, true, false}, SCase{1, false, false}, SCase{2, true, true},
                           SCase{3, true, true}, SCase{4, true, false}}) {
        SCOPED_TRACE(c.mode);
        CFixedFaceCombo combo;
        combo.SetItemFontHeight(14, false);
        combo.SetDisplayMode(c.mode, false);
        combo.FillFontList();
        // The cache is keyed by name: the duplicate face shares one font.
        EXPECT_EQ(combo.GetItemFontCount(), c.cached ? 6 : 0);
        QFont font;
        EXPECT_EQ(combo.GetItemFont(QStringLiteral("굴림체"), font), c.cached);
        if (c.cached) {
            EXPECT_EQ(font.pixelSize(), 14);
            EXPECT_EQ(font.family(), QStringLiteral("굴림체"));
        }
        if (!c.measured) {
            EXPECT_EQ(combo.GetWidestName(), 0);
            EXPECT_EQ(combo.GetWidestSample(), 0);
            continue;
        }
        // The expected width uses the combo's own font, not the fonts of the faces, because that
        // is the font the names are measured in.
        int widestName = 0;
        for (const QString& name : Entries(combo))
            widestName = std::max(widestName, QFontMetrics(combo.font()).horizontalAdvance(name));
        EXPECT_EQ(combo.GetWidestName(), widestName);
        EXPECT_GT(combo.GetWidestSample(), 0);
    }
}

TEST(FontPickerCombo, WidestWidthsOnlyGrowAcrossFills)
{
    CFixedFaceCombo combo;
    ASSERT_EQ(combo.GetDisplayMode(), 2); // the mode a new picker starts in
    combo.FillFontList();
    ASSERT_GT(combo.GetWidestName(), 0);
    const int widest = combo.GetWidestName();
    // A is narrower than the names before it, so a fresh maximum would be smaller; the old one
    // surviving shows that a fill does not start from zero.
    combo.m_faces = {{QStringLiteral("A"), 4}};
    combo.FillFontList();
    EXPECT_EQ(combo.GetWidestName(), widest);
    combo.SetDisplayMode(0, true); // a measurement in mode 0 resets them
    EXPECT_EQ(combo.GetWidestName(), 0);
    EXPECT_EQ(combo.GetWidestSample(), 0);
}

TEST(FontPickerCombo, SwitchingFromModeOneWithoutRefillHasNoFonts)
{
    CFixedFaceCombo combo;
    combo.SetDisplayMode(1, true);
    // Mode 1 keeps no fonts and this switch skips the refill, so the lookup in mode 0 has nothing
    // to find until the next fill.
    combo.SetDisplayMode(0, false);
    QFont font;
    EXPECT_FALSE(combo.GetItemFont(QStringLiteral("Arial"), font));
}

TEST(FontPickerCombo, DropDownWidthFollowsMode)
{
    for (int mode : {0, 2, 4}) {
        CFixedFaceCombo combo;
        combo.SetDisplayMode(mode, false);
        combo.FillFontList();
        combo.OnDropDown();
        const int scroll = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
        EXPECT_EQ(combo.view()->minimumWidth(),
                  CFontListRules::DroppedWidth(mode, scroll, combo.GetWidestName(), combo.GetWidestSample()))
            << mode;
        // Mode 0 measures nothing, so the name width adds 0 and just the scroll bar and the fixed
        // 15 are left.
        if (mode == 0) {
            EXPECT_EQ(combo.view()->minimumWidth(), scroll + 15);
        }
    }
}

TEST(FontPickerCombo, TrueTypeIconIsTwoOverlappingTs)
{
    const QImage icon = CFontPickerCombo::CreateTrueTypeIcon().toImage();
    ASSERT_EQ(icon.size(), QSize(15, 12));
    EXPECT_EQ(qAlpha(icon.pixel(14, 0)), 0);                 // the ground is transparent
    EXPECT_EQ(icon.pixelColor(0, 0), QColor(128, 128, 128)); // grey bar behind
    EXPECT_EQ(icon.pixelColor(10, 3), QColor(Qt::black));    // black bar in front
    EXPECT_EQ(icon.pixelColor(6, 3), QColor(Qt::black));     // front drawn over back
}

// Draws one entry onto a white image and returns it.
QImage Draw(const CFontPickerCombo& combo, int index, unsigned state, const QPalette& pal,
            QSize size = {200, 18})
{
    QImage img(size, QImage::Format_RGB32);
    // White differs from the test palette's base of 250, so pixels left unpainted can be told from
    // a painted background.
    img.fill(Qt::white);
    QPainter p(&img);
    combo.DrawItem(&p, QRect(QPoint(0, 0), size), index, state, pal);
    return img;
}

QPalette TestPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(250, 250, 250));
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Highlight, QColor(0, 0, 200));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    return pal;
}

// The leftmost column holding a pixel of colour c, -1 when none.
int LeftmostColumnOf(const QImage& img, int fromX, const std::function<bool(QColor)>& match)
{
    // Scans column by column from the left, so the first hit is the leftmost whatever its row.
    // Starting at fromX lets the caller skip the icon.
    for (int x = fromX; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (match(img.pixelColor(x, y)))
                return x;
    return -1;
}

TEST(FontPickerCombo, DrawItemPlacesIconAndText)
{
    CFixedFaceCombo combo;
    combo.SetItemFontHeight(14, false);
    combo.SetDisplayMode(1, true); // names in the control's font: easy to find
    const QPalette pal = TestPalette();
    const int tt = combo.findText(QStringLiteral("DejaVu Sans"));
    const int raster = combo.findText(QStringLiteral("Courier"));

    const QImage a = Draw(combo, tt, 0, pal);
    EXPECT_EQ(a.pixelColor(199, 0), QColor(250, 250, 250));    // unselected: base colour
    EXPECT_EQ(a.pixelColor(5 + 10, 4 + 3), QColor(Qt::black)); // icon's front T at (5, 4)
    EXPECT_EQ(a.pixelColor(5, 4), QColor(128, 128, 128));      // icon's back T
    auto dark = [](QColor c) { return c.lightness() < 128; };
    // The icon covers columns 5 to 19, so the scan starts at 20. The range 25 to 28 leaves room
    // for the blank edge a font may put before its first letter.
    const int textX = LeftmostColumnOf(a, 20, dark);
    EXPECT_GE(textX, 25);
    EXPECT_LE(textX, 28);

    const QImage b = Draw(combo, raster, 0, pal);
    // If both scans agree, columns 0 to 19 hold nothing dark, which is where the icon would be.
    EXPECT_EQ(LeftmostColumnOf(b, 0, dark), LeftmostColumnOf(b, 20, dark)); // no icon
    EXPECT_GE(LeftmostColumnOf(b, 0, dark), 25);

    const QImage s = Draw(combo, raster, CFontPickerCombo::ODS_SELECTED | CFontPickerCombo::ODS_FOCUS, pal);
    EXPECT_EQ(s.pixelColor(0, 0), QColor(0, 0, 200)); // fill covers the focus rectangle
    EXPECT_EQ(s.pixelColor(199, 17), QColor(0, 0, 200));
    // The highlight colour has a lightness of 100, so a limit of 200 picks out the white text
    // alone.
    EXPECT_GE(LeftmostColumnOf(s, 0, [](QColor c) { return c.lightness() > 200; }), 25);
}

TEST(FontPickerCombo, DrawItemCentresTextVertically)
{
    CFixedFaceCombo combo;
    combo.SetDisplayMode(1, true);
    const QImage img = Draw(combo, 0, 0, TestPalette(), {200, 60});
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 25; x < img.width(); ++x) // right of the icon
            if (img.pixelColor(x, y).lightness() < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    const QFontMetrics fm(combo.font());
    // With a font height of 16, for example, the cell runs from 22 to 38 and all ink must lie
    // within it.
    const int cellTop = (60 - fm.height()) / 2;
    EXPECT_GE(top, cellTop);
    EXPECT_LE(bottom, cellTop + fm.height());
}

TEST(FontPickerCombo, EmptyFieldShowsOnlyTheFocusRectangle)
{
    CFixedFaceCombo combo;
    combo.FillFontList();
    const QImage img =
        Draw(combo, -1, CFontPickerCombo::ODS_FOCUS | CFontPickerCombo::ODS_COMBOBOXEDIT, TestPalette());
    EXPECT_EQ(img.pixelColor(100, 9), QColor(Qt::white)); // nothing filled
    // Row 0 is the top edge of the rectangle: a solid line would count about 200 pixels, a dotted
    // one clearly fewer.
    int dotted = 0;
    for (int x = 0; x < img.width(); ++x)
        dotted += img.pixelColor(x, 0) != QColor(Qt::white);
    EXPECT_GT(dotted, 20);
    EXPECT_LT(dotted, 200); // dots, not a solid line
}

} // namespace
