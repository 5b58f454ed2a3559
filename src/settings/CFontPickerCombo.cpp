#include "settings/CFontPickerCombo.h"

#include "settings/CFontItemDelegate.h"
#include "settings/CFontListRules.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <cstdlib>
#include <string>
#include <vector>

CFontPickerCombo::CFontPickerCombo(QWidget* parent)
    : QComboBox(parent), m_strSample(QStringLiteral("abAB가나12")),
      m_crSample(palette().color(QPalette::WindowText))
{
    // A list of a few hundred faces must scroll: ask for the plain dropped
    // list with a scroll bar, which honours the visible item count, rather
    // than the style's popup that grows to the screen's height. Set before
    // the list view exists, which takes its scroll bar policy from it.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    setItemDelegate(new CFontItemDelegate(this));
    // The names come in many faces and lengths: size the closed box on a
    // fixed number of characters rather than on the longest name.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(18);
    setMaxVisibleItems(16);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CFontPickerCombo::~CFontPickerCombo()
{
    FreeItemFonts();
}

void CFontPickerCombo::SetItemFontHeight(int nHeight, bool bRefill)
{
    if (nHeight == m_nItemFontHeight)
        return;
    m_nItemFontHeight = nHeight;
    if (bRefill)
        FillFontList();
}

void CFontPickerCombo::SetDisplayMode(int nMode, bool bRefill)
{
    if (nMode == m_nDisplayMode)
        return;
    m_nDisplayMode = nMode;
    if (bRefill)
        FillFontList();
}

QList<CFontPickerCombo::SFace> CFontPickerCombo::EnumerateFaces() const
{
    // Every family the font database knows, unfiltered; outline fonts are
    // the ones that scale smoothly.
    QList<SFace> faces;
    const QStringList families = QFontDatabase::families();
    faces.reserve(families.size());
    for (const QString& family : families)
        faces.append(
            {family, QFontDatabase::isSmoothlyScalable(family) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE});
    return faces;
}

void CFontPickerCombo::FillFontList(const QString& strName)
{
    m_imgTrueType = CreateTrueTypeIcon();
    clear();
    FreeItemFonts();

    const QList<SFace> faces = EnumerateFaces();
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(faces.size()));
    for (const SFace& face : faces)
        names.push_back(face.strName.toStdString());
    // Adding in sorted order gives the list of a sorted combo box.
    for (size_t i : CFontListRules::SortOrder(names))
        EnumFontProc(faces[static_cast<qsizetype>(i)]);

    // A combo box selects its first entry by itself; only a matching name
    // may select anything here.
    int nSelect = -1;
    if (!strName.isEmpty()) {
        std::vector<std::string> entries;
        entries.reserve(static_cast<size_t>(count()));
        for (int i = 0; i < count(); ++i)
            entries.push_back(itemText(i).toStdString());
        nSelect = CFontListRules::FindPrefixEntry(entries, strName.toStdString());
    }
    setCurrentIndex(nSelect);
}

void CFontPickerCombo::EnumFontProc(const SFace& face)
{
    addItem(face.strName);
    const int i = count() - 1;
    setItemData(i, face.nType, FontTypeRole);
    MeasureItem(i);
    CreateItemFont(face.strName);
}

QFont CFontPickerCombo::MakeItemFont(const QString& strFace, bool bAntialiased) const
{
    QFont font(strFace);
    font.setPixelSize(std::max(1, std::abs(m_nItemFontHeight)));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // The face draws what it has, without borrowing glyphs from other
    // fonts: a symbol face shows its name in symbols.
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(
        QFont::NoFontMerging | (bAntialiased ? QFont::PreferAntialias : QFont::PreferDefault)));
    return font;
}

void CFontPickerCombo::CreateItemFont(const QString& strFace)
{
    if (!CFontListRules::CachesFonts(m_nDisplayMode))
        return;
    m_mapFonts.insert(strFace, MakeItemFont(strFace, false));
}

void CFontPickerCombo::FreeItemFonts()
{
    m_mapFonts.clear();
}

bool CFontPickerCombo::GetItemFont(const QString& strFace, QFont& font) const
{
    const auto it = m_mapFonts.constFind(strFace);
    if (it == m_mapFonts.constEnd())
        return false;
    font = it.value();
    return true;
}

int CFontPickerCombo::MeasureItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= count())
        return -1;
    const QString strText = itemText(nIndex);
    const QFont tmp = MakeItemFont(strText, true);
    if (CFontListRules::MeasuresWidths(m_nDisplayMode)) {
        m_nWidestName = std::max(m_nWidestName, QFontMetrics(font()).horizontalAdvance(strText));
        m_nWidestSample = std::max(m_nWidestSample, QFontMetrics(tmp).horizontalAdvance(m_strSample));
    } else {
        m_nWidestName = 0;
        m_nWidestSample = 0;
    }
    // The height asked for, not the one the face happens to deliver, so
    // that every entry is equally high.
    const int nHeight = std::abs(m_nItemFontHeight) + 4;
    setItemData(nIndex, nHeight, ItemHeightRole);
    return nHeight;
}

