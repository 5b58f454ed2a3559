#include "display/CLogEditCtrl.h"

#include "display/CDlgFind.h"

#include <QAccessibleInterface>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QRect>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The component's find request, laid out as its SCI_FINDTEXT expects.
struct SCharacterRange {
    long cpMin;
    long cpMax;
};
struct STextToFind {
    SCharacterRange chrg;
    const char* lpstrText;
    SCharacterRange chrgText;
};
struct STextRange {
    SCharacterRange chrg;
    char* lpstrText;
};

constexpr int kBookmarkMarker = 0;
constexpr int kBookmarkMask = 1 << kBookmarkMarker;
// Going to this line is how the display goes to the end: to the start of the
// last line, or to line 100,000 when there are more.
constexpr long kEndLine = 99999;

constexpr int kStyleIdentifier = 11;  // SCE_C_IDENTIFIER
constexpr int kStyleHighlight = 16;   // SCE_C_WORD2, keyword list 1
constexpr int kInactiveFlag = 0x40;   // lexer flag for code in a disabled #if

constexpr unsigned int kWhite = 0xFFFFFF;

struct SStyleColour {
    int nStyle;
    unsigned int nColour; // 0x00BBGGRR
};

// Applied in this order; the last row ends the table.
constexpr SStyleColour kStyleColours[] = {
    {1, 0x00FF00},  // SCE_C_COMMENT
    {2, 0x00FF00},  // SCE_C_COMMENTLINE
    {3, 0x00FF00},  // SCE_C_COMMENTDOC
    {4, 0xD20069},  // SCE_C_NUMBER: purple
    {6, 0x879C8E},  // SCE_C_STRING: grey-green
    {7, 0x879C8E},  // SCE_C_CHARACTER
    {8, 0xFFFF00},  // SCE_C_UUID: cyan
    {10, 0x000000}, // SCE_C_OPERATOR
    {9, 0x799182},  // SCE_C_PREPROCESSOR
    {5, 0xFF0000},  // SCE_C_WORD: blue, list 0 stays empty
    {16, 0x0000FF}, // SCE_C_WORD2: red, the highlight words
    {-1, 0},
};

constexpr char kDefaultFace[] = "굴림체";

// The physical keys of C and F (X11 and Wayland key codes), for layouts and
// input methods that report another symbol for them.
constexpr quint32 kScanCodeC = 54;
constexpr quint32 kScanCodeF = 41;

int LatinLetterKey(const QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key;
#if defined(Q_OS_WIN)
    const quint32 vk = pEvent->nativeVirtualKey();
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
#else
    switch (pEvent->nativeScanCode()) {
    case kScanCodeC:
        return Qt::Key_C;
    case kScanCodeF:
        return Qt::Key_F;
    default:
        break;
    }
#endif
    return key;
}

} // namespace

CLogEditCtrl::CLogEditCtrl(QWidget* pParent)
    : QsciScintillaBase(pParent)
{
    setAccessibleName(QStringLiteral("로그 표시"));
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int nPosition, int nType, const char* pszText, int nLength, int, int, int, int,
                   int, int) { OnModified(nPosition, nType, pszText, nLength); });
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

CLogEditCtrl::~CLogEditCtrl()
{
    QAccessible::removeActivationObserver(this);
}

void CLogEditCtrl::accessibilityActiveChanged(bool bActive)
{
    // This class itself only watches restyling. The component passes on a
    // notice when any of its bits is in the mask, and insertions carry the
    // "performed by" bits too, so the quiet mask is restyling alone.
    const long all = SC_MODEVENTMASKALL;
    const long mask = bActive ? all : static_cast<long>(SC_MOD_CHANGESTYLE);
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask));
}

