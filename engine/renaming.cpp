// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/renaming.h"

#include "engine/catalogue.h"
#include "engine/date_picture.h"
#include "support/files.h"
#include "support/locale.h"
#include "support/text.h"

namespace kalvimbra {

namespace {

// The working text may be longer than the name it becomes (the options can remove spaces or
// replace a text by a shorter one), but not by much: eight times the longest file name of the
// common file systems (255 bytes or UTF-16 units) is already no name.
constexpr qsizetype kLongueurMaximaleTravail = 8 * 255;

// Characters searched or written in the working text for one name. The shipped catalogue of 23
// lines costs at most about 140,000 (each line scanning a text at its bound of 2,040 characters,
// three times); without a bound, a catalogue of millions of lines whose tokens are almost in the
// text would scan it millions of times for every file. At 1,000,000 a crafted catalogue costs
// about 0.3 ms per name here (8,000,000 cost 2.3 ms), and any catalogue of up to 490 lines
// expands in full whatever the text.
constexpr qsizetype kTravailMaximal = 1'000'000;

struct Drapeaux {
    bool nomOuNumero = false;
    bool date = false;
    bool heure = false;
};

QString ValeurDe(const VariableModele& variable, const FaitsFichier& faits, const QString& dossier,
                 const ReglagesRegionaux& regional) {
    switch (variable.genre) {
    case GenreVariable::NomFichier:
        return faits.NomFichier;
    case GenreVariable::RepFichier:
        return dossier;
    case GenreVariable::NumFichier:
        return faits.Num;
    case GenreVariable::DateCreation:
    case GenreVariable::HeureCreation:
        return variable.image.ecrit(faits.DateHeureCreation, regional);
    case GenreVariable::DateModif:
    case GenreVariable::HeureModif:
        return variable.image.ecrit(faits.DateHeureModification, regional);
    case GenreVariable::DateCliche:
    case GenreVariable::HeureCliche:
        return variable.image.ecrit(faits.DateHeureCliche, regional);
    case GenreVariable::Exif:
        for (const auto& [tag, texte] : faits.TextesExif)
            if (tag == variable.tagExif)
                return texte;
        return {};
    case GenreVariable::SousSecondesCliche:
        return faits.SousSecondes;
    case GenreVariable::Doublon:
        return faits.Doublon;
    }
    return {};
}

void LeveDrapeau(GenreVariable genre, Drapeaux& drapeaux) {
    // A Doublon suffix makes every name of the run its own, as a number does.
    if (genre == GenreVariable::NomFichier || genre == GenreVariable::NumFichier ||
        genre == GenreVariable::Doublon)
        drapeaux.nomOuNumero = true;
    else if (EstGenreDate(genre))
        drapeaux.date = true;
    else if (EstGenreHeure(genre))
        drapeaux.heure = true;
}

// RemplaceTexte in its ignore-case mode, without a count limit, keeping the upper-cased form of
// the text up to date beside it. The case mapping keeps lengths, and the search goes on behind
// each inserted value in what is left of the original text, so searching the upper-cased text
// from there is the same search; the text is upper-cased once per call instead of twice per line.
// Gives false, leaving the text as it was, once the result would pass kLongueurMaximaleTravail:
// each catalogue line may multiply the length (a value that holds a later line's token), so a
// few hostile lines would otherwise ask for billions of characters.
bool RemplaceSansCasse(QString& texte, QString& majuscules, qsizetype premier,
                       const QString& chercheMajuscules, const QString& valeur,
                       const QString& valeurMajuscules) {
    QString resultat;
    QString resultatMajuscules;
    resultat.reserve(texte.size() + valeur.size());
    resultatMajuscules.reserve(texte.size() + valeur.size());
    qsizetype debut = 0;
    for (qsizetype index = premier; index >= 0;
         index = Cherche(majuscules, chercheMajuscules, debut)) {
        resultat += QStringView(texte).mid(debut, index - debut);
        resultatMajuscules += QStringView(majuscules).mid(debut, index - debut);
        resultat += valeur;
        resultatMajuscules += valeurMajuscules;
        debut = index + chercheMajuscules.size();
        if (resultat.size() + (texte.size() - debut) > kLongueurMaximaleTravail)
            return false;
    }
    resultat += QStringView(texte).mid(debut);
    resultatMajuscules += QStringView(majuscules).mid(debut);
    texte = std::move(resultat);
    majuscules = std::move(resultatMajuscules);
    return true;
}

// Characters that a file name may not hold. One pass: no replacement is itself replaced later.
void RemplaceCaracteresInterdits(QString& texte) {
    const auto remplacant = [](char16_t caractere) -> char16_t {
        switch (caractere) {
        case u'/':
        case u'\\':
            return u'-';
        case u':':
        case u'*':
        case u'>':
        case u'?':
        case u'<':
        case u'"':
            return u' ';
        default:
            return 0;
        }
    };
    qsizetype index = 0;
    while (index < texte.size() && !remplacant(texte.at(index).unicode()))
        ++index;
    if (index == texte.size())
        return; // nothing to replace: the text is not detached
    QChar* donnees = texte.data();
    for (; index < texte.size(); ++index) {
        if (const char16_t nouveau = remplacant(donnees[index].unicode()))
            donnees[index] = QChar(nouveau);
    }
}

NomGenere EchecNomTropLong(const QString& cheminParametres) {
    return NomGenere::Echec(
        ErreurNom::NomTropLong,
        QStringLiteral("Le modèle donne un nom de plus de %1 caractères avec le fichier %2.")
            .arg(kLongueurMaximaleTravail)
            .arg(cheminParametres));
}

// The options' texts are short in the window, but not on a command line: 2,000 spaces each
// replaced by 100,000 characters would ask for 200,000,000.
NomGenere EchecOptionsTropLongues() {
    return NomGenere::Echec(ErreurNom::NomTropLong,
                            QStringLiteral("Les remplacements donnent un nom de plus de %1 "
                                           "caractères.")
                                .arg(kLongueurMaximaleTravail));
}

// The length of `texte` once every exact, non-overlapping occurrence of `cherche` (not empty) is
// replaced by `remplace`, found as RemplaceTexte finds them.
qsizetype LongueurApresRemplacement(const QString& texte, const QString& cherche,
                                    const QString& remplace) {
    qsizetype occurrences = 0;
    for (qsizetype index = texte.indexOf(cherche); index >= 0;
         index = texte.indexOf(cherche, index + cherche.size()))
        ++occurrences;
    return texte.size() + occurrences * (remplace.size() - cherche.size());
}

NomGenere EchecTropDeTravail(const QString& cheminParametres) {
    return NomGenere::Echec(
        ErreurNom::TropDeTravail,
        QStringLiteral("Le fichier %1 demande trop de travail pour un nom : plus de %2 "
                       "caractères parcourus.")
            .arg(cheminParametres)
            .arg(kTravailMaximal));
}

} // namespace

QString NomDuDossier(const QString& chemin) {
    qsizetype fin = chemin.size();
    while (fin > 0 && EstSeparateur(chemin[fin - 1]))
        --fin;
    const QString sansFin = chemin.left(fin);
    if (sansFin.isEmpty())
        return {}; // "/" or nothing
    if (sansFin.size() == 2 && sansFin[1] == u':')
        return {}; // a drive root, "C:" or "C:\"
    if (chemin.startsWith(QStringLiteral("\\\\"))) {
        const QStringList parties = sansFin.mid(2).split(u'\\', Qt::SkipEmptyParts);
        if (parties.size() <= 2)
            return {}; // the root of a network share
    }
    qsizetype debut = fin;
    while (debut > 0 && !EstSeparateur(chemin[debut - 1]))
        --debut;
    return chemin.mid(debut, fin - debut);
}

FaitsFichier FaitsExemple() {
    FaitsFichier faits;
    faits.Num = QStringLiteral("1");
    faits.DateHeureModification = QDateTime(QDate(2003, 12, 1), QTime(15, 50));
    faits.DateHeureCreation = QDateTime(QDate(2003, 11, 30), QTime(10, 0));
    faits.DateHeureCliche = QDateTime(QDate(2003, 11, 29), QTime(7, 55));
    faits.NomFichier = QStringLiteral("Exemple à tester");
    // The texts the reader gives a compact camera's photo with the shipped exif.ini: Make, Model,
    // LensModel, ISOSpeedRatings, FocalLength, FNumber, ExposureTime, Artist.
    const QString point = LocaleUtilisateur().decimalPoint();
    faits.TextesExif = {
        {0x010F, QStringLiteral("Canon")},
        {0x0110, QStringLiteral("Canon PowerShot A70")},
        {0xA434, QStringLiteral("5.4-16.2 mm")},
        {0x8827, QStringLiteral("ISO 100")},
        {0x920A, QStringLiteral("5") + point + QStringLiteral("4 mm")},
        {0x829D, QStringLiteral("f/2") + point + u'8'},
        {0x829A, QStringLiteral("1/250 s")},
        {0x013B, QStringLiteral("Jean Dupont")},
    };
    faits.SousSecondes = QStringLiteral("47");
    return faits;
}

ModelePrepare::ModelePrepare(ReglagesModele reglagesModele)
    : reglages(std::move(reglagesModele)), majuscules(MajusculesSimples(reglages.Modele)),
      masque(MasqueDe(majuscules)), nomDossier(NomDuDossier(reglages.Dossier)),
      regional(LocaleUtilisateur()) {}

NomGenere NomFichierGenere(const Catalogue& catalogue, const ReglagesModele& reglages,
                           const FaitsFichier& faits) {
    return NomFichierGenere(catalogue, ModelePrepare(reglages), faits);
}

NomGenere NomFichierGenere(const Catalogue& catalogue, const ModelePrepare& modele,
                           const FaitsFichier& faits) {
    const ReglagesModele& reglages = modele.reglages;
    // Copies of their characters, not shares of the template's texts: the threads that make names
    // side by side never write the shared texts' reference counts, one cache line for them all.
    QString travail(reglages.Modele.constData(), reglages.Modele.size());
    QString travailMajuscules(modele.majuscules.constData(), modele.majuscules.size());
    // Every character the working text may hold: those of the template and of each value put
    // in, never fewer; a token with another character cannot be there and is not looked for.
    MasqueCaracteres masqueTravail = modele.masque;
    Drapeaux drapeaux;
    bool avecDoublon = false;
    bool avecCliche = false;
    if (travail.size() > kLongueurMaximaleTravail)
        return NomGenere::Echec(
            ErreurNom::NomTropLong,
            QStringLiteral("Le modèle fait plus de %1 caractères.").arg(kLongueurMaximaleTravail));
    qsizetype travailFait = 0;
    for (const VariableModele& variable : catalogue.variables) {
        if (!EstInclusDans(variable.masque, masqueTravail))
            continue;
        travailFait += travail.size();
        if (travailFait > kTravailMaximal)
            return EchecTropDeTravail(catalogue.chemin);
        const qsizetype premier = Cherche(travailMajuscules, variable.jetonMajuscules, 0);
        if (premier < 0)
            continue;
        const QString valeur = ValeurDe(variable, faits, modele.nomDossier, modele.regional);
        const QString valeurMajuscules = MajusculesSimples(valeur);
        const MasqueCaracteres masqueValeur = MasqueDe(valeurMajuscules);
        masqueTravail[0] |= masqueValeur[0];
        masqueTravail[1] |= masqueValeur[1];
        if (!RemplaceSansCasse(travail, travailMajuscules, premier, variable.jetonMajuscules,
                               valeur, valeurMajuscules))
            return EchecNomTropLong(catalogue.chemin);
        travailFait += 2 * travail.size(); // the text and its upper-cased form, written anew
        LeveDrapeau(variable.genre, drapeaux);
        avecDoublon |= variable.genre == GenreVariable::Doublon;
        avecCliche |= variable.genre == GenreVariable::DateCliche ||
                      variable.genre == GenreVariable::HeureCliche ||
                      variable.genre == GenreVariable::SousSecondesCliche;
    }
    const bool assezPrecis = drapeaux.nomOuNumero || (drapeaux.date && drapeaux.heure);

    RemplaceCaracteresInterdits(travail);
    if (reglages.SansEspa) {
        if (LongueurApresRemplacement(travail, QStringLiteral(" "), reglages.RempEspa) >
            kLongueurMaximaleTravail)
            return EchecOptionsTropLongues();
        travail.replace(u' ', reglages.RempEspa);
    }
    if (reglages.RemplTexte && !reglages.TextRempla1.isEmpty()) {
        if (LongueurApresRemplacement(travail, reglages.TextRempla1, reglages.TextRempla2) >
            kLongueurMaximaleTravail)
            return EchecOptionsTropLongues();
        RemplaceTexte(travail, reglages.TextRempla1, reglages.TextRempla2, false, -1);
    }
    // Names copied from some systems hold "e" and a combining accent in place of "é": they are
    // composed first, so that those accents go too. Lone surrogates (bytes of a name that is not
    // UTF-8) are left as they are by the composition.
    if (reglages.SansAccent)
        travail = EnleveAccents(travail.normalized(QString::NormalizationForm_C), true);
    NomGenere nom{travail, {}, ErreurNom::Aucune, assezPrecis, avecDoublon, false};
    nom.avecCliche = avecCliche;
    return nom;
}

} // namespace kalvimbra