void CFontPickerCombo::OnDropDown()
{
    const int nScroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    view()->setMinimumWidth(
        CFontListRules::DroppedWidth(m_nDisplayMode, nScroll, m_nWidestName, m_nWidestSample));
}

void CFontPickerCombo::showPopup()
{
    OnDropDown();
    QComboBox::showPopup();
}

void CFontPickerCombo::paintEvent(QPaintEvent*)
{
    // The frame and arrow come from the style; the selection field is drawn
    // like an entry of the list, highlighted while the control has focus.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect rField =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    unsigned nState = ODS_COMBOBOXEDIT;
    if (hasFocus())
        nState |= ODS_SELECTED | ODS_FOCUS;
    DrawItem(&painter, rField, currentIndex(), nState, palette());
}

void CFontPickerCombo::DrawItem(QPainter* pPainter, const QRect& rItem, int nIndex, unsigned nState,
                                const QPalette& pal) const
{
    if (nState & ODS_FOCUS) {
        pPainter->save();
        pPainter->setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawRect(rItem.adjusted(0, 0, -1, -1));
        pPainter->restore();
    }
    if (nIndex < 0 || nIndex >= count())
        return;

    pPainter->save();
    pPainter->setClipRect(rItem);
    pPainter->setFont(font());
    QColor crBack;
    QColor crSample;
    if (nState & ODS_SELECTED) {
        crBack = pal.color(QPalette::Highlight);
        pPainter->setPen(pal.color(QPalette::HighlightedText));
        crSample = pal.color(QPalette::HighlightedText);
    } else {
        crBack = pal.color(QPalette::Base);
        pPainter->setPen(pal.color(QPalette::Text));
        crSample = m_crSample;
    }
    // The fill covers the focus rectangle drawn above.
    pPainter->fillRect(rItem, crBack);

    if (itemData(nIndex, FontTypeRole).toInt() & TRUETYPE_FONTTYPE)
        pPainter->drawPixmap(rItem.left() + 5, rItem.top() + 4, m_imgTrueType);

    QRect r = rItem;
    r.setLeft(r.left() + 15);

    const QString strName = itemText(nIndex);
    // Without a cached font (mode 1, or a fill made in mode 1) the
    // control's own font is used.
    QFont faceFont = pPainter->font();
    GetItemFont(strName, faceFont);
    const QFont ctlFont = pPainter->font();

    // Draws text with its cell vertically centred in r; returns its width.
    auto drawCentred = [pPainter, &r](int x, const QString& text) {
        const QFontMetrics fm(pPainter->font());
        const int y = r.top() + (r.height() - fm.height()) / 2;
        pPainter->drawText(x, y + fm.ascent(), text);
        return fm.horizontalAdvance(text);
    };

    const bool bEdit = (nState & ODS_COMBOBOXEDIT) != 0;
    switch (m_nDisplayMode) {
    case CFontListRules::ModeNameInFace:
        pPainter->setFont(faceFont);
        drawCentred(r.left() + 10, strName);
        pPainter->setFont(ctlFont);
        break;
    case CFontListRules::ModeNamePlain:
        drawCentred(r.left() + 10, strName);
        break;
    case CFontListRules::ModeNameThenSample: {
        const int nNameWidth = drawCentred(r.left() + 10, strName);
        const int w = bEdit ? nNameWidth : m_nWidestName;
        const QPen pen = pPainter->pen();
        pPainter->setFont(faceFont);
        pPainter->setPen(crSample);
        drawCentred(r.left() + 20 + w, m_strSample);
        pPainter->setPen(pen);
        pPainter->setFont(ctlFont);
        break;
    }
    case CFontListRules::ModeSampleThenName: {
        const QPen pen = pPainter->pen();
        pPainter->setFont(faceFont);
        pPainter->setPen(crSample);
        const int nSampleWidth = drawCentred(r.left() + 10, m_strSample);
        pPainter->setPen(pen);
        pPainter->setFont(ctlFont);
        const int w = bEdit ? nSampleWidth : m_nWidestSample;
        drawCentred(r.left() + 20 + w, strName);
        break;
    }
    case CFontListRules::ModeSampleOnly:
        pPainter->setFont(faceFont);
        drawCentred(r.left() + 10, m_strSample);
        pPainter->setFont(ctlFont);
        break;
    default:
        break;
    }
    pPainter->restore();
}

QPixmap CFontPickerCombo::CreateTrueTypeIcon()
{
    QPixmap pix(15, 12);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    // Each T: a bar two pixels high with small serifs at its ends, and a
    // stem two pixels wide with a foot.
    auto drawT = [&p](int x, int y, const QColor& c) {
        p.fillRect(x, y, 9, 2, c);
        p.fillRect(x, y + 2, 1, 1, c);
        p.fillRect(x + 8, y + 2, 1, 1, c);
        p.fillRect(x + 3, y + 2, 3, 6, c);
        p.fillRect(x + 2, y + 8, 5, 1, c);
    };
    drawT(0, 0, QColor(128, 128, 128));
    drawT(6, 3, Qt::black);
    return pix;
}
