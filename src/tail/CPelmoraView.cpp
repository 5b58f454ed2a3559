#include "tail/CPelmoraView.h"

#include "display/CDisplayLook.h"
#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CMessageEvent.h"
#include "framework/CProfileStore.h"
#include "res/CStringTable.h"
#include "settings/CDlgSetup.h"
#include "settings/CProfileSchema.h"
#include "settings/SSetup.h"
#include "tail/CTailProfile.h"
#include "tail/CViewContextMenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QSocketNotifier>
#include <QTime>
#include <QTimerEvent>

#include <algorithm>

#include "res/resource.h"

int CPelmoraView::CHostProxy::IsFilterEnabled() const
{
    ITailHost* host = m_view.Host();
    return host != nullptr ? host->IsFilterEnabled() : 0;
}

std::string CPelmoraView::CHostProxy::GetFilterText() const
{
    ITailHost* host = m_view.Host();
    return host != nullptr ? host->GetFilterText() : std::string();
}

int CPelmoraView::CHostProxy::GetFilterContextCount() const
{
    ITailHost* host = m_view.Host();
    return host != nullptr ? host->GetFilterContextCount() : 0;
}

void CPelmoraView::CHostProxy::SetFileSizeText(std::string text)
{
    // One pane serves every window: it tells the size of the file the user
    // is looking at, not of whichever file grew last.
    if (!m_view.IsActiveView())
        return;
    if (ITailHost* host = m_view.Host())
        host->SetFileSizeText(std::move(text));
}

void CPelmoraView::CHostProxy::ShowStatusMessage(std::string text)
{
    if (!m_view.IsActiveView())
        return;
    if (ITailHost* host = m_view.Host())
        host->ShowStatusMessage(std::move(text));
}

void CPelmoraView::CHostProxy::ShowStopped(bool bStopped)
{
    if (!m_view.IsActiveView())
        return;
    if (ITailHost* host = m_view.Host())
        host->ShowStopped(bStopped);
}

bool CPelmoraView::IsActiveView() const
{
    CMDIChildWnd* pChild = GetParentFrame();
    CMDIFrameWnd* pFrame = pChild != nullptr ? pChild->GetMDIFrame() : nullptr;
    // A view outside a main window has the pane to itself.
    if (pFrame == nullptr)
        return true;
    return pFrame->MDIGetActive() == pChild && pChild->GetActiveView() == this;
}

CPelmoraView::CPelmoraView(ITailHost* pHost, CProfileStore* pProfile, QWidget* pParent)
    : CView(pParent), m_pHost(pHost), m_pProfile(pProfile)
{
    // The display is the only thing the user works with; the view hands its
    // focus on.
    setFocusPolicy(Qt::StrongFocus);

    MapCommand(ID_BOOKMARK_SET, [this] {
        if (m_bDisplayCreated)
            m_wndLog.AddBookmark(m_wndLog.GetCaretLine());
    });
    MapCommand(ID_BOOKMARK_PREV, [this] {
        if (m_bDisplayCreated)
            m_wndLog.GotoPrevBookmark();
    });
    MapCommand(ID_BOOKMARK_NEXT, [this] {
        if (m_bDisplayCreated)
            m_wndLog.GotoNextBookmark();
    });
    MapCommand(ID_BOOKMARK_DELETE, [this] {
        if (m_bDisplayCreated)
            m_wndLog.DeleteBookmark(m_wndLog.GetCaretLine());
    });
    MapCommand(ID_VIEW_CLEAR, [this] {
        if (m_bDisplayCreated) {
            m_wndLog.ClearAll();
            m_reader.ForgetHistory();
        }
    });
    MapCommand(ID_SETUP, [this] { OnSetup(); });
    MapCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapCommand(ID_BOOKMARK_DELETE_ALL, [this] {
        if (m_bDisplayCreated)
            m_wndLog.DeleteAllBookmarks();
    });
    MapCommand(ID_TAIL_START, [this] { OnTailStart(); });
    MapCommand(ID_TAIL_STOP, [this] { OnTailStop(); });
    MapCommand(ID_FILE_SAVE_SHOWN, [this] { OnSaveShown(); });
    // A save that worked says where the text went.
    m_saveShown.SetReporter(
        [this](const QString& strText) { m_hostProxy.ShowStatusMessage(strText.toStdString()); });
    MapUpdate(ID_FILE_SAVE_SHOWN, [this](CCmdUI& ui) { ui.Enable(m_bDisplayCreated); });
    MapUpdate(ID_TAIL_START, [this](CCmdUI& ui) { ui.Enable(m_bDisplayCreated && !m_bRunning); });
    MapUpdate(ID_TAIL_STOP, [this](CCmdUI& ui) { ui.Enable(m_bDisplayCreated && m_bRunning); });

    m_notifiedPoll.setSingleShot(true);
    m_notifiedPoll.setTimerType(Qt::PreciseTimer);
    connect(&m_notifiedPoll, &QTimer::timeout, this, [this] {
        if (m_bRunning)
            PollNow();
    });
}

CPelmoraView::~CPelmoraView()
{
    // The count must not outlive the view it reports to.
    m_lineCount.Stop();
    m_fileSearch.Stop();
    StopHistory();
    StopFollowing();
    m_wndLog.removeEventFilter(this);
}

