#pragma once

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>

class QPainter;
class QPalette;
class QRect;

// A drop-down list of the installed typefaces. Each entry shows its face
// name in that face, a sample text in the face, or both (the display mode);
// scalable faces carry a small "TT" icon. The list keeps one drawing font per
// face, made when it is filled, and widens its dropped list to fit.
class CFontPickerCombo : public QComboBox {
    Q_OBJECT
  public:
    // Font types kept as each entry's data.
    enum EFontType { RASTER_FONTTYPE = 1, DEVICE_FONTTYPE = 2, TRUETYPE_FONTTYPE = 4 };
    // State of an entry being drawn.
    enum EItemState : unsigned { ODS_SELECTED = 0x0001, ODS_FOCUS = 0x0010, ODS_COMBOBOXEDIT = 0x1000 };
    // Item data roles: the font type, and the height measured for the entry.
    static constexpr int FontTypeRole = Qt::UserRole;
    static constexpr int ItemHeightRole = Qt::UserRole + 1;

    struct SFace {
        QString strName;
        int nType = RASTER_FONTTYPE;
    };

    explicit CFontPickerCombo(QWidget* parent = nullptr);
    ~CFontPickerCombo() override;

    // Each stores its value when it differs from the current one and then,
    // with bRefill, fills the list again without selecting anything.
    void SetItemFontHeight(int nHeight, bool bRefill);
    void SetDisplayMode(int nMode, bool bRefill);

    // Rebuilds the list, the drawing fonts and the icon, then selects the
    // first entry that begins with strName (case ignored, entry 0 tried last);
    // nothing is selected without a name or a match.
    void FillFontList(const QString& strName = QString());

    // Draws entry nIndex (-1: the empty selection field) into rItem.
    void DrawItem(QPainter* pPainter, const QRect& rItem, int nIndex, unsigned nState,
                  const QPalette& pal) const;
    // Gives entry nIndex its height (item font height + 4) and updates the
    // widest name and sample; returns the height.
    int MeasureItem(int nIndex);
    // Sets the dropped list's minimum width from the display mode and the
    // measured widths.
    void OnDropDown();
    // Widens the list before it drops.
    void showPopup() override;

    int GetDisplayMode() const { return m_nDisplayMode; }
    int GetItemFontHeight() const { return m_nItemFontHeight; }
    int GetWidestName() const { return m_nWidestName; }
    int GetWidestSample() const { return m_nWidestSample; }
    const QString& GetSampleText() const { return m_strSample; }
    // The drawing font cached for a face; false when there is none.
    bool GetItemFont(const QString& strFace, QFont& font) const;
    int GetItemFontCount() const { return static_cast<int>(m_mapFonts.size()); }
    const QPixmap& GetTrueTypeIcon() const { return m_imgTrueType; }

    // The 15 x 12 icon of scalable faces: two overlapping capital T's, grey
    // behind and black in front, on a transparent ground.
    static QPixmap CreateTrueTypeIcon();

  protected:
    // The typefaces of the screen, in no particular order. Tests give their
    // own list here.
    virtual QList<SFace> EnumerateFaces() const;

    void paintEvent(QPaintEvent* event) override;

  private:
    void EnumFontProc(const SFace& face);
    QFont MakeItemFont(const QString& strFace, bool bAntialiased) const;
    void CreateItemFont(const QString& strFace);
    void FreeItemFonts();

    QString m_strSample;
    QColor m_crSample;
    QPixmap m_imgTrueType;
    QHash<QString, QFont> m_mapFonts;
    int m_nDisplayMode = 2;
    int m_nItemFontHeight = 16;
    int m_nWidestName = 0;
    int m_nWidestSample = 0;
};
