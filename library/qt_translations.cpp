/*
 * Keeps at most one translator, together with the application it was installed on. Repeating the
 * installation on that application does nothing; another application gets a new translator.
 */
#include "library/qt_translations.h"

#include "library/qt_files.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator> installed;
// Becomes null when the application is destroyed, so a later one at the same address is not
// mistaken for it.
QPointer<QCoreApplication> installedOn;

}

void InstallQtTranslations()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || (installed && installedOn == application))
        return;
    RemoveQtTranslations();
    auto translator = std::make_unique<QTranslator>();
    // Without the translation files Qt's dialogs stay in English; the report still works.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QtTranslationsFolder()))
        return;
    QCoreApplication::installTranslator(translator.get());
    // Qt does not take ownership of an installed translator, so it must be kept alive here.
    installed = std::move(translator);
    installedOn = application;
}

void RemoveQtTranslations()
{
    if (installed && installedOn)
        QCoreApplication::removeTranslator(installed.get());
    installed.reset();
}
