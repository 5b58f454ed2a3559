/*
 * Gives the child window the document icon and masks the show request before the base class
 * activates it.
 */
#include "app/CChildFrame.h"

#include "res/CResourceIcons.h"

CChildFrame::CChildFrame(QWidget* pParent) : CMDIChildWnd(pParent)
{
    setWindowIcon(CResourceIcons::DocumentIcon());
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::ActivateFrame(int nCmdShow)
{
    CMDIChildWnd::ActivateFrame(nCmdShow & 3);
}
