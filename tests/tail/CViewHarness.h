#pragma once

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CMDIFrameWnd.h"
#include "framework/CProfileStore.h"
#include "tail/CPelmoraView.h"
#include "tail/ITailHost.h"

#include <string>

// What the display shows, as UTF-8 (the display's own text).
inline std::string DisplayText(CLogEditCtrl& ctrl)
{
    const long n = ctrl.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    ctrl.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(n + 1), s.data());
    s.resize(static_cast<size_t>(n));
    return s;
}

// A tail view placed as the program places one: maximized in a child frame
// of an MDI frame, on a document for one path, with a given host and
// profile.
class CViewHarness {
  public:
    CMDIFrameWnd frame;
    CMDIChildWnd* child = nullptr;
    CPelmoraView* view = nullptr;

    ~CViewHarness() { Close(); }

    // Everything but the initial update (a new CPelmoraView unless one is
    // given; the harness's child frame owns it).
    CPelmoraView* Attach(CDocument& doc, ITailHost* host, CProfileStore* profile,
                         CPelmoraView* pView = nullptr)
    {
        view = pView != nullptr ? pView : new CPelmoraView;
        view->SetHost(host);
        view->SetProfile(profile);
        view->AttachDocument(&doc);
        child = new CMDIChildWnd;
        child->SetView(view);
        frame.AddChild(child);
        frame.resize(700, 500);
        frame.show();
        child->showMaximized();
        return view;
    }
    CPelmoraView* Open(CDocument& doc, ITailHost* host, CProfileStore* profile, CPelmoraView* pView = nullptr)
    {
        Attach(doc, host, profile, pView)->OnInitialUpdate();
        return view;
    }
    void Close()
    {
        delete child;
        child = nullptr;
        view = nullptr;
    }
    std::string Shown() const { return DisplayText(view->GetLogCtrl()); }
};
