/*
 * Sets the default locale on every call, but installs Qt's translation only once per process.
 */
#include "platform/forms/Spanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kuz::platform {

bool installSpanish()
{
    const QLocale espanol(QLocale::Spanish, QLocale::Spain);
    // Set before the load, so Spain's formats apply even when the translation is not found.
    QLocale::setDefault(espanol);
    static QTranslator *traduccion = nullptr;
    if (traduccion)
        return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(espanol, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Kept only after success, so a failed load is tried again.
    traduccion = t;
    return true;
}

} // namespace kuz::platform