bool CLogEditCtrl::Create(QWidget* pParentWnd, const QRect& rect, int nID)
{
    if (pParentWnd == nullptr)
        return false;
    setParent(pParentWnd);
    setGeometry(rect);
    m_nID = nID;

    if (m_nMarginInit != 1) {
        // Sized before any style is set, in the component's initial font:
        // room for four digits.
        const long w = SendScintilla(SCI_TEXTWIDTH, static_cast<uintptr_t>(STYLE_LINENUMBER), "9");
        SendScintilla(SCI_SETMARGINWIDTHN, 0ul, w * 4 + 4);
        m_nMarginInit = 1;
    }
    SendScintilla(SCI_SETMARGINLEFT, 0ul, 4l);
    SetupStyles();
    SendScintilla(SCI_SETCODEPAGE, static_cast<unsigned long>(SC_CP_UTF8));
    SendScintilla(SCI_SETTABWIDTH, 4ul);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_BRACELIGHT), 0xD2D2D2l);
    SendScintilla(SCI_CALLTIPSETBACK, 0xE1FFFFul);
    SendScintilla(SCI_SETSELFORE, 1ul, 0x0000FFl);
    SendScintilla(SCI_SETSELBACK, 1ul, 0x4DE6F7l);
    SendScintilla(SCI_SETWRAPMODE, static_cast<unsigned long>(SC_WRAP_WORD));
    SendScintilla(SCI_SETMARGINWIDTHN, 1ul, 16l);
    SendScintilla(SCI_SETCARETLINEVISIBLE, 1ul);
    SendScintilla(SCI_SETCARETLINEBACK, 0xFFEEE0ul);
    show();
    return true;
}

void CLogEditCtrl::SetupStyles()
{
    SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_CPP));
    SendScintilla(SCI_AUTOCSETAUTOHIDE, 1ul);
    SendScintilla(SCI_AUTOCSETDROPRESTOFWORD, 1ul);
    SendScintilla(SCI_AUTOCSETMAXHEIGHT, 8ul);
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT), 0x000000l);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(kWhite));
    SendScintilla(SCI_STYLESETSIZE, static_cast<unsigned long>(STYLE_DEFAULT), 9l);
    SubstituteMissingFace(QString::fromUtf8(kDefaultFace));
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), kDefaultFace);
    for (const SStyleColour* p = kStyleColours; p->nStyle != -1; ++p) {
        SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(p->nStyle), static_cast<long>(p->nColour));
        SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(p->nStyle), static_cast<long>(kWhite));
    }
    SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_LINENUMBER), 0x808000l);
    SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_LINENUMBER), 0xEFEFEFl);
}

void CLogEditCtrl::SubstituteMissingFace(const QString& strFaceName)
{
    if (strFaceName.isEmpty() || QFontDatabase::hasFamily(strFaceName) ||
        !QFont::substitutes(strFaceName).isEmpty())
        return;
    // Windows' Korean fixed faces are usually absent elsewhere; a Korean
    // monospace face keeps the columns and the Hangul.
    static const char* const kPreferred[] = {"NanumGothicCoding", "D2Coding", "Noto Sans Mono CJK KR",
                                             "Noto Sans Mono CJK", "UnDotum", "Baekmuk Gulim"};
    for (const char* pszFace : kPreferred) {
        const QString face = QString::fromUtf8(pszFace);
        if (QFontDatabase::hasFamily(face)) {
            QFont::insertSubstitution(strFaceName, face);
            return;
        }
    }
    const QStringList korean = QFontDatabase::families(QFontDatabase::Korean);
    for (const QString& face : korean) {
        if (QFontDatabase::isFixedPitch(face)) {
            QFont::insertSubstitution(strFaceName, face);
            return;
        }
    }
    if (!korean.isEmpty())
        QFont::insertSubstitution(strFaceName, korean.front());
}

void CLogEditCtrl::SetText(const char* pszText)
{
    if (pszText == nullptr)
        return;
    // The followed file's text is no edit of the user's: recorded for undo,
    // every byte ever shown would be kept a second time for as long as the
    // view lives. The user's own typing stays undoable until the next reload.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    SendScintilla(SCI_SETTEXT, static_cast<uintptr_t>(0), pszText);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    GotoEndLine();
}

void CLogEditCtrl::AppendText(const char* pszText)
{
    const long n = SendScintilla(SCI_GETLENGTH);
    if (pszText != nullptr) {
        // Not an undo step either (see SetText).
        SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
        SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(n), pszText);
        SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    }
    GotoEndLine();
}

