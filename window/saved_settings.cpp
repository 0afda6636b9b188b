// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/saved_settings.h"

#include "engine/sort_orders.h"
#include "support/code_tables.h"
#include "support/files.h"
#include "support/native_name.h"
#include "support/program_folder.h"
#include "support/text.h"
#include "support/text_file.h"
#include "window/typed_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace kalvimbra {

namespace {
// Moves the settings between the window's controls, a text file of eight lines and an ini file
// read by QSettings, with ReglagesSauves as the form they share. The two files divide the settings
// between them without overlap, and the ini file also holds the window's state, such as its
// geometry and recent folders. Both readers work on a structure the caller has already filled and
// leave alone what their file lacks, so the caller's values serve as defaults. The keys below are
// used for reading and writing alike: changing one loses the value stored under the old name.
const QString CleDossier = QStringLiteral("dossier");
const QString CleFiltre = QStringLiteral("filtre");
const QString CleFichierAnnulation = QStringLiteral("fichierAnnulation");
const QString CleHeureVideos = QStringLiteral("heureVideos");
const QString CleSansDate = QStringLiteral("photosSansDate");
const QString ClePremierNumero = QStringLiteral("premierNumero");
const QString CleFichiersAssocies = QStringLiteral("fichiersAssocies");
const QString CleExtension = QStringLiteral("extension");
const QString CleDecalage = QStringLiteral("decalageCliche");
const QString CleModeleDecale = QStringLiteral("modeleDecale");

// The entry of a list whose item data is `valeur`, the first one when none is.
void SelectionneValeur(QComboBox* liste, int valeur) {
    // findData() gives -1 for a value that is not in the list, which qMax turns into 0.
    liste->setCurrentIndex(qMax(liste->findData(valeur), 0));
}
const QString CleGeometrie = QStringLiteral("fenetre/geometrie");
const QString CleDossiersRecents = QStringLiteral("dossiersRecents");
const QString CleChemin = QStringLiteral("chemin");
const QString CleModeles = QStringLiteral("modeles");
const QString CleModele = QStringLiteral("modele");

// Kalvimbra.conf as QSettings can open it. QSettings opens its file by a text path, which Qt
// encodes as UTF-8: where the settings folder's name is not valid UTF-8 that is another path, so
// QSettings is given a copy of the file in a temporary folder, whose bytes are read from and put
// back at the file's own path.
class FichierPourQSettings {
public:
    explicit FichierPourQSettings(const QString& chemin)
        : natif_(CheminNatif::depuisTexte(chemin)), chemin_(chemin) {
#ifndef Q_OS_WIN
        // Qt's encoding gives the very bytes of the native path, so QSettings can open the file
        // itself and no copy is made.
        if (QFile::encodeName(chemin) == natif_.octets())
            return;
        copie_ = std::make_unique<QTemporaryDir>();
        chemin_ = copie_->filePath(QString::fromUtf8(NomFichierReglagesFenetre));
        const LectureOctets lu = LitOctetsDonnees(natif_);
        // A missing file is accepted, QSettings then starting from nothing. One that exists but
        // cannot be read is not: chemin() turns empty and EcritReglagesFenetre gives up, instead
        // of replacing the file with one that lacks its other keys.
        utilisable_ =
            copie_->isValid() &&
            (lu.ok ? EcritOctetsFichier(CheminNatif::depuisTexte(chemin_), lu.octets) : lu.absent);
#endif
    }

    // The path to give QSettings; empty when the copy could not be made.
    QString chemin() const {
        return utilisable_ ? chemin_ : QString();
    }

