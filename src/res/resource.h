#pragma once

// Numeric identifiers of menus, dialogs, strings, toolbars, commands and
// controls. The numbers are shared with stored settings and other windows of
// the program, so they never change.

// Resource sets
constexpr int IDR_MAINFRAME = 128;   // main menu, accelerators, icon, title, main toolbar
constexpr int IDR_PELMORATYPE = 129; // document type, child menu, child icon
constexpr int IDR_TOPMOSTBAR = 134;  // second toolbar
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_SETUP = 130;
constexpr int IDD_FIND = 131;
constexpr int IDB_TRUETYPE = 130;

// Strings of our own
constexpr int IDS_FILEINFO = 130;           // "파일정보"
constexpr int IDS_SAVE_SHOWN_TITLE = 140;   // "표시 내용 저장": the save dialog's and messages' caption
constexpr int IDS_SAVE_SHOWN_REFUSED = 141; // a followed file was chosen
constexpr int IDS_SAVE_SHOWN_FAILED = 142;  // the system refused the write
constexpr int IDS_SAVE_SHOWN_MENU = 143;    // the item's text in the view's context menu
constexpr int IDS_SAVE_SHOWN_DONE = 144;    // where the text went
constexpr int IDS_SAVE_SHOWN_OVERWRITE = 145; // the chosen file exists: replace it?
constexpr int IDS_OPEN_PATTERN_TITLE = 150;   // "패턴으로 열기": the dialog's caption
constexpr int IDS_FAMILY_FOLLOWED = 151;      // "지금 따라가는 파일: %1": a pattern window's file now
constexpr int IDS_FAMILY_NO_MATCH = 152; // "맞는 파일 없음": a pattern window with nothing to follow
constexpr int IDS_SAVE_SHOWN_REFUSED_FAMILY = 153; // a name a followed pattern matches was chosen
constexpr int IDS_HISTORY_FIRST_LINE = 160;        // scrolled back to the file's first line
constexpr int IDS_HISTORY_BOUND = 161;             // the text bound (%1 MB) keeps earlier text out
constexpr int IDS_HISTORY_READING = 162;           // a long read back: %1 percent, %2 of %3 MB
constexpr int IDS_HISTORY_STOPPED = 163;           // the read back was stopped with Escape
constexpr int IDS_HISTORY_FAILED = 164;            // the earlier text could not be read
constexpr int IDS_FIND_FILE_READING = 165;         // a find in the file: %1 percent of the way to its start
constexpr int IDS_FIND_FILE_STOPPED = 166;         // the find in the file was stopped with Escape
constexpr int IDS_FIND_FILE_BOUND = 167;           // the hit is on line %1, beyond the text bound of %2 MB
constexpr int IDS_FIND_FILE_FAILED = 168;          // the file could not be read for the find

// Commands of the tail view
constexpr int ID_BOOKMARK_SET = 32771;
constexpr int ID_BOOKMARK_PREV = 32772;
constexpr int ID_BOOKMARK_DELETE = 32773;
constexpr int ID_BOOKMARK_NEXT = 32774;
constexpr int ID_VIEW_CLEAR = 32780;
constexpr int ID_SETUP = 32782;
constexpr int ID_BOOKMARK_DELETE_ALL = 32784;
constexpr int ID_TAIL_START = 32786;
constexpr int ID_TAIL_STOP = 32787;
constexpr int ID_FILE_SAVE_SHOWN = 32800; // "표시 내용 저장...": the display's text to a file

// Commands of the application
constexpr int ID_FILE_OPEN_PATTERN = 32810; // "패턴으로 열기...": follow a family's newest file
constexpr int ID_HIGHLIGHT_RULES = 32811;   // "강조 규칙...": the highlight rules of every display
constexpr int ID_DARK_DISPLAY = 32812;      // "어두운 화면": dark colours in every display

// Main frame
constexpr int ID_ALWAYS_ON_TOP = 32792;
constexpr int IDC_FILTER_CHECK = 2000;
constexpr int IDC_FILTER_COUNT_SPIN = 2001;
constexpr int ID_INDICATOR_FILEINFO = 130;
constexpr int ID_PANE_FILTER_EDIT = 131;
constexpr int ID_PANE_FILTER_CHECK = 132;
constexpr int ID_PANE_COUNT_SPIN = 133;
constexpr int ID_PANE_COUNT_EDIT = 134;
constexpr int ID_SEPARATOR = 0;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int AFX_IDW_TOOLBAR = 59392;
constexpr int AFX_IDW_STATUS_BAR = 59393;

// Log display
constexpr int IDC_LOG_DISPLAY = 12345;
constexpr int IDC_FIND_TEXT = 1003;

// Timers
constexpr int ID_TIMER_POLL = 2024;
constexpr int ID_TIMER_TABS = 333;

// Window messages of our own (custom event types)
constexpr int WM_USER = 0x0400;
constexpr int WM_APP = 0x8000;
constexpr int WM_RELOAD_TAIL = WM_USER + 1; // 1025
constexpr int WM_GETTABTEXT = WM_APP + 234; // 33002
// Asks a child window (or its view) for a note to add to its tab's tooltip,
// answered in the message's text; the strip does without when none comes.
constexpr int WM_GETTABTIP = WM_APP + 236; // 33004
// Asks a child window (or its view) whether its tab is to be marked: it got
// new text while another window was the active one. Answered kTabUnmarked or
// kTabMarked, with kTabStopped added for a window that stopped reading its
// file; 0 is no answer.
constexpr int WM_GETTABMARK = WM_APP + 237; // 33005
constexpr int kTabUnmarked = 1;
constexpr int kTabMarked = 2;
constexpr int kTabStopped = 4;
// Posted to a child window when what its tab shows (text, tooltip, mark) may
// have changed in a way no window event tells; the tab strip looks again.
constexpr int WM_TABINFOCHANGED = WM_APP + 238; // 33006
// Asks a document whether it follows standard input (a spool file written
// by "command | skarvo -") rather than a file: answered kInputRunning while
// the input still comes, kInputEnded once it has ended; 0 (no answer) for a
// file.
constexpr int WM_GETINPUTSTATE = WM_APP + 241; // 33009
constexpr int kInputRunning = 1;
constexpr int kInputEnded = 2;
// Sent to every view when the display colours changed: the view takes the
// highlight rules and the light or dark choice from the profile, or, while
// the rules dialog previews, the rules lParam points to (a
// std::vector<SHighlightRule>).
constexpr int WM_DISPLAYLOOK = WM_APP + 243; // 33011
// Sent to every view when the filter text changed while the filter is off:
// only the highlight follows the new text.
constexpr int WM_FILTERTEXT = WM_APP + 244; // 33012

// The framework's standard commands
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_FILE_MRU_LAST = 57631;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_WINDOW_NEW = 57648;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
// Next and previous MDI child: the numbers of the system commands behind
// Ctrl+F6 and Ctrl+Shift+F6 in a multiple-document window.
constexpr int ID_WINDOW_NEXT = 61504;
constexpr int ID_WINDOW_PREV = 61520;
// The window menu's list of open windows: the first one's item, then on.
constexpr int AFX_IDM_FIRST_MDICHILD = 0xFF00;

constexpr int AFX_IDS_APP_TITLE = 57344;
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
