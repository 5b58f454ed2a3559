#include "res/CResourceIcons.h"

#include "res/resource.h"

#include <QCoreApplication>
#include <QString>

#include <map>
#include <string>

// The icons live in a static library; registering them explicitly keeps the
// linker from dropping them. Outside any namespace, as the registration
// function is a global one.
static void EnsureResources()
{
    static const bool s_bDone = [] {
        Q_INIT_RESOURCE(skarvo);
        return true;
    }();
    (void)s_bDone;
}

namespace {

// One icon object per name, handed out as copies of it: every window that
// shows an icon shares it (its cache key is the same), and the tab strip
// keeps one image for all the children instead of one for each. The icons
// go with the application object, before the rendering they need is gone.
std::map<std::string, QIcon>* s_pLoaded = nullptr;

void DropLoaded()
{
    delete s_pLoaded;
    s_pLoaded = nullptr;
}

QIcon Load(const char* pszName)
{
    EnsureResources();
    if (s_pLoaded == nullptr) {
        s_pLoaded = new std::map<std::string, QIcon>;
        qAddPostRoutine(DropLoaded);
    }
    auto it = s_pLoaded->find(pszName);
    if (it == s_pLoaded->end())
        it = s_pLoaded
                 ->emplace(pszName, QIcon(QStringLiteral(":/icons/") + QLatin1String(pszName) +
                                          QStringLiteral(".svg")))
                 .first;
    return it->second;
}

} // namespace

QIcon CResourceIcons::AppIcon()
{
    return Load("skarvo");
}

QIcon CResourceIcons::DocumentIcon()
{
    return Load("document");
}

QIcon CResourceIcons::CommandIcon(int nID)
{
    switch (nID) {
    case ID_FILE_OPEN:
        return Load("open");
    case ID_BOOKMARK_SET:
        return Load("bookmark_set");
    case ID_BOOKMARK_PREV:
        return Load("bookmark_prev");
    case ID_BOOKMARK_NEXT:
        return Load("bookmark_next");
    case ID_BOOKMARK_DELETE:
        return Load("bookmark_delete");
    case ID_BOOKMARK_DELETE_ALL:
        return Load("bookmark_delete_all");
    case ID_TAIL_START:
        return Load("start");
    case ID_TAIL_STOP:
        return Load("stop");
    case ID_VIEW_CLEAR:
        return Load("clear");
    default:
        return QIcon();
    }
}