bool CPelmoraView::CreateLogDisplay()
{
    return m_wndLog.Create(this, rect(), IDC_LOG_DISPLAY);
}

void CPelmoraView::ShowCreateFailure()
{
    m_wndLog.hide();
    m_pFailureLabel =
        new QLabel(QStringLiteral("로그 표시 창을 만들 수 없어 이 파일을 보여 줄 수 없습니다."), this);
    m_pFailureLabel->setAlignment(Qt::AlignCenter);
    m_pFailureLabel->setWordWrap(true);
    m_pFailureLabel->setGeometry(rect());
    m_pFailureLabel->show();
}

void CPelmoraView::OnInitialUpdate()
{
    CView::OnInitialUpdate();

    if (!CreateLogDisplay()) {
        // No settings, buffers, reads or timer: the view stays inert and
        // says why.
        ShowCreateFailure();
        return;
    }
    m_bDisplayCreated = true;
    // The reader numbers the lines as lines of the file.
    m_wndLog.SetNumbersFollowText(false);
    setFocusProxy(&m_wndLog);
    m_wndLog.installEventFilter(this);
    auto* pMenu = new CViewContextMenu(m_wndLog, [this] { OnSaveShown(); });
    pMenu->SetEncoding([this] { return GetEncoding(); }, [this](ESourceEncoding e) { SetWindowEncoding(e); });
    // Becoming the active window puts this file's size in the pane, even
    // when the keyboard focus stays elsewhere (in the filter edit, say).
    if (CMDIChildWnd* pChild = GetParentFrame()) {
        if (CMDIFrameWnd* pFrame = pChild->GetMDIFrame()) {
            connect(pFrame, &CMDIFrameWnd::activeChildChanged, this, [this, pChild](CMDIChildWnd* pActive) {
                if (pActive == pChild) {
                    ReportFileSize();
                    SetUnseenText(false);
                    // A file that is not there is said again where the user
                    // looks: the window is empty for that reason.
                    if (m_reader.IsFileMissing() && !m_strFileNote.isEmpty())
                        m_hostProxy.ShowStatusMessage(m_strFileNote.toStdString());
                }
            });
        }
    }

    // Values outside the dialog's ranges would break the buffers or spin the
    // timer; the schema holds them to those ranges.
    CProfileStore* profile = Profile();
    const SSetup setup = profile != nullptr ? SSetup::Load(*profile) : SSetup();
    m_fInterval = setup.fInterval;
    m_strFontName = QString::fromStdString(setup.strFontName);
    m_nFontSize = setup.nFontSize;
    m_reader.GetEncoding().SetChoice(setup.eEncoding);

    m_wndLog.SetFontName(m_strFontName);
    m_wndLog.SetFontSize(m_nFontSize);
    CDisplayLook::Apply(m_wndLog, profile);
    // A view followed for days keeps its memory within the bound: the
    // oldest lines go, and the status bar says so.
    m_nTextBoundMb = setup.nTextBoundMb;
    m_wndLog.SetTextBound(static_cast<std::size_t>(m_nTextBoundMb) << 20);
    // A busy file is painted ten times a second, not once for every read;
    // a line after a quiet spell still shows at once.
    m_wndLog.SetPaintPace(true);
    m_reader.SetTextBound(static_cast<int64_t>(m_nTextBoundMb) << 20);
    connect(&m_wndLog, &CLogEditCtrl::textStartDropped, this, [this](long long) {
        // What was before the dropped lines is out of reach from now on.
        m_reader.OnDisplayStartDropped();
        m_hostProxy.ShowStatusMessage(
            QStringLiteral("표시 한도 %1 MB를 넘어 앞부분의 오래된 줄을 지웠습니다.")
                .arg(m_nTextBoundMb)
                .toStdString());
    });

    // Reading away from the end is said where the user looks for the
    // window's state; Stop is another matter and says nothing here.
    connect(&m_wndLog, &CLogEditCtrl::followingChanged, this, [this](bool bFollowing) {
        m_hostProxy.ShowStatusMessage(bFollowing ? std::string("끝을 다시 따라갑니다.")
                                                 : std::string(kFollowPausedNote));
        NoteTabChanges();
    });

    connect(&m_wndLog, &CLogEditCtrl::historyWanted, this, [this](bool bToStart) { LoadHistory(bToStart); });
    m_wndLog.SetFileSearcher(
        [this](const std::string& strText, bool bMatchCase) { return FindInFile(strText, bMatchCase); });

    // What a search found, or that it found nothing, goes where the user
    // looks for answers; the selection alone cannot say it.
    connect(&m_wndLog, &CLogEditCtrl::findAnswered, this,
            [this](const QString& strText) { m_hostProxy.ShowStatusMessage(strText.toStdString()); });

    m_reader.AllocateBuffers(setup.nBufferSize);
    m_bRunning = true;

    if (CDocument* doc = GetDocument())
        m_reader.SetPath(QFile::encodeName(doc->GetPathName()).toStdString());
    m_reader.SetFollowedChanged([this] { OnFollowedChanged(); });
    m_reader.SetFileEvent([this](CTailReader::EFileEvent eEvent) { OnFileEvent(eEvent); });
    // Standard input is shown from its first byte, however much of it the
    // spool holds by now.
    if (GetInputState() != 0)
        m_reader.StartAtBeginning();
    LoadTail();
    OnFollowedChanged();

    // The stored period as it is: the kept seconds turn 1005 ms into 1004
    // only when the timer is started again.
    const CProfileSchema::SInt& rule = CProfileSchema::Setup::Interval;
    StartFollowing(profile != nullptr ? rule.Read(*profile) : rule.nDefault);
}

