/*
 * Tries the search folders in order and stops at the first Korean catalogue that loads, so at most
 * one is installed per call.
 */
#include "framework/CQtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QStringList CQtTranslations::SearchFolders()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/../share/skarvo/translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString CQtTranslations::Install(QCoreApplication& app)
{
    for (const QString& folder : SearchFolders()) {
        // Owned by the application: it stays installed as long as it lives.
        auto* pTranslator = new QTranslator(&app);
        if (pTranslator->load(QString::fromLatin1(kCatalogue), folder)) {
            QCoreApplication::installTranslator(pTranslator);
            return folder;
        }
        // Otherwise its parent would keep the failed translator until the application ends.
        delete pTranslator;
    }
    return {};
}
