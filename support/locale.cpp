#include "support/locale.h"

#include <optional>

namespace kalvimbra {

namespace {
std::optional<QLocale>& localeImposee() {
    static std::optional<QLocale> locale;
    return locale;
}
} // namespace

QLocale LocaleUtilisateur() {
    if (localeImposee())
        return *localeImposee();
    QLocale systeme = QLocale::system();
    if (systeme.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return systeme;
}

void DefinitLocaleUtilisateur(const QLocale& locale) { localeImposee() = locale; }

void RetablitLocaleSysteme() { localeImposee().reset(); }

} // namespace kalvimbra