    // The copy written by QSettings put at the file's own path; true where there is no copy.
    bool remetEnPlace() const {
        if (!copie_)
            return true;
        // To be called after the QSettings has been synced, since the bytes are taken from the
        // copy as it is on disk.
        const LectureOctets lu = LitOctetsDonnees(CheminNatif::depuisTexte(chemin_));
        return utilisable_ && lu.ok && EcritOctetsFichier(natif_, lu.octets);
    }

private:
    CheminNatif natif_;
    QString chemin_;
    // Null when QSettings works on the file itself; otherwise the temporary folder is removed with
    // this object.
    std::unique_ptr<QTemporaryDir> copie_;
    bool utilisable_ = true;
};

// A list of values kept as a QSettings array (a one-element list would come back as a text).
QStringList LitTableau(QSettings& fichier, const QString& cle, const QString& champ, int maximum,
                       QString (*texte)(const QVariant&)) {
    QStringList valeurs;
    // The cut limits what a long file can bring in. Empty values are skipped after it and still
    // use up a place: with a maximum of 10 and 12 entries, the second of them empty, 9 values come
    // back.
    const int nombre = std::min(fichier.beginReadArray(cle), maximum);
    for (int index = 0; index < nombre; ++index) {
        fichier.setArrayIndex(index);
        if (const QString valeur = texte(fichier.value(champ)); !valeur.isEmpty())
            valeurs.append(valeur);
    }
    fichier.endArray();
    return valeurs;
}

void EcritTableau(QSettings& fichier, const QString& cle, const QString& champ,
                  const QStringList& valeurs, QVariant (*valeur)(const QString&)) {
    // Without this, a list shorter than the stored one would leave the old entries beyond its end
    // in the file.
    fichier.remove(cle);
    fichier.beginWriteArray(cle, static_cast<int>(valeurs.size()));
    for (int index = 0; index < valeurs.size(); ++index) {
        fichier.setArrayIndex(index);
        fichier.setValue(champ, valeur(valeurs[index]));
    }
    fichier.endArray();
}

// Texte and Valeur are the converters for lists of plain text; lists of paths go through
// CheminDeValeur and ValeurChemin instead.
QString Texte(const QVariant& valeur) {
    return valeur.toString();
}
QVariant Valeur(const QString& texte) {
    return texte;
}

// A path as the file keeps it: its text, or its bytes when it holds bytes that are not UTF-8
// (support/native_name.h), which the file's UTF-8 text would lose.
QVariant ValeurChemin(const QString& chemin) {
    if (std::any_of(chemin.begin(), chemin.end(), EstOctetEchappe))
        return OctetsDepuisTexte(chemin);
    return chemin;
}

// The inverse of ValeurChemin: the type of the stored value tells which form was written. A value
// that is neither bytes nor convertible to text gives an empty path, which LitTableau drops.
QString CheminDeValeur(const QVariant& valeur) {
    if (valeur.typeId() == QMetaType::QByteArray)
        return TexteDepuisOctets(valeur.toByteArray());
    return valeur.canConvert<QString>() ? valeur.toString() : QString();
}
} // namespace

// Puts the folder first and keeps it only once, the last entries falling off. With a maximum of 3,
// adding B to A, B, C gives B, A, C, and adding D to A, B, C gives D, A, B. Texts are compared
// exactly, so two spellings of one folder remain two entries.
void AjouteEnTete(QStringList& recents, const QString& dossier, int maximum) {
    recents.removeAll(dossier);
    recents.prepend(dossier);
    while (recents.size() > maximum)
        recents.removeLast();
}

ReglagesSauves LitControles(const ControlesReglages& controles) {
    ReglagesSauves reglages;
    reglages.modele = controles.Combo1->currentText();
    reglages.sansAccent = controles.SansAccent->isChecked();
    reglages.sansEspa = controles.SansEspa->isChecked();
    reglages.rempEspa = controles.RempEspa->text();
    reglages.remplTexte = controles.RemplTexte->isChecked();
    reglages.textRempla1 = controles.TextRempla1->text();
    reglages.textRempla2 = controles.TextRempla2->text();
    // The list's item data is the number of the order, but its saved text is what is kept;
    // AppliqueAuxControles finds the order again from that text.
    reglages.tri = QString::fromUtf16(
        OrdreDe(TriFichiers(controles.cboTriFichiers->currentData().toInt())).texteSauve);
    reglages.filtre = controles.Text1->text();
    reglages.fichierAnnulation = controles.CreeFichierAnnul->isChecked();
    reglages.heureFilm =
        controles.HeureLocaleVideos->isChecked() ? HeureFilm::Locale : HeureFilm::Utc;
    reglages.premierNumero = controles.PremierNumero->value();
    reglages.extension = CasseExtension(controles.cboExtension->currentData().toInt());
    reglages.sansDate = PhotosSansDate(controles.cboSansDate->currentData().toInt());
    // A text that cannot be read as an offset counts as 0.
    reglages.decalageCliche = DecalageDepuisTexte(controles.DecalageCliche->text()).value_or(0);
    reglages.modeleDecale = controles.ModeleDecale->text();
    reglages.fichiersAssocies = controles.FichiersAssocies->isChecked();
    return reglages;
}

