#pragma once

#include "display/CLogEditCtrl.h"
#include "framework/CTimerTable.h"
#include "framework/CView.h"
#include "framework/IPreTranslateMessage.h"
#include "tail/CBackgroundLineCount.h"
#include "tail/CDisplayAppendTap.h"
#include "tail/CFileSearch.h"
#include "tail/CFileWatch.h"
#include "tail/CSaveShownCommand.h"
#include "tail/CSystemFileAccess.h"
#include "tail/CTailReader.h"
#include "tail/ITailHost.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

class CDlgSetup;
class CProfileStore;
class QLabel;
class QSocketNotifier;

// The tail view: one per window on a followed file. It owns the log display,
// reads its settings from the profile when it is created, polls the file on
// its own timer and carries the per-file commands (bookmarks, clear, start,
// stop, settings).
class CPelmoraView : public CView, public IPreTranslateMessage {
    Q_OBJECT
  public:
    // pHost answers the filter requests and shows the size (the main frame);
    // pProfile holds the settings. Either may be null: then the filter is
    // off and the size unseen, or the defaults are used.
    explicit CPelmoraView(ITailHost* pHost = nullptr, CProfileStore* pProfile = nullptr,
                          QWidget* pParent = nullptr);
    ~CPelmoraView() override;

    void OnInitialUpdate() override;

    // The full load and the incremental read (a poll, or the next slice of
    // one that had more to read than one slice takes).
    void LoadTail();
    void PollTail();
    // True while the next slice of a catch-up waits for the event loop.
    bool IsCatchingUp() const { return m_bSlicePending; }
    void ReportFileSize();

    // The settings command: runs the dialog and applies what it returns.
    void OnSetup();

    // Another host or profile than the one the view was made with.
    void SetHost(ITailHost* pHost) { m_pHost = pHost; }
    void SetProfile(CProfileStore* pProfile) { m_pProfile = pProfile; }
    // Replaces the modal run of the settings dialog (tests answer it).
    using SetupDialogRunner = std::function<int(CDlgSetup&)>;
    void SetSetupDialogRunner(SetupDialogRunner fn) { m_fnRunSetup = std::move(fn); }

    // "표시 내용 저장...": tests answer its dialog and take its messages.
    CSaveShownCommand& GetSaveShownCommand() { return m_saveShown; }
    // The files the open windows follow: nothing is ever saved over them.
    std::vector<std::string> FollowedPaths() const;

    CLogEditCtrl& GetLogCtrl() { return m_wndLog; }
    const CTailReader& GetReader() const { return m_reader; }
    CTailReader& GetReader() { return m_reader; }
    // The clock that times a family's looks (tests move it).
    void SetClock(CTailReader::Clock clock) { m_reader.SetClock(std::move(clock)); }
    bool IsRunning() const { return m_bRunning; }
    bool HasDisplay() const { return m_bDisplayCreated; }
    // The poll interval in ms while the view follows its file, or -1 while
    // it is stopped. Where notifications tell of changes the timer runs
    // kWatchedPeriodFactor times as long (GetTimerPeriod).
    int GetPollPeriod() const { return m_bRunning && m_bDisplayCreated ? m_nPeriodMs : -1; }
    // Period of the poll timer in ms, or -1 while it does not run.
    int GetTimerPeriod() const { return m_timers.Interval(ID_TIMER_POLL); }
    // True while the system tells the view of changes to its file (and its
    // folder), so a write shows at once; false where the view polls on its
    // timer alone.
    bool IsWatchingChanges() const { return m_bWatching; }
    // Another source of notifications (tests simulate one that is refused
    // or loses what it should tell); taken before the initial update or at
    // the next start.
    void SetFileWatch(std::unique_ptr<IFileWatch> pWatch) { m_pWatch = std::move(pWatch); }
    // The timer's period where notifications serve, in poll intervals: it
    // only catches what no notification tells (a write through a memory
    // map, a notification lost), so an idle program hardly wakes: each of
    // its wake-ups costs more than the few status queries it makes (about
    // 1.4 ms for twenty views on a virtual machine, cold caches and all).
    static constexpr int kWatchedPeriodFactor = 20;
    // Notifications ask for a poll at most this often.
    static constexpr int kMinNotifiedGapMs = 50;
    float GetInterval() const { return m_fInterval; }
    const QString& GetFontName() const { return m_strFontName; }
    // The encoding chosen for this view ("SETUP"/"ENCODING"), and the one its
    // file is read in now: the same, except that Auto has resolved to Cp949
    // or Utf8 at the last full load.
    ESourceEncoding GetEncoding() const { return m_reader.GetEncoding().GetChoice(); }
    ESourceEncoding GetEffectiveEncoding() const { return m_reader.GetEncoding().GetEffective(); }
    // "UTF-8", "CP949", "자동 (UTF-8)": what the tab's tooltip tells.
    QString GetEncodingText() const;
    // A window on a family of files (a pattern): which file it follows now,
    // for the caption (by name) and the tab's tooltip (by full path). Empty
    // for a window on one file.
    QString GetFamilyNote(bool bFullPath) const;
    // The document's answer to WM_GETINPUTSTATE: kInputRunning or
    // kInputEnded for standard input, 0 for a file.
    int GetInputState() const;
    // The tab tooltip's note: the encoding, how the window follows its file
    // (GetWatchNote), for standard input whether it still comes
    // (" — 입력 받는 중") or has ended (" — 입력 끝남"), and while the user
    // reads away from the end, that the view does not follow it
    // (kFollowPausedNote), and last what last happened to the file
    // (GetFileNote).
    QString GetTabNote() const;
    // "변경 알림으로 바로 따라감" (told of changes by the system) or
    // "1.5초마다 확인" (looked at every interval); empty while stopped.
    QString GetWatchNote() const;
    int GetFontSize() const { return m_nFontSize; }
    // This window's encoding, from its context menu (or the settings): the
    // file is loaded again in it. The stored default is not changed.
    void SetWindowEncoding(ESourceEncoding eEncoding);
    // What the window says over its display while the filter hides every
    // line ("필터: 표시할 줄 없음 — 숨긴 줄 2,000"); empty otherwise.
    QString GetFilterNote() const;
    static QString FilterNoteText(int64_t nHiddenLines);
    // The last thing that happened to the file, with its time
    // ("12:03:04 파일이 잘려 처음부터 다시 읽음"); empty until something did.
    const QString& GetFileNote() const { return m_strFileNote; }
    // Said in the message pane and the tab's tooltip while the user reads
    // away from the end.
    static constexpr const char* kFollowPausedNote = "따라가기 멈춤 — 끝으로 가면 다시 따라감";

