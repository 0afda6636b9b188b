// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: a template, the options, the facts of a file and extra catalogue lines, all
// taken from the input, expanded by NomFichierGenere as the window and the rename command do.
//
// Input: one byte of flags, one byte choosing the dates, then up to seven parts separated by
// 0x00: the template (UTF-8), the replacement for spaces, the text to replace, its replacement,
// the old name, the folder, and the rest as the raw bytes of extra catalogue lines (appended to
// a catalogue of one line of each kind). In the template, the bytes 0x01 to 0x09 stand for the
// tokens of those nine lines, so that short inputs already hold tokens.
//
// The catalogue is compiled in memory from the input's lines, as a run compiles the file's once.

#include "engine/renaming.h"
#include "support/locale.h"
#include "support/text_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kJetons[] = {"<NOM>", "<DOS>", "<N>",  "<DC>", "<HC>",
                               "<DM>",  "<HM>",  "<DX>", "<HX>"};

const QByteArray kCatalogueDeBase = "NomFichier\tNom\t<NOM>\t\r\n"
                                    "RepFichier\tDossier\t<DOS>\t\r\n"
                                    "NumFichier\tNum\xE9ro\t<N>\t\r\n"
                                    "DateCr\xE9"
                                    "ation\tCr\xE9"
                                    "ation\t<DC>\tdddd d mmmm yyyy\r\n"
                                    "HeureCr\xE9"
                                    "ation\tHeure\t<HC>\thh\"h\"nn AM/PM\r\n"
                                    "DateModif\tModif\t<DM>\tddddd ww q y\r\n"
                                    "HeureModif\tHeure\t<HM>\tttttt hh:nn:ss\r\n"
                                    "DateClich\xE9\tClich\xE9\t<DX>\tyyyymmdd\r\n"
                                    "HeureClich\xE9\tHeure\t<HX>\thhnnss\r\n";

// Dates that the facts may hold: ordinary, the zero date, the extremes, a daylight-saving gap,
// and one that is not valid at all.
QDateTime Date(unsigned choix) {
    switch (choix % 8) {
    case 0:
        return QDateTime(QDate(2003, 11, 29), QTime(7, 55));
    case 1:
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    case 2:
        return QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
    case 3:
        return QDateTime(QDate(100, 1, 1), QTime(0, 0));
    case 4:
        return QDateTime(QDate(2024, 3, 31), QTime(2, 30)); // in the gap in Europe/Paris
    case 5:
        return QDateTime(QDate(2000, 1, 1), QTime(12, 0));
    case 6:
        return QDateTime(QDate(2020, 2, 29), QTime(13, 1, 2));
    default:
        return {};
    }
}

struct Lecteur {
    const char* debut;
    const char* fin;

    QByteArray partie() {
        const char* position = debut;
        while (position < fin && *position != '\0')
            ++position;
        QByteArray morceau(debut, position - debut);
        debut = position < fin ? position + 1 : fin;
        return morceau;
    }
    QByteArray reste() {
        QByteArray morceau(debut, fin - debut);
        debut = fin;
        return morceau;
    }
};

QString AvecJetons(const QByteArray& octets) {
    QByteArray texte;
    for (const char octet : octets) {
        if (octet >= 1 && octet <= 9)
            texte += kJetons[octet - 1];
        else
            texte += octet;
    }
    return QString::fromUtf8(texte);
}

volatile std::size_t puits = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille < 2)
        return 0;
    static const bool locale = [] {
        kalvimbra::DefinitLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
        return true;
    }();
    (void)locale;

    const unsigned drapeaux = donnees[0];
    const unsigned dates = donnees[1];
    Lecteur lecteur{reinterpret_cast<const char*>(donnees) + 2,
                    reinterpret_cast<const char*>(donnees) + taille};

    kalvimbra::ReglagesModele reglages;
    reglages.Modele = AvecJetons(lecteur.partie());
    reglages.SansAccent = drapeaux & 1;
    reglages.SansEspa = drapeaux & 2;
    reglages.RemplTexte = drapeaux & 4;
    reglages.RempEspa = QString::fromUtf8(lecteur.partie());
    reglages.TextRempla1 = QString::fromUtf8(lecteur.partie());
    reglages.TextRempla2 = QString::fromUtf8(lecteur.partie());

    kalvimbra::FaitsFichier faits;
    faits.NomFichier = QString::fromUtf8(lecteur.partie());
    reglages.Dossier = QString::fromUtf8(lecteur.partie());
    faits.Num = QString::number(drapeaux >> 3);
    faits.DateHeureCreation = Date(dates);
    faits.DateHeureModification = Date(dates >> 3);
    faits.DateHeureCliche = Date((dates >> 6) | (drapeaux << 2));

    QString erreur;
    const std::shared_ptr<const kalvimbra::Catalogue> catalogue =
        kalvimbra::CompileCatalogue(kalvimbra::DecoupeLignes(kCatalogueDeBase + lecteur.reste()),
                                    QStringLiteral("Parametres.dat"), erreur);
    if (!catalogue)
        return 0; // a line too long to split: the run reports it before any expansion

    const kalvimbra::ModelePrepare modele(reglages);
    const kalvimbra::NomGenere nom = kalvimbra::NomFichierGenere(*catalogue, modele, faits);
    // The same facts again, and the template prepared again, must give the same name: an
    // expansion keeps nothing from one call to the next.
    const kalvimbra::NomGenere encore = kalvimbra::NomFichierGenere(*catalogue, reglages, faits);
    if (nom.nom != encore.nom || nom.assezPrecis != encore.assezPrecis ||
        nom.erreur != encore.erreur) {
        std::fprintf(stderr, "two expansions of one input differ\n");
        std::abort();
    }
    if (!nom.ok() && !nom.nom.isEmpty()) {
        std::fprintf(stderr, "an error came with a name\n");
        std::abort();
    }
    puits = puits + std::size_t(nom.nom.size()) + nom.assezPrecis +
            std::size_t(kalvimbra::NomDuDossier(reglages.Dossier).size());
    return 0;
}