// The counterpart of LitControles; a setting added to one needs its line in the other. Unless
// signals are blocked, a control whose value changes emits its usual signal at once, so a
// connected slot can run while the controls further down still have their old values.
void AppliqueAuxControles(const ReglagesSauves& reglages, const ControlesReglages& controles) {
    controles.Combo1->setEditText(reglages.modele);
    controles.SansAccent->setChecked(reglages.sansAccent);
    controles.SansEspa->setChecked(reglages.sansEspa);
    DefinitTexteZone(controles.RempEspa, reglages.rempEspa);
    controles.RemplTexte->setChecked(reglages.remplTexte);
    DefinitTexteZone(controles.TextRempla1, reglages.textRempla1);
    DefinitTexteZone(controles.TextRempla2, reglages.textRempla2);
    // The entry of the saved text's order; the first entry when no order has that text.
    const TriFichiers tri = TriDuTexteSauve(reglages.tri).value_or(kOrdresTri.front().tri);
    controles.cboTriFichiers->setCurrentIndex(
        qMax(controles.cboTriFichiers->findData(int(tri)), 0));
    controles.Text1->setText(reglages.filtre);
    controles.CreeFichierAnnul->setChecked(reglages.fichierAnnulation);
    controles.HeureLocaleVideos->setChecked(reglages.heureFilm == HeureFilm::Locale);
    // The ini file may hold a 64-bit number while the spin box takes an int. Clamping before the
    // cast keeps a large value from wrapping: 5000000000 becomes the box's maximum.
    controles.PremierNumero->setValue(
        int(std::clamp<qint64>(reglages.premierNumero, controles.PremierNumero->minimum(),
                               controles.PremierNumero->maximum())));
    SelectionneValeur(controles.cboExtension, int(reglages.extension));
    SelectionneValeur(controles.cboSansDate, int(reglages.sansDate));
    controles.DecalageCliche->setText(TexteDecalage(reglages.decalageCliche));
    controles.ModeleDecale->setText(reglages.modeleDecale);
    controles.FichiersAssocies->setChecked(reglages.fichiersAssocies);
}

// Leaves out tri, filtre, fichierAnnulation and fichiersAssocies, which a caller must take from
// the saved settings themselves.
ReglagesModele ModeleDesReglages(const ReglagesSauves& reglages) {
    ReglagesModele modele;
    modele.Modele = reglages.modele;
    modele.SansAccent = reglages.sansAccent;
    modele.SansEspa = reglages.sansEspa;
    modele.RempEspa = reglages.rempEspa;
    modele.RemplTexte = reglages.remplTexte;
    modele.TextRempla1 = reglages.textRempla1;
    modele.TextRempla2 = reglages.textRempla2;
    modele.heureFilm = reglages.heureFilm;
    modele.PremierNumero = reglages.premierNumero;
    modele.Extension = reglages.extension;
    modele.SansDate = reglages.sansDate;
    modele.DecalageCliche = reglages.decalageCliche;
    modele.ModeleDecale = reglages.modeleDecale;
    return modele;
}

// A line's position, counted from 1, gives its meaning. A short file sets only what it has: with
// five lines, everything up to remplTexte is set, and the two replacement texts and the sort order
// keep their values. Lines after the eighth are ignored.
void LitLignesReglages(const QStringList& lignes, ReglagesSauves& reglages) {
    const auto ligne = [&lignes](int numero) { return lignes.value(numero - 1); };
    const qsizetype nombre = lignes.size();
    if (nombre >= 1)
        reglages.modele = ligne(1);
    if (nombre >= 2)
        reglages.sansAccent = CaseDepuisLigne(ligne(2));
    if (nombre >= 3)
        reglages.sansEspa = CaseDepuisLigne(ligne(3));
    if (nombre >= 4)
        reglages.rempEspa = ligne(4);
    if (nombre >= 5)
        reglages.remplTexte = CaseDepuisLigne(ligne(5));
    if (nombre >= 6)
        reglages.textRempla1 = ligne(6);
    if (nombre >= 7)
        reglages.textRempla2 = ligne(7);
    if (nombre >= 8)
        reglages.tri = ligne(8);
}