void CPelmoraView::StartFollowing(int nPeriodMs)
{
    m_nPeriodMs = nPeriodMs;
    delete m_pWatchNotifier;
    m_pWatchNotifier = nullptr;
    m_bWatching =
        m_pWatch && !m_reader.GetPath().empty() && m_pWatch->Watch(m_reader.GetPath(), m_reader.IsFamily());
    if (m_bWatching && m_pWatch->Handle() >= 0) {
        m_pWatchNotifier =
            new QSocketNotifier(static_cast<qintptr>(m_pWatch->Handle()), QSocketNotifier::Read, this);
        connect(m_pWatchNotifier, &QSocketNotifier::activated, this, [this] { OnFileNotified(); });
    }
    // The first tick comes after one interval even where notifications
    // serve: what was written between the last read and the watch's start
    // (while stopped, or while the tail loaded) is told by none. The ticks
    // after it take FollowTimerPeriod.
    m_timers.SetTimer(ID_TIMER_POLL, nPeriodMs);
    NotifyTabInfoChanged();
}

int CPelmoraView::FollowTimerPeriod() const
{
    // Standard input's end is told by no change of its spool: its window
    // keeps the timer's pace to see it.
    const bool bSlowTimer = m_bWatching && GetInputState() == 0;
    return bSlowTimer ? m_nPeriodMs * kWatchedPeriodFactor : m_nPeriodMs;
}

void CPelmoraView::StopFollowing()
{
    m_timers.KillTimer(ID_TIMER_POLL);
    m_notifiedPoll.stop();
    delete m_pWatchNotifier;
    m_pWatchNotifier = nullptr;
    if (m_pWatch)
        m_pWatch->Unwatch();
    m_bWatching = false;
    m_bPollAsked = false;
}

void CPelmoraView::OnFileNotified()
{
    const unsigned changes = m_pWatch->TakeChanges();
    if (!m_pWatch->IsWatching()) {
        // The folder itself went away: only the timer sees it come back.
        delete m_pWatchNotifier;
        m_pWatchNotifier = nullptr;
        m_bWatching = false;
        m_timers.SetTimer(ID_TIMER_POLL, m_nPeriodMs);
        NotifyTabInfoChanged();
    }
    if (changes == IFileWatch::kNone || !m_bRunning)
        return;
    // A family's member came or went: the family is looked at again now,
    // not when its next look is due.
    if ((changes & IFileWatch::kFolder) != 0 && m_reader.IsFamily())
        m_reader.RescanSoon();
    RequestPoll();
}

void CPelmoraView::RequestPoll()
{
    // A catch-up under way reads on anyway; the poll after it sees what
    // came meanwhile. A poll already asked for sees it too.
    if (m_bSlicePending) {
        m_bPollAsked = true;
        return;
    }
    if (m_notifiedPoll.isActive())
        return;
    // A busy writer tells of every write: the polls it asks for are held to
    // one per kMinNotifiedGapMs, and each reads all that came.
    const qint64 nSince = m_sinceLastPoll.isValid() ? m_sinceLastPoll.elapsed() : kMinNotifiedGapMs;
    if (nSince >= kMinNotifiedGapMs)
        PollNow();
    else
        m_notifiedPoll.start(static_cast<int>(kMinNotifiedGapMs - nSince));
}

QString CPelmoraView::GetEncodingText() const
{
    return QString::fromStdString(m_reader.GetEncoding().Describe());
}

QString CPelmoraView::GetFamilyNote(bool bFullPath) const
{
    if (!m_reader.IsFamily())
        return {};
    const std::string& strFollowed = m_reader.GetFollowedPath();
    if (strFollowed.empty())
        return QString::fromStdString(CStringTable::Load(IDS_FAMILY_NO_MATCH));
    const QString strFile = QFile::decodeName(strFollowed.c_str());
    return QString::fromStdString(CStringTable::Load(IDS_FAMILY_FOLLOWED))
        .arg(bFullPath ? strFile : QFileInfo(strFile).fileName());
}

void CPelmoraView::OnFollowedChanged()
{
    // The caption names the file followed now; the tab keeps the pattern,
    // and its tooltip names the file too.
    if (CDocument* pDoc = GetDocument(); pDoc != nullptr && m_reader.IsFamily()) {
        pDoc->SetTitleNote(GetFamilyNote(false));
        NotifyTabInfoChanged();
    }
}

int CPelmoraView::GetInputState() const
{
    CDocument* pDoc = GetDocument();
    return pDoc != nullptr ? static_cast<int>(SendMessage(pDoc, WM_GETINPUTSTATE)) : 0;
}

QString CPelmoraView::GetWatchNote() const
{
    // How the window follows its file: told by the system at once, or
    // looked at every interval (a network file system, no notifications
    // left, or a platform without them). A stopped window does neither.
    if (!m_bDisplayCreated || !m_bRunning)
        return {};
    if (m_bWatching)
        return QStringLiteral("변경 알림으로 바로 따라감");
    return QStringLiteral("%1초마다 확인").arg(m_nPeriodMs / 1000.0, 0, 'g', 3);
}

