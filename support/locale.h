// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's regional settings: day and month names, date, time and decimal separators.

#include <QLocale>

namespace kalvimbra {

// On POSIX the locale named by the first of LC_ALL, LC_TIME and LANG that is set; on Windows
// QLocale::system(). Unset, "C" or "POSIX", it is French (France), the language of the interface.
// A test may set another with DefinitLocaleUtilisateur.
QLocale LocaleUtilisateur();
void DefinitLocaleUtilisateur(const QLocale& locale);
void RetablitLocaleSysteme();

} // namespace kalvimbra