// The order must match the numbers in LitLignesReglages. A line inserted in the middle would shift
// the meaning of those after it in files already written.
QStringList LignesReglages(const ReglagesSauves& reglages) {
    return {reglages.modele,
            LigneCase(reglages.sansAccent),
            LigneCase(reglages.sansEspa),
            reglages.rempEspa,
            LigneCase(reglages.remplTexte),
            reglages.textRempla1,
            reglages.textRempla2,
            reglages.tri};
}

// Lists the characters that Windows-1252 cannot hold, once each and in the order they are first
// met. For the single line "é€Ω→Ω" the result is Ω and →, since é and € exist in that code page.
QStringList CaracteresNonGardes(const QStringList& lignes) {
    QStringList perdus;
    for (const QString& ligne : lignes) {
        for (qsizetype i = 0; i < ligne.size(); ++i) {
            if (RepresentableEnWindows1252(ligne[i]))
                continue;
            // A character beyond 16 bits is one pair of surrogates, shown as one.
            const bool paire =
                ligne[i].isHighSurrogate() && i + 1 < ligne.size() && ligne[i + 1].isLowSurrogate();
            const QString caractere = ligne.mid(i, paire ? 2 : 1);
            // Steps over the second half of the pair, which would otherwise be listed again as a
            // character of its own.
            if (paire)
                ++i;
            if (!perdus.contains(caractere))
                perdus.append(caractere);
        }
    }
    return perdus;
}

// CaseDepuisLigne skips the leading space and stops at the trailing one, so both forms read back
// as they were written.
QString LigneCase(bool cochee) {
    return cochee ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ");
}

bool CaseDepuisLigne(const QString& ligne) {
    static const QRegularExpression nombre(QStringLiteral("^[ \\t]*(\\+?[0-9]*(\\.[0-9]*)?)"));
    const QString debut = nombre.match(ligne).captured(1);
    bool ok = false;
    const double valeur = debut.toDouble(&ok);
    return ok && valeur == 1.0;
}

QString CheminReglages(const QString& dossierProgramme, const QString& dossierConfiguration) {
    // From the folder's own bytes: its name need not be valid UTF-8.
    const CheminNatif programme = CheminNatif::depuisTexte(dossierProgramme);
    // An installed program (its data files in ../share/kalvimbra) never writes beside itself,
    // even for a user who may, such as root in /usr/bin.
    const bool portable = GenreDuChemin(programme) == GenreChemin::Dossier &&
                          EstInscriptible(programme) &&
                          FichierExiste(programme.enfant(QString(NomFichierModeles)));
    // The program's folder is chosen only when all three tests hold: it is a folder, it can be
    // written to and the models file lies in it.
    const QString dossier = portable ? dossierProgramme : dossierConfiguration;
    return QDir(dossier).filePath(QString::fromUtf8(NomFichierReglages));
}