QString CPelmoraView::GetTabNote() const
{
    QString strNote = GetEncodingText();
    const QString strWatch = GetWatchNote();
    if (!strWatch.isEmpty())
        strNote += QStringLiteral(" — ") + strWatch;
    // Standard input tells whether more may come.
    switch (GetInputState()) {
    case kInputRunning:
        strNote += QStringLiteral(" — 입력 받는 중");
        break;
    case kInputEnded:
        strNote += QStringLiteral(" — 입력 끝남");
        break;
    default:
        break;
    }
    if (m_bDisplayCreated && !m_wndLog.IsFollowing())
        strNote += QStringLiteral(" — ") + QString::fromUtf8(kFollowPausedNote);
    // The last thing that happened to the file, with its time.
    if (!m_strFileNote.isEmpty())
        strNote += QStringLiteral(" — ") + m_strFileNote;
    return strNote;
}

void CPelmoraView::OnFileEvent(CTailReader::EFileEvent eEvent)
{
    m_strFileNote = QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) +
                    QString::fromUtf8(CTailReader::FileEventText(eEvent));
    ++m_nFileNotes;
    m_hostProxy.ShowStatusMessage(m_strFileNote.toStdString());
    NoteTabChanges();
}

QString CPelmoraView::FilterNoteText(int64_t nHiddenLines)
{
    return QStringLiteral("필터: 표시할 줄 없음 — 숨긴 줄 %1")
        .arg(QLocale(QLocale::English).toString(static_cast<qlonglong>(nHiddenLines)));
}

QString CPelmoraView::GetFilterNote() const
{
    return m_pFilterNote != nullptr && !m_pFilterNote->isHidden() ? m_pFilterNote->text() : QString();
}

void CPelmoraView::UpdateFilterNote()
{
    if (!m_bDisplayCreated)
        return;
    if (!m_reader.IsFilterHidingAll()) {
        if (m_pFilterNote != nullptr)
            m_pFilterNote->hide();
        return;
    }
    if (m_pFilterNote == nullptr) {
        // Over the display's top, where the first lines would be; clicks go
        // through to the display.
        m_pFilterNote = new QLabel(this);
        m_pFilterNote->setObjectName(QStringLiteral("filterNote"));
        m_pFilterNote->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pFilterNote->setFrameShape(QFrame::StyledPanel);
        m_pFilterNote->setAutoFillBackground(true);
        m_pFilterNote->setBackgroundRole(QPalette::ToolTipBase);
        m_pFilterNote->setForegroundRole(QPalette::ToolTipText);
        m_pFilterNote->setMargin(6);
    }
    const QString strNote = FilterNoteText(m_reader.GetHiddenLines());
    if (m_pFilterNote->text() != strNote) {
        m_pFilterNote->setText(strNote);
        m_pFilterNote->setAccessibleName(strNote);
        m_pFilterNote->adjustSize();
    }
    PlaceFilterNote();
    m_pFilterNote->show();
    m_pFilterNote->raise();
}

void CPelmoraView::PlaceFilterNote()
{
    if (m_pFilterNote == nullptr)
        return;
    const QSize size = m_pFilterNote->sizeHint();
    m_pFilterNote->setGeometry(std::max(0, (width() - size.width()) / 2), 12, size.width(), size.height());
}

void CPelmoraView::SetWindowEncoding(ESourceEncoding eEncoding)
{
    if (!m_bDisplayCreated || eEncoding == GetEncoding())
        return;
    // The shown text was decoded the old way: a full load reads it again.
    m_reader.GetEncoding().SetChoice(eEncoding);
    LoadTail();
}

void CPelmoraView::LoadTail()
{
    // Earlier text read for the text about to be replaced is not wanted.
    m_bHistoryStop = true;
    if (m_bDisplayCreated) {
        m_reader.LoadTail();
        // A stream shown from its start may hold more than the first read:
        // the rest follows at once, not a poll interval later.
        if (m_bRunning && m_reader.GetReadPos() < m_reader.GetFileSize())
            ScheduleSlice();
    }
    SyncLineCounts();
    UpdateFilterNote();
    NoteTabChanges();
}

void CPelmoraView::SyncLineCounts()
{
    std::vector<CBackgroundLineCount::Count> counts = m_reader.PendingLineCounts();
    if (counts == m_countsAsked)
        return;
    m_lineCount.Stop();
    m_countsAsked = counts;
    if (counts.empty())
        return;
    m_lineCount.Start(m_reader.GetFollowedPath(), m_reader.GetFollowedInfo(), std::move(counts),
                      [this](const CBackgroundLineCount::Count& count, bool bDone, int64_t nLineEnds) {
                          // A view that is gone by then takes the call with it.
                          QMetaObject::invokeMethod(
                              this,
                              [this, count, bDone, nLineEnds] { OnLineCounted(count, bDone, nLineEnds); },
                              Qt::QueuedConnection);
                      });
}

void CPelmoraView::OnLineCounted(const CBackgroundLineCount::Count& count, bool bDone, int64_t nLineEnds)
{
    if (!bDone) {
        // The file could not be counted (gone or replaced meanwhile, which
        // the next poll sees): the next poll asks again.
        m_countsAsked.clear();
        return;
    }
    m_reader.ApplyLineCount(count, nLineEnds);
    std::erase(m_countsAsked, count);
}