    bool PreTranslateMessage(QKeyEvent* pEvent) override;

    // Earlier text above the shown one: one step back, or (bToStart) back to
    // the file's first line and the caret there. The file is read on a
    // thread of its own; one read at a time.
    void LoadHistory(bool bToStart);
    // A find that found nothing in the text held goes on into the file
    // before it: on a thread of its own, from where the held text begins
    // towards the file's start. A hit loads the text from its line on (as
    // far as the text bound lets it) and is selected. False when there is
    // nothing before the held text to search.
    bool FindInFile(const std::string& strText, bool bMatchCase);
    // True while such a search is under way.
    bool IsFindingInFile() const { return m_bFileFindRunning; }
    // True while a read of earlier text is under way.
    bool IsReadingHistory() const { return m_bHistoryRunning; }
    // Told when a read of earlier text has been dealt with (tests wait for
    // it).
    void SetHistoryListener(std::function<void(CTailReader::EHistory)> fn)
    {
        m_fnHistoryDone = std::move(fn);
    }

    // True when this view's window is the main window's active one (or the
    // view has no main window); only its reads reach the size pane.
    bool IsActiveView() const;
    // New text was appended while another window was the active one; the
    // window's tab shows a mark until this one is activated.
    bool HasUnseenText() const { return m_bUnseenText; }

  protected:
    // Makes the display; false when it cannot be made.
    virtual bool CreateLogDisplay();

    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

  private:
    // Answers the reader's host requests from whatever host is current, so a
    // view without a main window still works (filter off, size unseen).
    class CHostProxy : public ITailHost {
      public:
        explicit CHostProxy(CPelmoraView& view) : m_view(view) {}
        int IsFilterEnabled() const override;
        std::string GetFilterText() const override;
        int GetFilterContextCount() const override;
        void SetFileSizeText(std::string text) override;
        void ShowStatusMessage(std::string text) override;
        void ShowStopped(bool bStopped) override;

      private:
        CPelmoraView& m_view;
    };

