#include "app/CPelmoraApp.h"
#include "tail/CPelmoraView.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("kr.trovanik.Skarvo"));
    CPelmoraApp theApp(
        [](ITailHost* pHost, CProfileStore* pProfile) { return new CPelmoraView(pHost, pProfile); });
    if (!theApp.InitInstance())
        return theApp.HandedOver() ? 0 : 1;
    const int nResult = QApplication::exec();
    theApp.ExitInstance();
    return nResult;
}