void CPelmoraView::PollTail()
{
    m_sinceLastPoll.start();
    if (m_bDisplayCreated && m_reader.PollTail()) {
        ScheduleSlice();
    } else if (m_bPollAsked) {
        // Notifications came during the catch-up just finished.
        m_bPollAsked = false;
        RequestPoll();
    }
    SyncLineCounts();
    UpdateFilterNote();
    NoteTabChanges();
}

void CPelmoraView::PollNow()
{
    if (m_reader.IsFileMissing()) {
        m_sinceLastPoll.start();
        LoadTail();
    } else {
        PollTail();
    }
}

void CPelmoraView::ScheduleSlice()
{
    if (m_bSlicePending)
        return;
    m_bSlicePending = true;
    // Posted, so that input, painting and the other windows' slices (posted
    // the same way) come first: busy windows take turns, and none waits for
    // another's whole catch-up. A view that is gone takes its post with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bSlicePending = false;
            if (m_bRunning)
                PollTail();
        },
        Qt::QueuedConnection);
}

void CPelmoraView::ReportFileSize()
{
    if (m_bDisplayCreated)
        m_reader.ReportFileSize();
}

void CPelmoraView::OnTimer(int nIDEvent)
{
    if (nIDEvent != ID_TIMER_POLL)
        return;
    const int nPeriodMs = FollowTimerPeriod();
    if (m_timers.Interval(ID_TIMER_POLL) != nPeriodMs)
        m_timers.SetTimer(ID_TIMER_POLL, nPeriodMs);
    // A catch-up under way reads on with its next slice anyway.
    if (m_bSlicePending)
        return;
    PollNow();
}

void CPelmoraView::OnTailStart()
{
    if (!m_bDisplayCreated)
        return;
    m_bRunning = true;
    StartFollowing(CTailProfile::PeriodMs(m_fInterval));
    m_hostProxy.ShowStopped(false);
}

void CPelmoraView::OnTailStop()
{
    m_bRunning = false;
    StopFollowing();
    NotifyTabInfoChanged();
    m_hostProxy.ShowStopped(true);
}

void CPelmoraView::OnEditCopy()
{
    // The Copy command copies what the user selected in the display.
    if (m_bDisplayCreated)
        m_wndLog.SendScintilla(QsciScintillaBase::SCI_COPY);
}

std::vector<std::string> CPelmoraView::FollowedPaths() const
{
    std::vector<std::string> paths;
    CDocument* pDoc = GetDocument();
    if (pDoc == nullptr)
        return paths;
    std::vector<CDocument*> docs{pDoc};
    if (CDocTemplate* pTemplate = pDoc->GetDocTemplate()) {
        for (CDocument* pOther : pTemplate->GetDocuments()) {
            if (pOther != pDoc)
                docs.push_back(pOther);
        }
    }
    for (CDocument* pEach : docs) {
        // Each document's path (a file, or a family's pattern), and what
        // each of its windows reads now: a family's member.
        paths.push_back(QFile::encodeName(pEach->GetPathName()).toStdString());
        for (CView* pView : pEach->GetViews()) {
            const auto* pTail = qobject_cast<const CPelmoraView*>(pView);
            if (pTail != nullptr && pTail->m_reader.IsFamily() && !pTail->m_reader.GetFollowedPath().empty())
                paths.push_back(pTail->m_reader.GetFollowedPath());
        }
    }
    return paths;
}

void CPelmoraView::OnShownAppend()
{
    // The active window's new text is in front of the user already.
    if (!IsActiveView())
        SetUnseenText(true);
}

void CPelmoraView::SetUnseenText(bool bUnseen)
{
    // The tab strip asks for it on its next pass (WM_GETTABMARK).
    m_bUnseenText = bUnseen;
    NoteTabChanges();
}

void CPelmoraView::NoteTabChanges()
{
    const CFileEncoding& encoding = m_reader.GetEncoding();
    const STabState state{m_bUnseenText,
                          encoding.GetChoice(),
                          encoding.IsDecided() ? encoding.GetEffective() : ESourceEncoding::Auto,
                          GetInputState(),
                          m_bDisplayCreated && !m_wndLog.IsFollowing(),
                          m_nFileNotes};
    if (state == m_tabState)
        return;
    m_tabState = state;
    NotifyTabInfoChanged();
}

void CPelmoraView::OnSaveShown()
{
    // Saved as the file is read now: an automatic view that resolved to
    // UTF-8 writes UTF-8.
    if (m_bDisplayCreated)
        m_saveShown.Run(this, m_wndLog, GetEffectiveEncoding(), FollowedPaths(), SuggestedSavePath());
}

QString CPelmoraView::SuggestedSavePath() const
{
    // Beside the file the window reads now. Standard input's spool lives in
    // a cache folder nobody looks in: its text is offered the home folder.
    if (GetInputState() != 0)
        return QDir::home().filePath(QStringLiteral("표준입력-shown.txt"));
    const std::string& strFollowed = m_reader.GetFollowedPath();
    if (m_reader.IsFamily() && !strFollowed.empty())
        return CSaveShownCommand::SuggestedPath(QFile::decodeName(QByteArray::fromStdString(strFollowed)));
    CDocument* pDoc = GetDocument();
    if (pDoc == nullptr)
        return {};
    // A pattern with nothing to follow yet: its folder.
    if (m_reader.IsFamily())
        return QDir(QFileInfo(pDoc->GetPathName()).absolutePath()).filePath(QStringLiteral("shown.txt"));
    return CSaveShownCommand::SuggestedPath(pDoc->GetPathName());
}

