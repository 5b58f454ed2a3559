#pragma once

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CView.h"

#include <functional>
#include <string>
#include <vector>

// A command target of any kind that records the commands it handles.
template <class Base> class Recording : public Base {
  public:
    std::vector<std::string>* log = nullptr;
    void Handle(int nID, std::string name)
    {
        this->MapCommand(nID, [this, name] {
            if (log)
                log->push_back(name);
        });
    }
};

using RecordingTarget = Recording<CCmdTarget>;
using RecordingChild = Recording<CMDIChildWnd>;

// A view that records its commands and initial updates.
class RecordingView : public Recording<CView> {
  public:
    void HandleUpdate(int nID, std::function<void(CCmdUI&)> fn) { MapUpdate(nID, std::move(fn)); }
    int initialUpdates = 0;
    void OnInitialUpdate() override { ++initialUpdates; }
};
