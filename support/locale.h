#pragma once

// The user's regional settings: day and month names, date, time and decimal separators.

#include <QLocale>

namespace kalvimbra {

// QLocale::system(), except under the C/POSIX locale, where it is French (France), the language
// of the interface. A test may set another with DefinitLocaleUtilisateur.
QLocale LocaleUtilisateur();
void DefinitLocaleUtilisateur(const QLocale& locale);
void RetablitLocaleSysteme();

} // namespace kalvimbra