void CPelmoraView::OnSetup()
{
    if (!m_bDisplayCreated)
        return;
    CDlgSetup dlg;
    SSetup current;
    current.fInterval = m_fInterval;
    current.nBufferSize = m_reader.GetBufferSize();
    current.strFontName = m_strFontName.toStdString();
    current.nFontSize = m_nFontSize;
    // The dialog sets the default for new windows; this window's own choice
    // (from its context menu) changes only when the dialog's does.
    const ESourceEncoding eDefault =
        Profile() != nullptr ? SSetup::Load(*Profile()).eEncoding : GetEncoding();
    current.eEncoding = eDefault;
    current.nTextBoundMb = m_nTextBoundMb;
    dlg.SetSetup(current);

    const int result = m_fnRunSetup ? m_fnRunSetup(dlg) : dlg.exec();
    if (result != QDialog::Accepted)
        return;

    const SSetup& setup = dlg.GetSetup();
    // New buffers only for a new length; the read position and the text stay.
    if (setup.nBufferSize != m_reader.GetBufferSize())
        m_reader.AllocateBuffers(setup.nBufferSize);

    if (CProfileStore* profile = Profile()) {
        setup.Save(*profile);
        profile->Flush();
    }

    m_fInterval = setup.fInterval;
    m_strFontName = QString::fromStdString(setup.strFontName);
    m_nFontSize = setup.nFontSize;
    m_wndLog.SetFontName(m_strFontName);
    m_wndLog.SetFontSize(m_nFontSize);

    // A view the user stopped stays stopped; a running one takes the new
    // period at once.
    StopFollowing();
    if (m_bRunning)
        StartFollowing(CTailProfile::PeriodMs(m_fInterval));

    // The shown text was decoded the old way; a full load reads it again in
    // the new one (and lets the automatic choice look at the bytes).
    if (setup.eEncoding != eDefault)
        SetWindowEncoding(setup.eEncoding);
}

bool CPelmoraView::PreTranslateMessage(QKeyEvent* pEvent)
{
    // Escape stops a read of earlier text or a find in the file under way,
    // and nothing else.
    if (pEvent->key() == Qt::Key_Escape && m_bFileFindRunning) {
        m_fileSearch.RequestStop();
        m_bFileFindRunning = false;
        m_hostProxy.ShowStatusMessage(CStringTable::Load(IDS_FIND_FILE_STOPPED));
        return true;
    }
    if (pEvent->key() == Qt::Key_Escape && m_bHistoryRunning) {
        m_bHistoryStop = true;
        return true;
    }
    // Otherwise Escape clears, whatever modifier is held with it, and goes
    // on to the normal handling all the same.
    if (pEvent->key() == Qt::Key_Escape && m_bDisplayCreated) {
        m_wndLog.ClearAll();
        m_reader.ForgetHistory();
    }
    return false;
}

void CPelmoraView::LoadHistory(bool bToStart)
{
    if (!m_bDisplayCreated || m_bHistoryRunning)
        return;
    auto request = std::make_shared<CHistoryRead::SRequest>();
    // With the filter, at least a screen of shown lines: a rare match far
    // back is reached in one step.
    const auto nScreen = static_cast<std::size_t>(std::max(1l, m_wndLog.LinesOnScreen()));
    const CTailReader::EHistory eMade = m_reader.MakeHistoryRequest(bToStart, nScreen, *request);
    if (eMade != CTailReader::EHistory::Started) {
        TellHistory(eMade);
        if (m_fnHistoryDone)
            m_fnHistoryDone(eMade);
        return;
    }
    RunHistory(std::move(request), bToStart);
}

void CPelmoraView::RunHistory(std::shared_ptr<CHistoryRead::SRequest> request, bool bToStart)
{
    if (m_historyThread.joinable())
        m_historyThread.join();
    m_bHistoryStop = false;
    m_bHistoryRunning = true;
    m_bHistoryToStart = bToStart;
    const auto mb = [](int64_t n) { return QString::number(static_cast<double>(n) / (1 << 20), 'f', 0); };
    auto progress = ProgressReporter(m_bHistoryRunning, [mb](int64_t nDone, int64_t nTotal) {
        return QString::fromStdString(CStringTable::Load(IDS_HISTORY_READING))
            .arg(nTotal > 0 ? nDone * 100 / nTotal : 0)
            .arg(mb(nDone), mb(nTotal));
    });
    m_historyThread = std::thread([this, request, progress = std::move(progress)] {
        const CScanControl control(&m_bHistoryStop, progress);
        CSystemFileAccess file;
        auto result = std::make_shared<CHistoryRead::SResult>();
        CHistoryRead::Run(file, *request, *result, control);
        QMetaObject::invokeMethod(
            this, [this, result] { OnHistoryRead(*result); }, Qt::QueuedConnection);
    });
}

