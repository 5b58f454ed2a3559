/*
 * Answers every lookup from one switch over constant texts: Load turns a resource number into its
 * whole string, while Prompt and ToolTip call Load and cut the result at its first line break. No
 * state is kept, so the calls may come in any order. Placeholders such as %1 come back unfilled,
 * and a number without an entry gives an empty string from all three.
 */
#include "res/CStringTable.h"

#include "res/resource.h"

std::string CStringTable::Load(int nID)
{
    // Labels must differ in value, not just in name: ID_INDICATOR_FILEINFO is 130 like
    // IDS_FILEINFO, so it already finds that text, and a case of its own would not compile.
    switch (nID) {
    case IDR_MAINFRAME:
        return "Skarvo";
    case IDR_PELMORATYPE:
        // Seven fields parted by line breaks, the first, fourth and fifth of them empty; dropping
        // an empty one would shift those behind it.
        return "\nPelmora\nPelmora\n\n\nPelmora.Document\nPelmora.Document";
    case IDS_FILEINFO:
        return "파일정보";
    case ID_PANE_FILTER_EDIT:
        return "EDIT";
    case ID_PANE_FILTER_CHECK:
        return "BUTTON";
    case ID_PANE_COUNT_SPIN:
        return "COMBOBOX";
    case ID_PANE_COUNT_EDIT:
        return "SPIN EDIT";
    case IDS_SAVE_SHOWN_TITLE:
        return "표시 내용 저장";
    case IDS_SAVE_SHOWN_REFUSED:
        // The line breaks here part paragraphs, not prompt and tooltip, so this text needs Load:
        // Prompt would return just "%1".
        return "%1\n\n이 경로는 따라가고 있는 파일 %2 입니다. 따라가는 파일에는 저장하지 않습니다. 다른 파일 "
               "이름을 고르십시오.";
    case IDS_SAVE_SHOWN_FAILED:
        return "%1\n\n표시 내용을 저장하지 못했습니다: %2";
    case IDS_SAVE_SHOWN_MENU:
        return "표시 내용 저장(&S)...";
    case IDS_SAVE_SHOWN_DONE:
        return "표시 내용을 저장했습니다: %1";
    case IDS_SAVE_SHOWN_OVERWRITE:
        return "%1\n\n이 파일이 이미 있습니다. 바꾸시겠습니까?";
    case IDS_HISTORY_FIRST_LINE:
        return "파일의 첫 줄입니다 — 더 앞의 내용은 없습니다.";
    case IDS_HISTORY_BOUND:
        return "표시 한도 %1 MB에 닿아 더 앞의 내용은 읽지 않습니다 — 한도는 설정 파일의 SETUP/TEXTBOUND에서 "
               "바꿉니다.";
    case IDS_HISTORY_READING:
        return "앞의 내용 읽는 중… %1% (%2 / %3 MB) — Esc를 누르면 멈춥니다.";
    case IDS_HISTORY_STOPPED:
        return "앞의 내용 읽기를 멈췄습니다.";
    case IDS_HISTORY_FAILED:
        return "앞의 내용을 읽을 수 없습니다.";
    case IDS_FIND_FILE_READING:
        return "파일의 앞부분에서 찾는 중… %1% — Esc를 누르면 멈춥니다.";
    case IDS_FIND_FILE_STOPPED:
        return "파일에서 찾기를 멈췄습니다.";
    case IDS_FIND_FILE_BOUND:
        return "찾은 곳은 파일의 %1번째 줄입니다 — 표시 한도 %2 MB 밖이라 불러오지 않습니다. 한도는 설정 "
               "파일의 "
               "SETUP/TEXTBOUND에서 바꿉니다.";
    case IDS_FIND_FILE_FAILED:
        return "파일의 앞부분을 읽을 수 없어 찾지 못했습니다.";
    case IDS_OPEN_PATTERN_TITLE:
        return "패턴으로 열기";
    case IDS_FAMILY_FOLLOWED:
        return "지금 따라가는 파일: %1";
    case IDS_FAMILY_NO_MATCH:
        return "맞는 파일 없음";
    case IDS_SAVE_SHOWN_REFUSED_FAMILY:
        return "%1\n\n이 이름은 따라가고 있는 패턴 %2 에 맞습니다. 여기에 저장하면 그 창이 이 파일을 "
               "따라가게 "
               "됩니다. 따라가는 파일에는 저장하지 않습니다. 다른 파일 이름을 고르십시오.";

    // Commands of the tail view: no prompt, only the tooltip.
    case ID_BOOKMARK_SET:
        return "\n북마크 설정";
    case ID_BOOKMARK_PREV:
        return "\n이전 북마크로 이동";
    case ID_BOOKMARK_NEXT:
        return "\n다음 북마크로 이동";
    case ID_BOOKMARK_DELETE:
        return "\n북마크 삭제";
    case ID_BOOKMARK_DELETE_ALL:
        return "\n모든 북마크를 지운다.";
    case ID_VIEW_CLEAR:
        return "\n화면을 지운다.(ESC)";
    case ID_TAIL_START:
        return "\n시작";
    case ID_TAIL_STOP:
        return "\n중지";
    case ID_FILE_OPEN_PATTERN:
        // Unlike the commands above, this one and the next have a prompt in front of the break.
        return "폴더에서 이름이 패턴에 맞는 가장 새 파일을 따라갑니다.\n패턴으로 열기";
    case ID_FILE_SAVE_SHOWN:
        return "표시된 내용을 파일로 저장합니다. 선택 영역이 있으면 그 부분만 저장합니다.\n표시 내용 저장";

    case AFX_IDS_APP_TITLE:
        return "Skarvo";
    case AFX_IDS_IDLEMESSAGE:
        // One space rather than nothing, so the result differs from that of an unknown number.
        return " ";

    // The framework's standard prompts.
    case ID_FILE_NEW:
        return "새 문서를 만듭니다.\n새로 만들기";
    case ID_FILE_OPEN:
        return "기존 문서를 엽니다.\n열기";
    case ID_FILE_CLOSE:
        return "활성 문서를 닫습니다.\n닫기";
    case ID_EDIT_COPY:
        return "선택 영역을 복사하여 클립보드에 넣습니다.\n복사";
    case ID_EDIT_CUT:
        return "선택 영역을 잘라내어 클립보드에 넣습니다.\n잘라내기";
    case ID_EDIT_PASTE:
        return "클립보드 내용을 삽입합니다.\n붙여넣기";
    case ID_WINDOW_NEW:
        return "활성 문서에 대한 다른 창을 엽니다.\n새 창";
    case ID_WINDOW_ARRANGE:
        return "창의 아래쪽에 아이콘을 정렬합니다.\n아이콘 정렬";
    case ID_WINDOW_CASCADE:
        return "창이 겹치도록 계단식으로 정렬합니다.\n계단식 창 배열";
    case ID_WINDOW_TILE_HORZ:
        return "창이 겹치지 않도록 바둑판식으로 정렬합니다.\n바둑판식 창 배열";
    case ID_APP_ABOUT:
        return "프로그램 정보, 버전 번호 및 저작권을 표시합니다.\n정보";
    case ID_APP_EXIT:
        return "응용 프로그램을 끝냅니다.\n끝내기";
    case ID_NEXT_PANE:
        return "다음 창으로 전환합니다.\n다음 창";
    case ID_PREV_PANE:
        return "이전 창으로 전환합니다.\n이전 창";
    case ID_WINDOW_NEXT:
        return "다음 창으로 전환합니다 (Ctrl+F6, Ctrl+Tab).\n다음 창";
    case ID_WINDOW_PREV:
        return "이전 창으로 전환합니다 (Ctrl+Shift+F6, Ctrl+Shift+Tab).\n이전 창";
    default:
        break;
    }
    // The numbers 57616 to 57631 share one text; it has no line break, so their tooltip is empty.
    if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST)
        return "이 문서를 엽니다.";
    return std::string();
}

std::string CStringTable::Prompt(int nID)
{
    const std::string text = Load(nID);
    // Without a line break find gives npos and substr takes the whole text; "\n시작" has its break
    // at 0, which leaves an empty prompt.
    return text.substr(0, text.find('\n'));
}

std::string CStringTable::ToolTip(int nID)
{
    const std::string text = Load(nID);
    const std::size_t pos = text.find('\n');
    // The test for npos has to come first: npos + 1 wraps to 0, and a text without a break would
    // come back whole as its own tooltip.
    return pos == std::string::npos ? std::string() : text.substr(pos + 1);
}
