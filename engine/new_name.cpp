// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/new_name.h"

#include "engine/date_in_name.h"
#include "exif/exif_reader.h"
#include "exif/shot_date.h"
#include "support/files.h"
#include "support/text.h"

#include <span>
#include <tuple>

namespace kalvimbra {

namespace {

constexpr int kPremiereAnnee = 100;
constexpr int kDerniereAnnee = 9999;

void Previent(const ContexteNommage& contexte, const QString& message) {
    if (contexte.dialogues)
        contexte.dialogues->affiche(message, IconeMessage::Aucune);
}

// Digits only, as a number; -1 otherwise.
int LitChiffres(QStringView texte) {
    if (texte.isEmpty())
        return -1;
    int valeur = 0;
    for (const QChar caractere : texte) {
        if (caractere < u'0' || caractere > u'9')
            return -1;
        valeur = valeur * 10 + (caractere.unicode() - u'0');
    }
    return valeur;
}

// An EXIF date text read as "YYYY:MM:DD HH:MM:SS": its fields, or why it gives none.
struct DateExif {
    enum class Lecture {
        Lue,
        AutreForme,  // not 19 characters, or not ":" ":" " " at the date's places
        Inexistante, // the shape of a date whose fields are not numbers or name no real time
    };
    Lecture lecture = Lecture::AutreForme;
    ChampsDateHeure champs;
};

DateExif LitDateExif(const QString& texte) {
    using Lecture = DateExif::Lecture;
    if (texte.size() != 19 || texte[4] != u':' || texte[7] != u':' || texte[10] != u' ')
        return {Lecture::AutreForme, {}};
    if (texte[13] != u':' || texte[16] != u':')
        return {Lecture::Inexistante, {}};
    const QStringView vue(texte);
    const int annee = LitChiffres(vue.mid(0, 4));
    const int mois = LitChiffres(vue.mid(5, 2));
    const int jour = LitChiffres(vue.mid(8, 2));
    const int heures = LitChiffres(vue.mid(11, 2));
    const int minutes = LitChiffres(vue.mid(14, 2));
    const int secondes = LitChiffres(vue.mid(17, 2));
    if (annee < kPremiereAnnee || annee > kDerniereAnnee)
        return {Lecture::Inexistante, {}};
    const QDate date(annee, mois, jour);
    const QTime heure(heures, minutes, secondes);
    if (!date.isValid() || !heure.isValid())
        return {Lecture::Inexistante, {}};
    return {Lecture::Lue, {date, heure}};
}

const ChampsDateHeure kChampsParDefaut{QDate(2000, 1, 1), QTime(0, 0, 0)};

// The last point and what follows go; a name without a point is kept whole. The name holds no
// folder: a backslash in a POSIX file name is part of it.
QString NomSansDerniereExtension(const QString& nom) {
    const qsizetype point = nom.lastIndexOf(u'.');
    return point < 0 ? nom : nom.left(point);
}

} // namespace

ContexteNommage::ContexteNommage(const ReglagesModele& reglages, int nombreFichiers,
                                 CatalogueLu catalogueLu, std::shared_ptr<const IniFile> regles,
                                 LectureFichiers& systemeFichiers)
    : modele(reglages), nombreFichiersListe(nombreFichiers), heureFilm(reglages.heureFilm),
      catalogue(std::move(catalogueLu)),
      reglesExif(regles ? std::move(regles) : std::make_shared<const IniFile>()),
      heureLocale(std::make_shared<const ReglesHeureLocale>(ReglesHeureLocale::DuSysteme())),
      systeme(systemeFichiers) {}

ContexteNommage ContexteCharge(const ReglagesModele& reglages, int nombreFichiersListe,
                               const CheminNatif& cheminExifIni, LectureFichiers& systeme,
                               std::shared_ptr<const Catalogue> catalogue) {
    const CheminNatif cheminRegles =
        cheminExifIni.estVide() ? CheminNatif::depuisTexte(clsEXIF().IniPath()) : cheminExifIni;
    CatalogueLu lu =
        catalogue ? CatalogueLu{std::move(catalogue), {}} : LitCatalogue(reglages.CheminParametres);
    return ContexteNommage(reglages, nombreFichiersListe, std::move(lu),
                           std::make_shared<const IniFile>(IniFile::FromFile(cheminRegles)),
                           systeme);
}

namespace {

// A movie header's time is UTC, shown in the computer's local time, unless the settings say the
// camera wrote its local time there; every other date is in its own local time already.
// The local time comes from the zone's rules the context read, not from the C library's zone
// functions: this runs on the reading threads.
ChampsDateHeure EnHeureDuReglage(const ChampsDateHeure& champs, SourceDateCliche source,
                                 const ContexteNommage& contexte) {
    if (source != SourceDateCliche::EnTeteFilm || contexte.heureFilm == HeureFilm::Locale)
        return champs;
    const QDateTime utc(champs.jour, champs.heure, Qt::UTC);
    if (!utc.isValid())
        return {};
    const QDateTime locale = contexte.heureLocale->enHeureLocale(utc.toSecsSinceEpoch());
    return {locale.date(), locale.time()};
}

struct ReponseCliche {
    ChampsDateHeure champs;
    QString message; // the shot-date message, empty when none is called for
    SourceDateCliche source = SourceDateCliche::Aucune; // where `champs` came from
    TextesBalises textes; // the texts of the other tags asked for, as names take them
};

// A tag's text as a name takes it: the makers pad Make and Model with spaces and zeros; "?" (no
// such tag, or a value that could not be read) is no text.
QString TexteDeBalise(QString texte) {
    if (texte == QStringLiteral("?"))
        return {};
    qsizetype fin = texte.size();
    while (fin > 0 && (texte[fin - 1] == u' ' || texte[fin - 1] == u'\0'))
        --fin;
    texte.truncate(fin);
    return texte;
}

// The catalogue's tags are read only for a template that holds the token of an EXIF or sub-second
// line, or of a line whose value is a file's own text (its name, its folder), which may bring such
// a token in: the other templates cannot show them, and a run then decodes only the dates.
bool LitLesBalises(const Catalogue& catalogue, const QString& modeleMajuscules) {
    for (const VariableModele& variable : catalogue.variables) {
        const bool texteLibre = variable.genre == GenreVariable::Exif ||
                                variable.genre == GenreVariable::SousSecondesCliche ||
                                variable.genre == GenreVariable::NomFichier ||
                                variable.genre == GenreVariable::RepFichier;
        if (texteLibre && modeleMajuscules.contains(variable.jetonMajuscules))
            return true;
    }
    return false;
}

// The tags a file is read for beside its shot date: those of the catalogue's EXIF lines, the
// sub-seconds when it has a line for them, the camera model when only one camera is shifted.
std::vector<qint32> TagsDemandes(const ContexteNommage& contexte) {
    std::vector<qint32> tags;
    if (const Catalogue* catalogue = contexte.catalogue.catalogue.get();
        catalogue && LitLesBalises(*catalogue, contexte.modele.majuscules)) {
        tags = catalogue->tagsExif;
        if (catalogue->sousSecondes) {
            tags.push_back(TagSubsecTimeOriginal);
            tags.push_back(TagSubsecTimeDigitized);
        }
    }
    const ReglagesModele& reglages = contexte.modele.reglages;
    if (reglages.DecalageCliche != 0 && !reglages.ModeleDecale.trimmed().isEmpty())
        tags.push_back(TagModel);
    return tags;
}

// The shot date without its message: the answer and the message it calls for, from the file opened
// (a file that could not be opened, null here, has no shot date), with the texts of `tags`.
ReponseCliche LitDateCliche(const ContexteNommage& contexte, const CheminNatif& dossier,
                            const NomNatif& Nom, std::unique_ptr<SourceOctets> fichier,
                            std::span<const qint32> tags = {}) {
    const QString chemin = AjouteSeparateur(dossier.texte()) + Nom.texte();
    ReponseCliche reponse{kChampsParDefaut, {}, SourceDateCliche::Aucune, {}};
    if (!fichier)
        return reponse;
    const TexteCliche lu =
        LitTexteCliche(chemin, *fichier, contexte.reglesExif, tags, &reponse.textes);
    fichier.reset();
    for (auto& balise : reponse.textes)
        balise.second = TexteDeBalise(std::move(balise.second));
    const QString& texte = lu.texte;
    if (lu.source == SourceDateCliche::Aucune)
        return reponse;

    const QString debutMessage =
        QStringLiteral("Kalvimbra n'a pas réussi à convertir la date de la photo ") + chemin;
    const DateExif date = LitDateExif(texte);
    switch (date.lecture) {
    case DateExif::Lecture::AutreForme:
        reponse.message = debutMessage + QStringLiteral(" qui est ") + texte + u'.';
        return reponse;
    case DateExif::Lecture::Inexistante:
        reponse.message =
            debutMessage + QStringLiteral(" qui est '") + texte + QStringLiteral("'.");
        return reponse;
    case DateExif::Lecture::Lue:
        break;
    }
    reponse.champs = EnHeureDuReglage(date.champs, lu.source, contexte);
    reponse.source = lu.source;
    return reponse;
}

const QString* TexteDe(const TextesBalises& textes, qint32 tag) {
    for (const auto& [numero, texte] : textes)
        if (numero == tag)
            return &texte;
    return nullptr;
}

// The digits of the sub-seconds: of SubsecTimeOriginal, else of SubsecTimeDigitized.
QString SousSecondes(const TextesBalises& textes) {
    for (const qint32 tag : {TagSubsecTimeOriginal, TagSubsecTimeDigitized}) {
        const QString* texte = TexteDe(textes, tag);
        if (!texte)
            return {};
        QString chiffres;
        for (const QChar caractere : *texte)
            if (caractere >= u'0' && caractere <= u'9')
                chiffres += caractere;
        if (!chiffres.isEmpty())
            return chiffres;
    }
    return {};
}

// The clock shift applies to this photo: one was asked, and for its camera when one is named.
bool EstDecalee(const ReglagesModele& reglages, const TextesBalises& textes) {
    if (reglages.DecalageCliche == 0)
        return false;
    if (reglages.ModeleDecale.trimmed().isEmpty())
        return true;
    const QString* modele = TexteDe(textes, TagModel);
    return modele &&
           modele->trimmed().compare(reglages.ModeleDecale.trimmed(), Qt::CaseInsensitive) == 0;
}

ChampsDateHeure Decale(const ChampsDateHeure& champs, qint64 secondes) {
    const QDateTime decale = QDateTime(champs.jour, champs.heure, Qt::UTC).addSecs(secondes);
    return {decale.date(), decale.time()};
}

// The date of a photo without a shot date, by the option's choice, and where it came from: the
// date written in its name, else its modification date; the fallback (no source) for the other
// choices.
std::pair<ChampsDateHeure, SourceDateCliche>
DateSansCliche(const ReglagesModele& reglages, const NomNatif& Nom, const DatesFichier& dates) {
    if (reglages.SansDate != PhotosSansDate::DateDuNom)
        return {kChampsParDefaut, SourceDateCliche::Aucune};
    if (const std::optional<DateDansNom> date =
            DateEcriteDansNom(NomSansDerniereExtension(Nom.texte())))
        return {{date->jour, date->heure}, SourceDateCliche::NomDuFichier};
    if (dates.ok)
        return {{dates.modification.date(), dates.modification.time()},
                SourceDateCliche::DateModification};
    return {kChampsParDefaut, SourceDateCliche::Aucune};
}

} // namespace

CleFaits CleFaitsDe(const ContexteNommage& contexte) {
    const ReglagesModele& reglages = contexte.modele.reglages;
    return {TagsDemandes(contexte), reglages.DecalageCliche, reglages.ModeleDecale,
            reglages.SansDate, contexte.heureFilm};
}

FaitsLus LitFaits(const ContexteNommage& contexte, const CheminNatif& dossier,
                  const NomNatif& Nom) {
    LectureFichiers& systeme = contexte.systeme;
    FaitsLus faits;
    // The dates and the opening of the file from one status query, where the file system can.
    bool ouverture = false;
    std::unique_ptr<SourceOctets> fichier =
        systeme.ouvreAvecDates(dossier, Nom, faits.dates, ouverture);
    faits.existe = faits.dates.ok || systeme.existe(dossier, Nom);
    if (!faits.existe) {
        faits.cliche = kChampsParDefaut;
        return faits;
    }
    if (!ouverture)
        fichier = systeme.ouvre(dossier, Nom);
    const std::vector<qint32> tags = TagsDemandes(contexte);
    ReponseCliche cliche = LitDateCliche(contexte, dossier, Nom, std::move(fichier), tags);
    const ReglagesModele& reglages = contexte.modele.reglages;
    faits.sourceCliche = cliche.source;
    if (cliche.source == SourceDateCliche::Aucune)
        std::tie(faits.cliche, faits.sourceCliche) = DateSansCliche(reglages, Nom, faits.dates);
    else if (EstDecalee(reglages, cliche.textes))
        faits.cliche = Decale(cliche.champs, reglages.DecalageCliche);
    else
        faits.cliche = cliche.champs;
    faits.message = std::move(cliche.message);
    faits.sousSecondes = SousSecondes(cliche.textes);
    faits.textesExif = std::move(cliche.textes);
    return faits;
}

FaitsFichier FaitsExempleSelonReglages(const ReglagesModele& reglages) {
    FaitsFichier faits = FaitsExemple();
    faits.Num = QString::number(reglages.PremierNumero);
    if (EstDecalee(reglages, faits.TextesExif)) {
        const ChampsDateHeure decale = Decale(
            {faits.DateHeureCliche.date(), faits.DateHeureCliche.time()}, reglages.DecalageCliche);
        faits.DateHeureCliche = QDateTime(decale.jour, decale.heure);
    }
    return faits;
}

QString CleDateHeure(const ChampsDateHeure& champs) {
    const QDate& jour = champs.jour;
    const QTime& heure = champs.heure;
    // Years 1 to 9999, the dates of photos and files: the 14 digits written here, without going
    // through the locale's formatting. Others (and invalid parts) as toString writes them.
    if (!jour.isValid() || !heure.isValid() || jour.year() < 1 || jour.year() > 9999) {
        return jour.toString(QStringLiteral("yyyyMMdd")) + heure.toString(QStringLiteral("HHmmss"));
    }
    char16_t chiffres[14];
    const auto ecrit = [&chiffres](int position, int valeur, int largeur) {
        for (int index = position + largeur - 1; index >= position; --index, valeur /= 10)
            chiffres[index] = char16_t(u'0' + valeur % 10);
    };
    ecrit(0, jour.year(), 4);
    ecrit(4, jour.month(), 2);
    ecrit(6, jour.day(), 2);
    ecrit(8, heure.hour(), 2);
    ecrit(10, heure.minute(), 2);
    ecrit(12, heure.second(), 2);
    return QString(reinterpret_cast<const QChar*>(chiffres), 14);
}

NomGenere NouveauNom(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                     qint32 t, const FaitsLus& lus) {
    MontreMessageCliche(contexte, lus);
    return NomDesFaits(contexte, Repert, Nom, t, lus);
}

void MontreMessageCliche(const ContexteNommage& contexte, const FaitsLus& lus) {
    if (lus.dates.ok && !lus.message.isEmpty())
        Previent(contexte, lus.message);
}

QString NomAvecExtension(const QString& base, const QString& ancien, CasseExtension casse) {
    const QString extension = ExtensionFichier(ancien);
    if (extension.isEmpty())
        return base;
    switch (casse) {
    case CasseExtension::Majuscules:
        break;
    case CasseExtension::Minuscules:
        return base + u'.' + MinusculesSimples(extension);
    case CasseExtension::TelleQuelle: {
        // ExtensionFichier keeps the length of the text it upper-cases.
        qsizetype fin = ancien.size();
        if (ancien.endsWith(u'"'))
            --fin;
        return base + u'.' + ancien.mid(fin - extension.size(), extension.size());
    }
    }
    return base + u'.' + extension;
}

QString LigneGardeSansDate(const QString& ancien) {
    return ancien + QStringLiteral(" garde son nom : pas de date de prise de vue.");
}

NomGenere NomDesFaits(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                      qint32 t, const FaitsLus& lus, const QString& doublon) {
    if (!lus.dates.ok) {
        return NomGenere::Echec(ErreurNom::DatesIllisibles,
                                QStringLiteral("Impossible de lire les dates du fichier %1.")
                                    .arg(Repert + Nom.texte()));
    }
    // NombreEnTexte of a whole number below 10^15 is its decimal digits, as QString::number
    // writes them. The width is that of the last number, the count of listed files when the
    // numbers start at 1.
    const ReglagesModele& reglages = contexte.modele.reglages;
    const qint64 premier = reglages.PremierNumero;
    const qint64 valeur = qint64(t) + premier;
    QString numero = valeur >= 0 ? QString::number(valeur) : NombreEnTexte(double(valeur));
    const qint64 dernier = qint64(contexte.nombreFichiersListe) + premier - 1;
    const qsizetype largeur =
        dernier >= 0 ? QString::number(dernier).size() : NombreEnTexte(double(dernier)).size();
    CompleteAGauche(numero, QStringLiteral("0"), qint16(std::min<qsizetype>(largeur, 32767)));

    FaitsFichier faits;
    faits.Num = numero;
    faits.DateHeureModification = lus.dates.modification;
    faits.DateHeureCreation = lus.dates.creation;
    // The expansion writes the fields of the date-times and nothing else: in UTC they are held
    // without the conversion to local time that a local QDateTime costs (a look at the system's
    // time zone file at each construction), and a time in the daylight-saving gap keeps its
    // fields all the same.
    faits.DateHeureCliche = QDateTime(lus.cliche.jour, lus.cliche.heure, Qt::UTC);
    faits.NomFichier = NomSansDerniereExtension(Nom.texte());
    faits.TextesExif = lus.textesExif;
    faits.SousSecondes = lus.sousSecondes;
    faits.Doublon = doublon;
    if (!contexte.catalogue.catalogue)
        return NomGenere::Echec(ErreurNom::CatalogueIllisible, contexte.catalogue.erreur);
    NomGenere nom = NomFichierGenere(*contexte.catalogue.catalogue, contexte.modele, faits);
    nom.gardeSonNom = lus.sourceCliche == SourceDateCliche::Aucune &&
                      reglages.SansDate == PhotosSansDate::GarderNom;
    return nom;
}

} // namespace kalvimbra