QString CheminReglagesParDefaut() {
    return CheminReglages(DossierProgramme(),
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

// Takes the folder of the text settings file, so the choice made by CheminReglages holds for both
// files.
QString CheminReglagesFenetre(const QString& cheminReglages) {
    return QFileInfo(cheminReglages).dir().filePath(QString::fromUtf8(NomFichierReglagesFenetre));
}

// Returns with reglages and etat untouched when the file is absent, cannot be copied for QSettings
// or is refused by it. After that each key is handled alone, so a missing one does not affect the
// others.
void LitReglagesFenetre(const QString& chemin, ReglagesSauves& reglages, EtatFenetre& etat) {
    const FichierPourQSettings pourQt(chemin);
    if (pourQt.chemin().isEmpty() || !QFileInfo(pourQt.chemin()).isFile())
        return;
    QSettings fichier(pourQt.chemin(), QSettings::IniFormat);
    if (fichier.status() != QSettings::NoError)
        return;
    if (const QVariant valeur = fichier.value(CleDossier); valeur.isValid())
        etat.dossier = CheminDeValeur(valeur);
    if (const QVariant valeur = fichier.value(CleFiltre); valeur.canConvert<QString>())
        reglages.filtre = FiltreSauveAJour(valeur.toString());
    if (const QVariant valeur = fichier.value(CleFichierAnnulation); valeur.isValid())
        reglages.fichierAnnulation = valeur.toBool();
    // A word that names no choice (a file edited by hand) keeps the default.
    if (const QVariant valeur = fichier.value(CleHeureVideos); valeur.canConvert<QString>())
        reglages.heureFilm = HeureFilmDuMot(valeur.toString()).value_or(reglages.heureFilm);
    if (const QVariant valeur = fichier.value(ClePremierNumero); valeur.isValid()) {
        bool ok = false;
        const qint64 premier = valeur.toLongLong(&ok);
        // A text that is not a number, or a negative number, keeps the value already there; 0 is
        // accepted.
        if (ok && premier >= 0)
            reglages.premierNumero = premier;
    }
    if (const QVariant valeur = fichier.value(CleExtension); valeur.canConvert<QString>())
        reglages.extension =
            ValeurDuTexteSauve(kChoixExtension, valeur.toString()).value_or(reglages.extension);
    if (const QVariant valeur = fichier.value(CleSansDate); valeur.canConvert<QString>())
        reglages.sansDate =
            ValeurDuTexteSauve(kChoixSansDate, valeur.toString()).value_or(reglages.sansDate);
    // Unlike in LitControles, an unreadable offset keeps the earlier value here instead of
    // becoming 0.
    if (const QVariant valeur = fichier.value(CleDecalage); valeur.canConvert<QString>())
        reglages.decalageCliche =
            DecalageDepuisTexte(valeur.toString()).value_or(reglages.decalageCliche);
    if (const QVariant valeur = fichier.value(CleModeleDecale); valeur.canConvert<QString>())
        reglages.modeleDecale = valeur.toString();
    if (const QVariant valeur = fichier.value(CleFichiersAssocies); valeur.isValid())
        reglages.fichiersAssocies = valeur.toBool();
    if (const QVariant valeur = fichier.value(CleGeometrie);
        valeur.typeId() == QMetaType::QByteArray)
        etat.geometrie = valeur.toByteArray();
    // QSettings shows an array as a group. Without this test a file that has no such array would
    // empty the caller's list, since LitTableau would return nothing.
    const QStringList groupes = fichier.childGroups();
    if (groupes.contains(CleDossiersRecents))
        etat.dossiersRecents =
            LitTableau(fichier, CleDossiersRecents, CleChemin, DossiersRecentsMax, &CheminDeValeur);
    if (groupes.contains(CleModeles))
        etat.modeles = LitTableau(fichier, CleModeles, CleModele, ModelesRetenusMax, &Texte);
}

bool EcritReglagesFenetre(const QString& chemin, const ReglagesSauves& reglages,
                          const EtatFenetre& etat) {
    // Declared before the QSettings so as to be destroyed after it: the temporary folder, where
    // there is one, must still exist when the QSettings is done with its file.
    const FichierPourQSettings pourQt(chemin);
    if (pourQt.chemin().isEmpty())
        return false;
    QSettings fichier(pourQt.chemin(), QSettings::IniFormat);
    fichier.setValue(CleDossier, ValeurChemin(etat.dossier));
    EcritTableau(fichier, CleDossiersRecents, CleChemin, etat.dossiersRecents, &ValeurChemin);
    EcritTableau(fichier, CleModeles, CleModele, etat.modeles, &Valeur);
    fichier.setValue(CleFiltre, reglages.filtre);
    fichier.setValue(CleFichierAnnulation, reglages.fichierAnnulation);
    fichier.setValue(CleHeureVideos, MotHeureFilm(reglages.heureFilm).toString());
    fichier.setValue(ClePremierNumero, reglages.premierNumero);
    // The choices are stored as texts, not as enumeration numbers; LitReglagesFenetre looks the
    // texts up in the same tables.
    fichier.setValue(CleExtension,
                     QString::fromUtf16(ChoixDe(kChoixExtension, reglages.extension).texteSauve));
    fichier.setValue(CleSansDate,
                     QString::fromUtf16(ChoixDe(kChoixSansDate, reglages.sansDate).texteSauve));
    fichier.setValue(CleDecalage, TexteDecalage(reglages.decalageCliche));
    fichier.setValue(CleModeleDecale, reglages.modeleDecale);
    fichier.setValue(CleFichiersAssocies, reglages.fichiersAssocies);
    // An empty geometry is not written, so the one already in the file is kept.
    if (!etat.geometrie.isEmpty())
        fichier.setValue(CleGeometrie, etat.geometrie);
    // Writes now rather than in the destructor: status() can then tell of a failed write, and
    // remetEnPlace finds the new values in the copy.
    fichier.sync();
    return fichier.status() == QSettings::NoError && pourQt.remetEnPlace();
}

} // namespace kalvimbra
