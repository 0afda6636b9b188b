// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/locale.h"

#include <QByteArray>
#include <optional>

namespace kalvimbra {

namespace {

std::optional<QLocale>& localeImposee() {
    static std::optional<QLocale> locale;
    return locale;
}

// The locale that decides dates and numbers: on POSIX the first of LC_ALL, LC_TIME and LANG that
// is set (QLocale::system() takes its language from LC_MESSAGES instead, which is not what names
// the months). An unset, "C" or "POSIX" locale gives French, the language of the interface.
QLocale localeDesDates() {
#ifdef Q_OS_UNIX
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QByteArray valeur = qgetenv(variable);
        if (valeur.isEmpty())
            continue;
        const QLocale locale(QString::fromLatin1(valeur));
        if (locale.language() == QLocale::C)
            break;
        return locale;
    }
    return QLocale(QLocale::French, QLocale::France);
#else
    const QLocale systeme = QLocale::system();
    if (systeme.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return systeme;
#endif
}

} // namespace

QLocale LocaleUtilisateur() {
    if (localeImposee())
        return *localeImposee();
    static const QLocale locale = localeDesDates();
    return locale;
}

void DefinitLocaleUtilisateur(const QLocale& locale) {
    localeImposee() = locale;
}

void RetablitLocaleSysteme() {
    localeImposee().reset();
}

} // namespace kalvimbra
