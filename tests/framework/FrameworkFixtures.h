#pragma once

#include "framework/CDocument.h"
#include "framework/CMDIChildWnd.h"
#include "framework/CView.h"

#include <functional>
#include <string>
#include <vector>

// A view that records the commands it receives and maps those a test asks for.
class RecordingView : public CView {
public:
    std::vector<std::string>* log = nullptr;
    void Handle(int nID, std::string name)
    {
        MapCommand(nID, [this, name] {
            if (log)
                log->push_back(name);
        });
    }
    void HandleUpdate(int nID, std::function<void(CCmdUI&)> fn) { MapUpdate(nID, std::move(fn)); }
    int initialUpdates = 0;
    void OnInitialUpdate() override { ++initialUpdates; }
};

class RecordingTarget : public CCmdTarget {
public:
    std::vector<std::string>* log = nullptr;
    void Handle(int nID, std::string name)
    {
        MapCommand(nID, [this, name] {
            if (log)
                log->push_back(name);
        });
    }
};

class RecordingChild : public CMDIChildWnd {
public:
    std::vector<std::string>* log = nullptr;
    void Handle(int nID, std::string name)
    {
        MapCommand(nID, [this, name] {
            if (log)
                log->push_back(name);
        });
    }
};
