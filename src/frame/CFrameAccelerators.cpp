/*
 * Binds key combinations to command ids by handing a fixed table, row by row, to the frame.
 * Several keys can lead to one command: Ctrl+C and Ctrl+Insert both give ID_EDIT_COPY. Install()
 * keeps no state of its own, so the frame holds whatever comes of the table.
 */
#include "frame/CFrameAccelerators.h"

#include "framework/CMDIFrameWnd.h"

#include <utility>

#include "res/resource.h"

void CFrameAccelerators::Install(CMDIFrameWnd& frame)
{
    // A row names one exact set of modifiers, so a shifted variant needs a row of its own: F6
    // alone gives ID_NEXT_PANE, with Shift ID_PREV_PANE, with Ctrl ID_WINDOW_NEXT.
    const std::pair<QKeyCombination, int> accelerators[] = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_C), ID_EDIT_COPY},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Insert), ID_EDIT_COPY},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), ID_EDIT_CUT},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_X), ID_EDIT_CUT},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_V), ID_EDIT_PASTE},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert), ID_EDIT_PASTE},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_O), ID_FILE_OPEN},
        // Closes the active window, as in every multiple-document window.
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F4), ID_FILE_CLOSE},
        {QKeyCombination(Qt::NoModifier, Qt::Key_F6), ID_NEXT_PANE},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_F6), ID_PREV_PANE},
        // The keys of the window menu's next and previous window.
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F6), ID_WINDOW_NEXT},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6), ID_WINDOW_PREV},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Tab), ID_WINDOW_NEXT},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Tab), ID_WINDOW_PREV},
        // Shift turns Tab into Backtab on most platforms.
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Backtab), ID_WINDOW_PREV},
    };
    for (const auto& [key, nID] : accelerators)
        frame.AddAccelerator(key, nID);
}
