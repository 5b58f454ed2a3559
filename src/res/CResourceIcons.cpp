#include "res/CResourceIcons.h"

#include "res/resource.h"

#include <QString>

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

QIcon Load(const char* pszName)
{
    EnsureResources();
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(pszName) + QStringLiteral(".svg"));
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
