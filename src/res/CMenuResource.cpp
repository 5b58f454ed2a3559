/*
 * Holds the menu bars as tables: Load takes a resource ID and returns the popups in order, each
 * item pairing its text with a command ID. Entries with ID 0 carry no command. The tables only
 * name commands; CWinApp, for one, maps handlers for open, exit and the recent files.
 */
#include "res/CMenuResource.h"

#include "res/resource.h"

std::vector<CMenuResource::Popup> CMenuResource::Load(int nID)
{
    // Shared by both menus, so a change here shows in each.
    const Popup help{"도움말(&H)", {{"Skarvo 정보(&A)...", ID_APP_ABOUT}}};
    // Only the first recent-file ID is listed, though CWinApp maps the whole range up to
    // ID_FILE_MRU_LAST.
    if (nID == IDR_MAINFRAME) {
        return {
            {"파일(&F)",
             {{"열기...\tCtrl+O(&O)", ID_FILE_OPEN},
              {"패턴으로 열기(&P)...", ID_FILE_OPEN_PATTERN},
              {"환경설정", ID_SETUP},
              {"강조 규칙...", ID_HIGHLIGHT_RULES},
              {"어두운 화면", ID_DARK_DISPLAY},
              {"", 0},
              {"최근에 사용한 파일", ID_FILE_MRU_FILE1},
              {"", 0},
              {"끝내기(&X)", ID_APP_EXIT}}},
            help,
        };
    }
    // The file popup is written out again with close and save added, so a change to a common item
    // has to be made in both tables.
    if (nID == IDR_PELMORATYPE) {
        return {
            {"파일(&F)",
             {{"열기...\tCtrl+O(&O)", ID_FILE_OPEN},
              {"패턴으로 열기(&P)...", ID_FILE_OPEN_PATTERN},
              {"닫기(&C)", ID_FILE_CLOSE},
              {"환경설정", ID_SETUP},
              {"강조 규칙...", ID_HIGHLIGHT_RULES},
              {"어두운 화면", ID_DARK_DISPLAY},
              {"표시 내용 저장(&S)...", ID_FILE_SAVE_SHOWN},
              {"", 0},
              {"최근에 사용한 파일", ID_FILE_MRU_FILE1},
              {"", 0},
              {"끝내기(&X)", ID_APP_EXIT}}},
            {"북마크",
             {{"북마크 설정", ID_BOOKMARK_SET},
              {"이전 북마크", ID_BOOKMARK_PREV},
              {"다음 북마크", ID_BOOKMARK_NEXT},
              {"북마크 삭제", ID_BOOKMARK_DELETE},
              {"모든 북마크 삭제", ID_BOOKMARK_DELETE_ALL}}},
            {"창(&W)",
             {{"새 창(&N)", ID_WINDOW_NEW},
              {"계단식 배열(&C)", ID_WINDOW_CASCADE},
              {"바둑판식 배열(&T)", ID_WINDOW_TILE_HORZ},
              {"아이콘 정렬(&A)", ID_WINDOW_ARRANGE},
              {"", 0},
              {"다음 창\tCtrl+F6", ID_WINDOW_NEXT},
              {"이전 창\tCtrl+Shift+F6", ID_WINDOW_PREV}}},
            help,
        };
    }
    // An unknown ID gives an empty menu, not an error.
    return {};
}
