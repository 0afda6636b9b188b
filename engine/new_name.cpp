#include "engine/new_name.h"

#include "exif/exif_reader.h"
#include "exif/shot_date.h"
#include "support/files.h"
#include "support/text.h"

namespace kalvimbra {

namespace {

constexpr int kPremiereAnnee = 100;
constexpr int kDerniereAnnee = 9999;

SystemeFichiers& SystemeDe(const ContexteNommage& contexte) {
    return contexte.systeme ? *contexte.systeme : SystemeFichiersLocal();
}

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

// Reads "YYYY:MM:DD HH:MM:SS" from 19 characters whose date separators the caller has checked;
// nothing when a field is not a number or the date or the time does not exist.
std::optional<ChampsDateHeure> ConvertitDateExif(const QString& texte) {
    if (texte[13] != u':' || texte[16] != u':')
        return std::nullopt;
    const QStringView vue(texte);
    const int annee = LitChiffres(vue.mid(0, 4));
    const int mois = LitChiffres(vue.mid(5, 2));
    const int jour = LitChiffres(vue.mid(8, 2));
    const int heures = LitChiffres(vue.mid(11, 2));
    const int minutes = LitChiffres(vue.mid(14, 2));
    const int secondes = LitChiffres(vue.mid(17, 2));
    if (annee < kPremiereAnnee || annee > kDerniereAnnee)
        return std::nullopt;
    const QDate date(annee, mois, jour);
    const QTime heure(heures, minutes, secondes);
    if (!date.isValid() || !heure.isValid())
        return std::nullopt;
    return ChampsDateHeure{date, heure};
}

const ChampsDateHeure kChampsParDefaut{QDate(2000, 1, 1), QTime(0, 0, 0)};

// The last point and what follows go; a name without a point is kept whole. The name holds no
// folder: a backslash in a POSIX file name is part of it.
QString NomSansDerniereExtension(const QString& nom) {
    const qsizetype point = nom.lastIndexOf(u'.');
    return point < 0 ? nom : nom.left(point);
}

} // namespace

QDateTime DateClicheParDefaut() {
    return QDateTime(kChampsParDefaut.jour, kChampsParDefaut.heure);
}

ContexteNommage::ContexteNommage(const ReglagesModele& reglages, int nombreFichiers,
                                 CatalogueLu catalogueLu, std::shared_ptr<const IniFile> regles)
    : modele(reglages), nombreFichiersListe(nombreFichiers), heureFilm(reglages.heureFilm),
      catalogue(std::move(catalogueLu)),
      reglesExif(regles ? std::move(regles) : std::make_shared<const IniFile>()) {}

ContexteNommage ContexteCharge(const ReglagesModele& reglages, int nombreFichiersListe,
                               const QString& cheminExifIni,
                               std::shared_ptr<const Catalogue> catalogue) {
    const QString cheminRegles = cheminExifIni.isEmpty() ? clsEXIF().IniPath() : cheminExifIni;
    CatalogueLu lu =
        catalogue ? CatalogueLu{std::move(catalogue), {}} : LitCatalogue(reglages.CheminParametres);
    return ContexteNommage(reglages, nombreFichiersListe, std::move(lu),
                           std::make_shared<const IniFile>(IniFile::FromFile(cheminRegles)));
}

namespace {

// A movie header's time is UTC, shown in the computer's local time, unless the settings say the
// camera wrote its local time there; every other date is in its own local time already.
ChampsDateHeure EnHeureDuReglage(const ChampsDateHeure& champs, SourceDateCliche source,
                                 HeureFilm heureFilm) {
    if (source != SourceDateCliche::EnTeteFilm || heureFilm == HeureFilm::Locale)
        return champs;
    const QDateTime locale = QDateTime(champs.jour, champs.heure, Qt::UTC).toLocalTime();
    return {locale.date(), locale.time()};
}

struct ReponseCliche {
    ChampsDateHeure champs;
    QString message; // the shot-date message, empty when none is called for
    SourceDateCliche source = SourceDateCliche::Aucune; // where `champs` came from
};

// DateCliche without its message: the answer and the message it calls for, from the file opened
// now (a file that cannot be opened has no shot date).
ReponseCliche LitDateCliche(const ContexteNommage& contexte, const QString& dossier,
                            const NomNatif& Nom) {
    const QString chemin = AjouteSeparateur(dossier) + Nom.texte();
    TexteCliche lu;
    {
        const std::unique_ptr<SourceOctets> fichier = SystemeDe(contexte).ouvre(dossier, Nom);
        if (!fichier)
            return {kChampsParDefaut, {}};
        lu = LitTexteCliche(chemin, *fichier, contexte.reglesExif);
    }
    const QString& texte = lu.texte;
    if (lu.source == SourceDateCliche::Aucune)
        return {kChampsParDefaut, {}};

    const QString debutMessage =
        QStringLiteral("Kalvimbra n'a pas réussi à convertir la date de la photo ") + chemin;
    if (texte.size() != 19 || texte[4] != u':' || texte[7] != u':' || texte[10] != u' ')
        return {kChampsParDefaut, debutMessage + QStringLiteral(" qui est ") + texte + u'.'};
    const std::optional<ChampsDateHeure> convertie = ConvertitDateExif(texte);
    if (!convertie) {
        return {kChampsParDefaut,
                debutMessage + QStringLiteral(" qui est '") + texte + QStringLiteral("'.")};
    }
    return {EnHeureDuReglage(*convertie, lu.source, contexte.heureFilm), {}, lu.source};
}

} // namespace

QDateTime DateCliche(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom) {
    const ChampsDateHeure champs = ChampsDateCliche(contexte, Repert, Nom);
    return QDateTime(champs.jour, champs.heure);
}

ChampsDateHeure ChampsDateCliche(const ContexteNommage& contexte, const QString& Repert,
                                 const NomNatif& Nom) {
    const ReponseCliche reponse = LitDateCliche(contexte, Repert, Nom);
    if (!reponse.message.isEmpty())
        Previent(contexte, reponse.message);
    return reponse.champs;
}

FaitsLus LitFaits(const ContexteNommage& contexte, const QString& dossier, const NomNatif& Nom) {
    SystemeFichiers& systeme = SystemeDe(contexte);
    FaitsLus faits;
    faits.dates = systeme.dates(dossier, Nom);
    faits.existe = faits.dates.ok || systeme.existe(dossier, Nom);
    if (!faits.existe) {
        faits.cliche = kChampsParDefaut;
        return faits;
    }
    ReponseCliche cliche = LitDateCliche(contexte, dossier, Nom);
    faits.cliche = cliche.champs;
    faits.message = std::move(cliche.message);
    faits.sourceCliche = cliche.source;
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
                     qint32 t) {
    return NouveauNom(contexte, Repert, Nom, t, LitFaits(contexte, Repert, Nom));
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

NomGenere NomDesFaits(const ContexteNommage& contexte, const QString& Repert, const NomNatif& Nom,
                      qint32 t, const FaitsLus& lus) {
    if (!lus.dates.ok) {
        return NomGenere::Echec(ErreurNom::DatesIllisibles,
                                QStringLiteral("Impossible de lire les dates du fichier %1.")
                                    .arg(Repert + Nom.texte()));
    }
    // NombreEnTexte of a whole number below 10^15 is its decimal digits, as QString::number
    // writes them.
    QString numero = t >= 0 ? QString::number(qint64(t) + 1) : NombreEnTexte(double(t) + 1);
    const qsizetype largeur = contexte.nombreFichiersListe >= 0
                                  ? QString::number(contexte.nombreFichiersListe).size()
                                  : NombreEnTexte(contexte.nombreFichiersListe).size();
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
    if (!contexte.catalogue.catalogue)
        return NomGenere::Echec(ErreurNom::CatalogueIllisible, contexte.catalogue.erreur);
    return NomFichierGenere(*contexte.catalogue.catalogue, contexte.modele, faits);
}

QString NomAvecExtension(const QString& base, const QString& ancien) {
    const QString extension = ExtensionFichier(ancien);
    return extension.isEmpty() ? base : base + u'.' + extension;
}

} // namespace kalvimbra