void CLogEditCtrl::GotoEndLine()
{
    // This component clamps a line past the end to the end of the text, not
    // to the start of the last line; clamp here so the last line's start is
    // where the caret lands.
    const long last = SendScintilla(SCI_GETLINECOUNT) - 1;
    SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(std::min(kEndLine, last)));
}

void CLogEditCtrl::GetSelectionRange(long& nStart, long& nEnd)
{
    nStart = SendScintilla(SCI_GETSELECTIONSTART);
    nEnd = SendScintilla(SCI_GETSELECTIONEND);
}

void CLogEditCtrl::SetSelectionRange(long nStart, long nEnd)
{
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(nStart), nEnd);
}

void CLogEditCtrl::ClearAll()
{
    // Recorded, the cleared text would stay in memory: clearing is how a
    // user lets go of what a long-running view has gathered.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0ul);
    SendScintilla(SCI_CLEARALL);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1ul);
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void CLogEditCtrl::SetHighlightWords(const char* pszText)
{
    const char* pszWords = pszText == nullptr ? "" : pszText;
    SendScintilla(SCI_SETKEYWORDS, static_cast<uintptr_t>(1), pszWords);
    m_keywordRuns.SetWords(pszWords);
}

void CLogEditCtrl::SetFontName(const QString& strFaceName)
{
    SubstituteMissingFace(strFaceName);
    const QByteArray face = strFaceName.toUtf8();
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), face.constData());
}

void CLogEditCtrl::SetFontSize(int nPoints)
{
    SendScintilla(SCI_STYLESETSIZE, static_cast<unsigned long>(STYLE_DEFAULT), static_cast<long>(nPoints));
}

void CLogEditCtrl::AddBookmark(int nLine)
{
    SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(nLine - 1), static_cast<long>(kBookmarkMarker));
}

void CLogEditCtrl::DeleteBookmark(int nLine)
{
    const long bits = SendScintilla(SCI_MARKERGET, static_cast<unsigned long>(nLine - 1));
    if ((bits & kBookmarkMask) != 0)
        SendScintilla(SCI_MARKERDELETE, static_cast<unsigned long>(nLine - 1), static_cast<long>(kBookmarkMarker));
}

void CLogEditCtrl::DeleteAllBookmarks()
{
    SendScintilla(SCI_MARKERDELETEALL, static_cast<unsigned long>(-1));
}

int CLogEditCtrl::GetCaretLine()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    return static_cast<int>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos))) + 1;
}

void CLogEditCtrl::GotoNextBookmark()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long found = SendScintilla(SCI_MARKERNEXT, static_cast<unsigned long>(line + 1), static_cast<long>(kBookmarkMask));
    if (found >= 0)
        SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(found));
}

void CLogEditCtrl::GotoPrevBookmark()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long found = SendScintilla(SCI_MARKERPREVIOUS, static_cast<unsigned long>(line - 1), static_cast<long>(kBookmarkMask));
    if (found >= 0)
        SendScintilla(SCI_GOTOLINE, static_cast<unsigned long>(found));
}

std::string CLogEditCtrl::GetSelectedText()
{
    const long a = SendScintilla(SCI_GETSELECTIONSTART);
    const long b = SendScintilla(SCI_GETSELECTIONEND);
    if (b - a + 1 <= 0)
        return {};
    // A rectangular selection can be longer than its bounds; ask the size.
    const long need = SendScintilla(SCI_GETSELTEXT, 0ul, static_cast<void*>(nullptr));
    std::vector<char> buffer(static_cast<std::size_t>(std::max(need, b - a) + 2), '\0');
    SendScintilla(SCI_GETSELTEXT, 0ul, static_cast<void*>(buffer.data()));
    return buffer.data();
}

