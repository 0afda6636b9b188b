// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/engine_fixtures.h"

#include "support/locale.h"
#include "support/text_file.h"

#include <QDir>

namespace kalvimbra::test {

// Prepares two things for the engine's tests: the user's locale and a variable catalogue.
// LocaleImposee stores nothing, so the locale in force lives outside the object, and when nested
// objects end, the inner one brings back the system's locale and not the outer one's. Lines such
// as those of LignesCatalogueDeTest either go straight to CompileCatalogue or are written to disk
// for code that opens a catalogue by path.
LocaleImposee::LocaleImposee(const QLocale& locale) {
    DefinitLocaleUtilisateur(locale);
}

LocaleImposee::~LocaleImposee() {
    RetablitLocaleSysteme();
}

QLocale LocaleFrancaise() {
    return QLocale(QLocale::French, QLocale::France);
}

QLocale LocaleAmericaine() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QStringList LignesCatalogueDeTest() {
    return {
        QStringLiteral("NomFichier\tAncien nom\t<Nom>"),
        QStringLiteral("RepFichier\tDossier\t<Dossier>"),
        QStringLiteral("NumFichier\tNuméro\t<Num>"),
        QStringLiteral("DateCréation\tCréation\t<DateCrea>\tyyyy-mm-dd"),
        QStringLiteral("HeureCréation\tCréation\t<HeureCrea>\thh\"h\"nn"),
        QStringLiteral("DateModif\tModification\t<DateModif>\tdd-mm-yyyy"),
        QStringLiteral("HeureModif\tModification\t<HeureModif>\thh-nn-ss"),
        QStringLiteral("DateCliché\tCliché\t<DateCli>\tyyyy/mm/dd"),
        QStringLiteral("HeureCliché\tCliché\t<HeureCli>\thh:nn"),
    };
}

QString EcritCatalogue(const QString& dossier, const QStringList& lignes) {
    const QString chemin = QDir(dossier).filePath(QStringLiteral("Parametres.dat"));
    QString erreur;
    // qFatal ends the whole test process, so a path is returned only when the write has succeeded.
    if (!EcritFichierTexte(CheminNatif::depuisTexte(chemin), lignes, &erreur))
        qFatal("%s", qPrintable(erreur));
    return chemin;
}

std::shared_ptr<const Catalogue> CatalogueEnMemoire(const QStringList& lignes,
                                                    const QString& chemin) {
    QString erreur;
    return CompileCatalogue(lignes, chemin, erreur);
}

} // namespace kalvimbra::test