void CPelmoraView::OnHistoryRead(const CHistoryRead::SResult& result)
{
    if (m_historyThread.joinable())
        m_historyThread.join();
    m_bHistoryRunning = false;
    const CTailReader::EHistory eOutcome = m_reader.ApplyHistory(result);
    if (m_bHistoryToStart &&
        (eOutcome == CTailReader::EHistory::Loaded || eOutcome == CTailReader::EHistory::FirstLine ||
         eOutcome == CTailReader::EHistory::BoundStop))
        m_wndLog.GotoTextStart();
    ClearProgress();
    if (m_nFoundLineStart >= 0)
        SelectFoundInFile(eOutcome);
    else
        TellHistory(eOutcome);
    if (eOutcome == CTailReader::EHistory::OtherFile && m_bRunning)
        PollNow();
    UpdateFilterNote();
    if (m_fnHistoryDone)
        m_fnHistoryDone(eOutcome);
}

bool CPelmoraView::FindInFile(const std::string& strText, bool bMatchCase)
{
    if (!m_bDisplayCreated || m_bHistoryRunning)
        return false;
    // The search is made as a read of the text before the held one would
    // be: the same file, its encoding, the filter.
    auto request = std::make_shared<CHistoryRead::SRequest>();
    if (m_reader.MakeHistoryRequest(false, 1, *request) != CTailReader::EHistory::Started)
        return false;
    CFileSearch::SQuery query;
    query.strText = strText;
    query.bMatchCase = bMatchCase;
    // Still undecided, the automatic choice has seen ASCII alone: the text
    // before is taken as the program's default encoding.
    query.eEncoding =
        request->eEncoding == ESourceEncoding::Utf8 ? ESourceEncoding::Utf8 : ESourceEncoding::Cp949;
    query.bFilter = request->bFilter;
    query.strFilter = request->filterBytes;
    query.nContext = request->nContext;
    // A hit whose line starts further back than the bound's room reaches
    // is not loaded: its line is counted to say where it is. Code page 949
    // takes up to half as much again in UTF-8.
    int64_t nLoadLimit = 0;
    if (request->nRoom >= 0) {
        const int64_t nRoomBytes =
            query.eEncoding == ESourceEncoding::Cp949 ? request->nRoom / 3 * 2 : request->nRoom;
        nLoadLimit = std::max<int64_t>(request->nEnd - nRoomBytes, 0);
    }
    // A new search replaces one under way; what that one finds is dropped.
    m_bFileFindRunning = true;
    const uint64_t nSerial = ++m_nFileFindSerial;
    m_fileSearch.Run(request->strPath, request->file, std::move(query), request->nEnd, nLoadLimit,
                     ProgressReporter(m_bFileFindRunning,
                                      [](int64_t nDone, int64_t nTotal) {
                                          return QString::fromStdString(
                                                     CStringTable::Load(IDS_FIND_FILE_READING))
                                              .arg(nTotal > 0 ? nDone * 100 / nTotal : 0);
                                      }),
                     [this, request, nSerial](const CFileSearch::SOutcome& outcome) {
                         QMetaObject::invokeMethod(
                             this,
                             [this, request, outcome, nSerial] {
                                 if (nSerial == m_nFileFindSerial)
                                     OnFoundInFile(outcome, *request);
                             },
                             Qt::QueuedConnection);
                     });
    return true;
}

void CPelmoraView::OnFoundInFile(const CFileSearch::SOutcome& outcome, const CHistoryRead::SRequest& request)
{
    if (!m_bFileFindRunning)
        return; // stopped with Escape meanwhile
    m_bFileFindRunning = false;
    ClearProgress();
    // A full load (or text put above) since the search began: what it
    // found belongs to another text.
    if (m_reader.GetGeneration() != request.nGeneration || m_reader.GetHistoryStart() != request.nEnd ||
        m_bHistoryRunning)
        return;
    if (outcome.eResult != EScanResult::Done) {
        m_hostProxy.ShowStatusMessage(CStringTable::Load(IDS_FIND_FILE_FAILED));
        return;
    }
    if (outcome.hit.nOffset < 0) {
        m_wndLog.TellNotFound();
        return;
    }
    if (outcome.nLine > 0) {
        m_hostProxy.ShowStatusMessage(QString::fromStdString(CStringTable::Load(IDS_FIND_FILE_BOUND))
                                          .arg(QLocale(QLocale::Korean).toString(outcome.nLine))
                                          .arg(m_nTextBoundMb)
                                          .toStdString());
        return;
    }
    auto load = std::make_shared<CHistoryRead::SRequest>(request);
    load->nFrom = outcome.hit.nLineStart;
    m_nFoundLineStart = outcome.hit.nLineStart;
    m_nLengthBeforeFound = m_wndLog.GetTextLength();
    RunHistory(std::move(load), false);
}

std::function<void(int64_t, int64_t)>
CPelmoraView::ProgressReporter(const bool& bRunning,
                               std::function<QString(int64_t nDone, int64_t nTotal)> fnText)
{
    // A read of more than a moment says how far it got, a few times a
    // second, on the interface thread, while it is still under way there.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    return [this, since, pRunning = &bRunning, fnText = std::move(fnText)](int64_t nDone, int64_t nTotal) {
        if (since->elapsed() < kProgressMs)
            return;
        since->start();
        QMetaObject::invokeMethod(
            this,
            [this, pRunning, fnText, nDone, nTotal] {
                if (!*pRunning)
                    return;
                m_bProgressShown = true;
                m_hostProxy.ShowStatusMessage(fnText(nDone, nTotal).toStdString());
            },
            Qt::QueuedConnection);
    };
}