bool CLogEditCtrl::FindNext(const char* pszText)
{
    if (pszText == nullptr || *pszText == '\0')
        return false;
    STextToFind request{};
    request.chrg.cpMin = SendScintilla(SCI_GETCURRENTPOS);
    request.chrg.cpMax = SendScintilla(SCI_GETLENGTH);
    request.lpstrText = pszText;
    long found = SendScintilla(SCI_FINDTEXT, static_cast<unsigned long>(m_nSearchFlags), static_cast<void*>(&request));
    if (found < 0) {
        // Wrap around to the very start, so a match at position 0 counts too.
        request.chrg.cpMin = 0;
        found = SendScintilla(SCI_FINDTEXT, static_cast<unsigned long>(m_nSearchFlags), static_cast<void*>(&request));
        if (found < 0)
            return false;
    }
    TakeFocus();
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(found));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(request.chrgText.cpMin), request.chrgText.cpMax);
    return true;
}

void CLogEditCtrl::SetFindDialogRunner(FindDialogRunner fnRunner)
{
    m_fnRunFindDialog = std::move(fnRunner);
}

void CLogEditCtrl::OnFind()
{
    // Owned by the main window, as a find box of the whole program is.
    CDlgFind dlg(window());
    const std::string selected = GetSelectedText();
    dlg.m_strFindText = QString::fromStdString(selected.empty() ? m_strLastSearch : selected);
    const int result = m_fnRunFindDialog ? m_fnRunFindDialog(dlg) : dlg.exec();
    if (result == QDialog::Accepted) {
        m_strLastSearch = dlg.m_strFindText.toStdString();
        FindNext(m_strLastSearch.c_str());
    }
    TakeFocus();
}

void CLogEditCtrl::TakeFocus()
{
    // Focus given to a window that is not active is only remembered; after
    // the find dialog nothing may be active for a moment, so bring ours back.
    QWidget* pTop = window();
    if (pTop->isVisible() && !pTop->isActiveWindow())
        pTop->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CLogEditCtrl::HighlightBraceAtCaret()
{
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    const long match = SendScintilla(SCI_BRACEMATCH, static_cast<unsigned long>(pos - 1), 0l);
    if (match >= 0)
        SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(pos - 1), match);
    else
        SendScintilla(SCI_BRACEHIGHLIGHT, static_cast<unsigned long>(-1), -1l);
}

CLogEditCtrl::EKeyAction CLogEditCtrl::ClassifyKey(const QKeyEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return EKeyAction::None;
    const Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    if ((modifiers & Qt::ControlModifier) != 0) {
        switch (LatinLetterKey(pEvent)) {
        case Qt::Key_C:
            return EKeyAction::Copy;
        case Qt::Key_F:
            return EKeyAction::Find;
        default:
            return EKeyAction::None;
        }
    }
    if ((modifiers & Qt::AltModifier) != 0)
        return EKeyAction::None; // a system key
    switch (pEvent->key()) {
    case Qt::Key_F2:
        return EKeyAction::PrevBookmark;
    case Qt::Key_F3:
        return EKeyAction::FindNext;
    case Qt::Key_F4:
        return EKeyAction::NextBookmark;
    default:
        return EKeyAction::None;
    }
}

bool CLogEditCtrl::PreTranslateMessage(QKeyEvent* pEvent)
{
    switch (ClassifyKey(pEvent)) {
    case EKeyAction::None:
        return false;
    case EKeyAction::Copy:
        SendScintilla(SCI_COPY);
        break;
    case EKeyAction::Find:
        OnFind();
        break;
    case EKeyAction::PrevBookmark:
        GotoPrevBookmark();
        break;
    case EKeyAction::FindNext:
        FindNext(m_strLastSearch.c_str());
        break;
    case EKeyAction::NextBookmark:
        GotoNextBookmark();
        break;
    }
    return true;
}

void CLogEditCtrl::keyPressEvent(QKeyEvent* pEvent)
{
    // The keys above belong to the key chain. One can still arrive here when
    // the chain acted on it already but could not hold it back (the window
    // had no focus widget for a moment, as after the find dialog closes); the
    // component must not type it (Ctrl+F would replace the found text).
    if (ClassifyKey(pEvent) != EKeyAction::None) {
        pEvent->accept();
        return;
    }
    QsciScintillaBase::keyPressEvent(pEvent);
}

