// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small fixtures shared by the engine's tests: a locale set for one test, and a variable
// catalogue compiled in memory or written into a temporary folder.

#include "engine/catalogue.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

namespace kalvimbra::test {

// Sets the user's locale for the lifetime of the object, then gives the system's back.
class LocaleImposee {
public:
    explicit LocaleImposee(const QLocale& locale);
    ~LocaleImposee();
    LocaleImposee(const LocaleImposee&) = delete;
    LocaleImposee& operator=(const LocaleImposee&) = delete;
};

QLocale LocaleFrancaise();  // fr_FR
QLocale LocaleAmericaine(); // en_US

// A catalogue with one line of each kind, TAB-separated, in this order:
//   NomFichier <Nom> | RepFichier <Dossier> | NumFichier <Num>
//   DateCréation <DateCrea> yyyy-mm-dd | HeureCréation <HeureCrea> hh"h"nn
//   DateModif <DateModif> dd-mm-yyyy | HeureModif <HeureModif> hh-nn-ss
//   DateCliché <DateCli> yyyy/mm/dd | HeureCliché <HeureCli> hh:nn
QStringList LignesCatalogueDeTest();

// The catalogue of the lines, compiled in memory; its messages name `chemin`.
std::shared_ptr<const Catalogue>
CatalogueEnMemoire(const QStringList& lignes,
                   const QString& chemin = QStringLiteral("Parametres.dat"));

// Writes the lines as Parametres.dat (Windows-1252, CR LF) into `dossier`; returns its path.
QString EcritCatalogue(const QString& dossier, const QStringList& lignes);

} // namespace kalvimbra::test