    ITailHost* Host() const { return m_pHost; }
    CProfileStore* Profile() const { return m_pProfile; }
    void OnTimer(int nIDEvent);
    // Posts the next slice of a poll that stopped short of its end.
    void ScheduleSlice();
    // A poll as the timer makes it: a missing file is loaded whole.
    void PollNow();
    // Starts following with the period in ms: notifications where they
    // serve, and the timer; StopFollowing ends both.
    void StartFollowing(int nPeriodMs);
    void StopFollowing();
    // The poll timer's period after its first tick: the interval, or
    // kWatchedPeriodFactor times it where notifications serve.
    int FollowTimerPeriod() const;
    // The notifications waiting on the watch's descriptor.
    void OnFileNotified();
    // A poll as soon as the last one is kMinNotifiedGapMs behind.
    void RequestPoll();
    void OnTailStart();
    void OnTailStop();
    void OnEditCopy();
    void OnSaveShown();
    // The name the save dialog offers first.
    QString SuggestedSavePath() const;
    void OnShownAppend();
    void OnFollowedChanged();
    void OnFileEvent(CTailReader::EFileEvent eEvent);
    void UpdateFilterNote();
    void PlaceFilterNote();
    void SetUnseenText(bool bUnseen);
    // Tells the tab strip when what the tab shows of this view (the mark,
    // the encoding and the state of standard input in the tooltip) changed
    // since it was last told.
    void NoteTabChanges();
    void ShowCreateFailure();
    // Starts counting the lines before the loaded part when the reader's
    // numbers wait for counts other than those asked for (a full load, a
    // skipped backlog), and stops what counts for an older load.
    void SyncLineCounts();
    // A count made on the counting thread, back on this one.
    void OnLineCounted(const CBackgroundLineCount::Count& count, bool bDone, int64_t nLineEnds);
    // Reads what the request asks on the history thread; the result is put
    // above the shown text on this thread (OnHistoryRead).
    void RunHistory(std::shared_ptr<CHistoryRead::SRequest> request, bool bToStart);
    // A read of earlier text came back from its thread.
    void OnHistoryRead(const CHistoryRead::SResult& result);
    // A find in the file came back from its thread.
    void OnFoundInFile(const CFileSearch::SOutcome& outcome, const CHistoryRead::SRequest& request);
    // The progress function of a scan on another thread (called there):
    // every kProgressMs it shows fnText's words for how far the scan got in
    // the message pane, as long as bRunning (this view's flag for the scan)
    // says it is under way when they get here.
    std::function<void(int64_t, int64_t)>
    ProgressReporter(const bool& bRunning, std::function<QString(int64_t nDone, int64_t nTotal)> fnText);
    static constexpr int kProgressMs = 200;
    // Takes back the progress of a read or a search once it is over.
    void ClearProgress();
    // After the text from a find's hit on was put above: the hit selected.
    void SelectFoundInFile(CTailReader::EHistory eOutcome);
    // Says an outcome of a read of earlier text where the user looks.
    void TellHistory(CTailReader::EHistory eOutcome);
    // Stops a read of earlier text and waits for its thread.
    void StopHistory();

    CLogEditCtrl m_wndLog;
    float m_fInterval = 0.0f;
    QString m_strFontName;
    int m_nFontSize = 0;
    int m_nTextBoundMb = 0;
    bool m_bRunning = false;
    bool m_bDisplayCreated = false;

    CHostProxy m_hostProxy{*this};
    CSystemFileAccess m_fileAccess;
    // The reader appends through the tap, which notes text arriving unseen.
    CDisplayAppendTap m_displayTap{m_wndLog, [this] { OnShownAppend(); }};
    CTailReader m_reader{m_hostProxy, m_displayTap, m_fileAccess};
    bool m_bUnseenText = false;
    bool m_bSlicePending = false;
    // A notification came while a catch-up was under way: once it is done,
    // a poll sees what the notification told of.
    bool m_bPollAsked = false;
    int m_nPeriodMs = 0;
    std::unique_ptr<IFileWatch> m_pWatch = std::make_unique<CFileWatch>();
    QSocketNotifier* m_pWatchNotifier = nullptr;
    bool m_bWatching = false;
    QTimer m_notifiedPoll;
    QElapsedTimer m_sinceLastPoll;
    // What the tab strip was last told about.
    struct STabState {
        bool bMarked = false;
        ESourceEncoding eChoice = ESourceEncoding::Cp949;
        ESourceEncoding eEffective = ESourceEncoding::Cp949;
        int nInputState = 0;
        bool bFollowPaused = false;
        int nFileNotes = 0;
        bool operator==(const STabState&) const = default;
    };
    STabState m_tabState;
    CTimerTable m_timers{this};

    ITailHost* m_pHost = nullptr;
    CProfileStore* m_pProfile = nullptr;
    SetupDialogRunner m_fnRunSetup;
    CSaveShownCommand m_saveShown;
    QLabel* m_pFailureLabel = nullptr;
    QLabel* m_pFilterNote = nullptr;
    QString m_strFileNote;
    int m_nFileNotes = 0;
    // The lines before the loaded part, counted off this thread.
    CBackgroundLineCount m_lineCount;
    std::vector<CBackgroundLineCount::Count> m_countsAsked;

    // The read of earlier text under way, on its own thread with its own
    // file access.
    std::thread m_historyThread;
    std::atomic<bool> m_bHistoryStop{false};
    bool m_bHistoryRunning = false;
    bool m_bHistoryToStart = false;
    std::function<void(CTailReader::EHistory)> m_fnHistoryDone;

    // The find in the file under way, and the hit whose text is being read.
    CFileSearch m_fileSearch;
    bool m_bFileFindRunning = false;
    // A read or a search said how far it got in the message pane.
    bool m_bProgressShown = false;
    uint64_t m_nFileFindSerial = 0;
    int64_t m_nFoundLineStart = -1;
    long long m_nLengthBeforeFound = 0;
};