void CLogEditCtrl::OnModified(int nPosition, int nModificationType, const char*, int nLength)
{
    if ((nModificationType & SC_MOD_CHANGESTYLE) == 0 || m_bFixing || m_keywordRuns.IsEmpty())
        return;
    const long from = nPosition;
    const long to = static_cast<long>(nPosition) + nLength;
    m_nFixFrom = m_nFixFrom < 0 ? from : std::min(m_nFixFrom, from);
    m_nFixTo = std::max(m_nFixTo, to);
    // The lexer is still writing styles while it reports them; fix up
    // afterwards. Painting does it earlier for what is on screen.
    if (!m_bFixQueued) {
        m_bFixQueued = true;
        QTimer::singleShot(0, this, [this]() {
            m_bFixQueued = false;
            ApplyKeywordFixups();
        });
    }
}

void CLogEditCtrl::ApplyKeywordFixups()
{
    if (m_nFixFrom < 0)
        return;
    const long length = SendScintilla(SCI_GETLENGTH);
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    long from = std::min(m_nFixFrom, length);
    long to = std::min(m_nFixTo, endStyled);
    m_nFixFrom = -1;
    m_nFixTo = -1;
    if (m_keywordRuns.IsEmpty())
        return;
    // Whole lines, so no identifier is judged by a piece of it.
    from = SendScintilla(SCI_POSITIONFROMLINE,
                         static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(from))));
    to = std::min(endStyled, SendScintilla(SCI_GETLINEENDPOSITION,
                                           static_cast<unsigned long>(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(to)))));
    if (to <= from)
        return;

    // Text and style bytes come interleaved.
    std::vector<char> cells(static_cast<std::size_t>(to - from) * 2 + 2, '\0');
    STextRange range{{from, to}, cells.data()};
    SendScintilla(SCI_GETSTYLEDTEXT, 0ul, static_cast<void*>(&range));
    const std::size_t n = static_cast<std::size_t>(to - from);
    std::string text(n, '\0');
    std::vector<unsigned char> styles(n);
    for (std::size_t i = 0; i < n; ++i) {
        text[i] = cells[2 * i];
        styles[i] = static_cast<unsigned char>(cells[2 * i + 1]);
    }
    const auto runs = m_keywordRuns.Find(text, styles.data(), kStyleIdentifier, kInactiveFlag);
    if (runs.empty())
        return;
    m_bFixing = true;
    for (const auto& run : runs) {
        const long style = (run.nStyle & kInactiveFlag) | kStyleHighlight;
        SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(from + static_cast<long>(run.nStart)), 0l);
        SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(run.nLength), style);
    }
    // Styling moved the lexer's mark back; put it where the lexer left it.
    SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(endStyled), 0l);
    m_bFixing = false;
}

void CLogEditCtrl::StyleVisibleText()
{
    if (m_keywordRuns.IsEmpty())
        return;
    // Lex what is about to be drawn now rather than inside the paint, so the
    // missed keywords are fixed before anyone sees them.
    const long first = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long lines = SendScintilla(SCI_LINESONSCREEN);
    const long lastDocLine = SendScintilla(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(first + lines + 1));
    const long end = std::min(SendScintilla(SCI_GETLENGTH),
                              SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastDocLine)));
    const long endStyled = SendScintilla(SCI_GETENDSTYLED);
    if (endStyled < end)
        SendScintilla(SCI_COLOURISE, static_cast<unsigned long>(endStyled), end);
    ApplyKeywordFixups();
}

void CLogEditCtrl::DropUnheardAccessibleInterface()
{
    if (QAccessible::isActive())
        return;
    if (QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pAcc));
}

void CLogEditCtrl::paintEvent(QPaintEvent* pEvent)
{
    // The component reports the caret to its accessible interface while
    // painting; without a listener there is nobody to report to.
    DropUnheardAccessibleInterface();
    StyleVisibleText();
    QsciScintillaBase::paintEvent(pEvent);
}