void CPelmoraView::ClearProgress()
{
    // What a long read said of how far it got is over once it is done.
    if (m_bProgressShown)
        m_hostProxy.ShowStatusMessage(std::string());
    m_bProgressShown = false;
}

void CPelmoraView::SelectFoundInFile(CTailReader::EHistory eOutcome)
{
    using EHistory = CTailReader::EHistory;
    const int64_t nLineStart = m_nFoundLineStart;
    m_nFoundLineStart = -1;
    const bool bPut =
        eOutcome == EHistory::Loaded || eOutcome == EHistory::FirstLine || eOutcome == EHistory::BoundStop;
    // The text put above ends where the held text began: the hit is the
    // last match in it.
    const int64_t nStart = m_reader.GetHistoryStart();
    if (bPut && nStart >= 0 && nStart <= nLineStart &&
        m_wndLog.SelectLastMatchBefore(static_cast<long>(m_wndLog.GetTextLength() - m_nLengthBeforeFound)))
        return;
    TellHistory(eOutcome);
}

void CPelmoraView::TellHistory(CTailReader::EHistory eOutcome)
{
    using EHistory = CTailReader::EHistory;
    switch (eOutcome) {
    case EHistory::FirstLine:
        m_hostProxy.ShowStatusMessage(CStringTable::Load(IDS_HISTORY_FIRST_LINE));
        break;
    case EHistory::BoundStop:
        m_hostProxy.ShowStatusMessage(
            QString::fromStdString(CStringTable::Load(IDS_HISTORY_BOUND)).arg(m_nTextBoundMb).toStdString());
        break;
    case EHistory::Cancelled:
        m_hostProxy.ShowStatusMessage(CStringTable::Load(IDS_HISTORY_STOPPED));
        break;
    case EHistory::Failed:
        m_hostProxy.ShowStatusMessage(CStringTable::Load(IDS_HISTORY_FAILED));
        break;
    default:
        break;
    }
}

void CPelmoraView::StopHistory()
{
    m_bHistoryStop = true;
    if (m_historyThread.joinable())
        m_historyThread.join();
}

bool CPelmoraView::event(QEvent* pEvent)
{
    if (pEvent->type() == static_cast<QEvent::Type>(WM_RELOAD_TAIL)) {
        LoadTail();
        static_cast<CMessageEvent*>(pEvent)->m_lResult = 1;
        return true;
    }
    if (pEvent->type() == static_cast<QEvent::Type>(WM_DISPLAYLOOK)) {
        auto* pMessage = static_cast<CMessageEvent*>(pEvent);
        if (m_bDisplayCreated) {
            CDisplayLook::Apply(m_wndLog, Profile());
            // The rules the dialog shows, before they are stored.
            if (pMessage->m_lParam != 0)
                m_wndLog.SetHighlightRules(
                    *reinterpret_cast<const std::vector<SHighlightRule>*>(pMessage->m_lParam));
        }
        pMessage->m_lResult = 1;
        return true;
    }
    if (pEvent->type() == static_cast<QEvent::Type>(WM_FILTERTEXT)) {
        // The filter is off: what is shown stays, the highlight follows.
        if (m_bDisplayCreated)
            m_wndLog.SetHighlightWords(m_hostProxy.GetFilterText().c_str());
        static_cast<CMessageEvent*>(pEvent)->m_lResult = 1;
        return true;
    }
    if (pEvent->type() == static_cast<QEvent::Type>(WM_GETTABMARK)) {
        static_cast<CMessageEvent*>(pEvent)->m_lResult = (m_bUnseenText ? kTabMarked : kTabUnmarked) |
                                                         (m_bDisplayCreated && !m_bRunning ? kTabStopped : 0);
        return true;
    }
    if (pEvent->type() == static_cast<QEvent::Type>(WM_GETTABTIP)) {
        // The tab names the file; how its bytes are read is worth a look
        // when Korean text shows wrong.
        auto* pMessage = static_cast<CMessageEvent*>(pEvent);
        const QString strFamily = GetFamilyNote(true);
        pMessage->m_strResult =
            strFamily.isEmpty() ? GetTabNote() : strFamily + QStringLiteral(" — ") + GetTabNote();
        pMessage->m_lResult = 1;
        return true;
    }
    return CView::event(pEvent);
}

void CPelmoraView::resizeEvent(QResizeEvent* pEvent)
{
    CView::resizeEvent(pEvent);
    if (m_bDisplayCreated)
        m_wndLog.setGeometry(0, 0, pEvent->size().width(), pEvent->size().height());
    else if (m_pFailureLabel != nullptr)
        m_pFailureLabel->setGeometry(rect());
    PlaceFilterNote();
}

void CPelmoraView::timerEvent(QTimerEvent* pEvent)
{
    if (const int id = m_timers.IdOf(pEvent))
        OnTimer(id);
    else
        CView::timerEvent(pEvent);
}

void CPelmoraView::focusInEvent(QFocusEvent* pEvent)
{
    CView::focusInEvent(pEvent);
    if (IsActiveView())
        SetUnseenText(false);
    ReportFileSize();
}

bool CPelmoraView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The display holds the focus for the view: its focus counts as ours.
    if (pWatched == &m_wndLog && pEvent->type() == QEvent::FocusIn)
        ReportFileSize();
    return CView::eventFilter(pWatched, pEvent);
}
