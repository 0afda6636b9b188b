#include "engine/batch_rename.h"

#include "engine/new_name.h"
#include "engine/undo_files.h"
#include "engine/undo_script.h"
#include "support/files.h"
#include "support/name_index.h"
#include "support/sorted_list.h"
#include "support/system_reason.h"
#include "support/text.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace kalvimbra {

namespace {

const QString kConfirmation = QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ?");
const QString kEcraserAnnulation =
    QStringLiteral("Le fichier permettant d'annuler le renommage existe déjà.\r\n"
                   "Souhaitez-vous l'écraser ?");
const QString kAnnulationCreee =
    QStringLiteral("Un fichier permettant d'annuler le renommage a été créé dans le répertoire "
                   "des photos.\r\nIl se nomme ");
const QString kNomInvalide = QStringLiteral("nom de fichier invalide");
const QString kFichierAnnulationListe =
    QStringLiteral("c'est un fichier d'annulation de ce renommage");
const QString kFichierAnnulationPrecedent =
    QStringLiteral("c'est un fichier d'annulation d'un renommage précédent");

// The positions of the files in the order of numbering: keys and positions side by side in two
// lists, the keys sorted with the positions following.
std::vector<qsizetype> OrdreDeNumerotation(const DemandeRenommage& demande,
                                           const ContexteNommage& contexte, const QString& Repert,
                                           SystemeFichiers& systeme) {
    ListeAuto noms;
    ListeAuto cles;
    const qsizetype total = static_cast<qsizetype>(demande.fichiers.size());
    for (qsizetype index = 0; index < total; ++index) {
        const NomNatif& Nom = demande.fichiers[static_cast<size_t>(index)];
        noms.AjoutElement(QString::number(index), false, true);
        switch (demande.tri) {
        case TriFichiers::ParNom:
            cles.AjoutElement(Nom.texte(), false, true);
            break;
        case TriFichiers::ParDateCliche:
            if (contexte.memoire)
                contexte.memoire->place(index);
            cles.AjoutElement(CleDateHeure(ChampsDateCliche(contexte, Repert, Nom)), false, true);
            break;
        case TriFichiers::ParDateCreation: {
            const DatesFichier dates = systeme.dates(demande.dossier, Nom);
            cles.AjoutElement(CleDateHeure(dates.ok ? dates.creation : DateZero()), false, true);
            break;
        }
        }
    }
    cles.TriRapideSuivi(noms, true);
    std::vector<qsizetype> ordre;
    ordre.reserve(static_cast<size_t>(total));
    for (qint32 index = 0; index < noms.NbElementsListe(); ++index)
        ordre.push_back(noms.RenvoieElement(index).toLongLong());
    return ordre;
}

// A new name that can only ever name a file of this folder.
bool EstNouveauNomSimple(const NomNatif& nom) {
    return EstNomSimple(nom) && !nom.octets.contains('\\');
}

// The new name is the file's own but for case. The bytes of a name that are not part of valid
// UTF-8 are characters that no case mapping changes.
bool MemeNomSaufCasse(const NomNatif& nouveau, const NomNatif& ancien) {
    return MajusculesSimples(nouveau.texte()) == MajusculesSimples(ancien.texte());
}

// What the run knows of the folder's names: the case-folded index and, for a dry run, the
// renames it only pretended to do.
class EtatDossier {
public:
    EtatDossier(SystemeFichiers& systeme, QString dossier, bool simulation)
        : systeme_(systeme), dossier_(std::move(dossier)), simulation_(simulation) {}

    bool lit(QString& message) {
        Resultat erreur;
        const std::vector<NomNatif> noms = systeme_.nomsDuDossier(dossier_, erreur);
        if (!erreur.ok()) {
            message = QStringLiteral("Impossible de lire le dossier ") + dossier_ + " : " +
                      erreur.raison + ".";
            return false;
        }
        index_ = IndexNoms(noms);
        longueurMaximale_ = systeme_.longueurMaximaleNom(dossier_);
        return true;
    }

    // Longer than the folder's file system takes: the rename would be refused.
    bool tropLong(const NomNatif& nom) const {
        return longueurMaximale_ > 0 && nom.octets.size() > longueurMaximale_;
    }

    bool existe(const NomNatif& nom) {
        if (simulation_) {
            if (apparus_.contains(nom.octets))
                return true;
            if (disparus_.contains(nom.octets))
                return false;
        }
        return systeme_.existe(dossier_, nom);
    }

    // existe, learnt from the file's dates where they can be read (one query instead of two);
    // `dates` then holds them, ok or not, for NouveauNom. Left empty where existe alone decides.
    bool existeAvecDates(const NomNatif& nom, std::optional<DatesFichier>& dates) {
        if (simulation_ && (apparus_.contains(nom.octets) || disparus_.contains(nom.octets)))
            return existe(nom);
        DatesFichier lues = systeme_.dates(dossier_, nom);
        if (!lues.ok && !systeme_.existe(dossier_, nom))
            return false;
        dates = std::move(lues);
        return true;
    }

    bool occupe(const NomNatif& nom) const { return index_.occupe(nom); }

    void ajoute(const NomNatif& nom) {
        if (!index_.occupe(nom))
            index_.ajoute(nom);
    }

    void renomme(const NomNatif& ancien, const NomNatif& nouveau) {
        index_.retire(ancien);
        index_.ajoute(nouveau);
        if (simulation_) {
            apparus_.remove(ancien.octets);
            disparus_.insert(ancien.octets);
            disparus_.remove(nouveau.octets);
            apparus_.insert(nouveau.octets);
        }
    }

private:
    SystemeFichiers& systeme_;
    QString dossier_;
    bool simulation_;
    IndexNoms index_;
    qsizetype longueurMaximale_ = 0;
    QSet<QByteArray> apparus_;
    QSet<QByteArray> disparus_;
};

// One run of the command, from the sorted list to the last file.
class Renommage {
public:
    Renommage(const DemandeRenommage& demande, Dialogues& dialogues, Progression& progression,
              SystemeFichiers& systeme, ResultatRenommage& resultat)
        : demande_(demande), dialogues_(dialogues), progression_(progression), systeme_(systeme),
          resultat_(resultat), Repert_(AjouteSeparateur(demande.dossier)),
          dossier_(systeme, demande.dossier, demande.simulation),
          annulation_(systeme, demande.dossier), nomsAnnulation_(annulation_.noms()) {
        contexte_.reglages = demande.reglages;
        contexte_.nombreFichiersListe = static_cast<int>(demande.fichiers.size());
        contexte_.systeme = &systeme;
        contexte_.dialogues = &dialogues;
        contexte_.cheminExifIni = demande.cheminExifIni;
        contexte_.memoire = &memoire_;
    }

    void execute() {
        const bool reel = !demande_.simulation;
        // A dry run keeps the undo files' names out of the way, as a real run would, but writes
        // nothing.
        const bool avecAnnulation = demande_.fichierAnnulation;
        const bool ecritAnnulation = avecAnnulation && reel;
        if (reel && !dialogues_.demandeOuiNon(kConfirmation))
            return;
        // Held for the whole run, even by a run that does not write them: a run that writes
        // them never works beside another run in the folder. A dry run checks the same and
        // lets go.
        QString message;
        if (!annulation_.tiens(ecritAnnulation, avecAnnulation, message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            return;
        }
        if (const QString laissees = annulation_.reservationsLaissees(); !laissees.isEmpty())
            dialogues_.affiche(laissees, IconeMessage::Avertissement);
        if (!reel)
            annulation_.relache();
        if (ecritAnnulation && annulation_.existent() &&
            !dialogues_.demandeOuiNon(kEcraserAnnulation))
            return;
        if (!dossier_.lit(message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            return;
        }
        if (avecAnnulation) {
            for (const NomNatif& nom : annulation_.noms())
                dossier_.ajoute(nom);
        }
        resultat_.lance = true;

        // Each photo's shot date is read once: the sort keeps it for the new name.
        memoire_.enregistre(demande_.tri == TriFichiers::ParDateCliche);
        if (memoire_.enregistre())
            memoire_.prevoit(static_cast<qsizetype>(demande_.fichiers.size()));
        const std::vector<qsizetype> ordre =
            OrdreDeNumerotation(demande_, contexte_, Repert_, systeme_);
        memoire_.enregistre(false);
        const int total = static_cast<int>(ordre.size());
        qsizetype position = 0;
        for (; position < total; ++position) {
            const NomNatif& Nom = demande_.fichiers[static_cast<size_t>(ordre[position])];
            memoire_.place(ordre[position]);
            if (!traiteFichier(Nom, static_cast<qint32>(position))) {
                ++position;
                break;
            }
            progression_.avance(static_cast<int>(position + 1), total);
            if (position + 1 < total && progression_.arretDemande()) {
                resultat_.interrompu = true;
                ++position;
                break;
            }
        }
        for (; position < total; ++position) {
            resultat_.fichiers.push_back({demande_.fichiers[static_cast<size_t>(ordre[position])],
                                          {},
                                          IssueFichier::NonTraite});
        }

        // Undo files exist only where something was renamed.
        const bool annulationEcrite = ecritAnnulation && annulation_.creees();
        if (annulationEcrite) {
            resultat_.fichierAnnulation = annulation_.cheminNomme();
            resultat_.annulationRemplacee = annulation_.remplacees();
        }
        progression_.fichiersTraites(resultat_);

        if (annulationEcrite) {
            if (!annulation_.termine(message))
                dialogues_.affiche(message, IconeMessage::Erreur);
            dialogues_.affiche(kAnnulationCreee + resultat_.fichierAnnulation + ".",
                               IconeMessage::Information);
        }
    }

private:
    // A listed file that bears an undo file's name (case ignored) keeps it: this run writes it,
    // or it is the way back of an earlier run.
    bool EstFichierAnnulation(const NomNatif& nom) const { return nomsAnnulation_.occupe(nom); }

    void ajouteLigne(const NomNatif& ancien, const NomNatif& nouveau, IssueFichier issue,
                     const QString& ligne) {
        resultat_.rapport.append(ligne);
        progression_.ligneRapport(ligne);
        resultat_.fichiers.push_back({ancien, nouveau, issue});
    }

    void refuse(const NomNatif& Nom, const NomNatif& nouveau, const QString& raison) {
        ajouteLigne(Nom, nouveau, IssueFichier::Refuse,
                    Nom.texte() + QStringLiteral(" n'a pas pu être renommé : ") + raison);
    }

    void refuseSansAnnulation(const NomNatif& Nom, const NomNatif& nouveau, const QString& raison) {
        refuse(Nom, nouveau,
               QStringLiteral("le fichier d'annulation n'a pas pu être écrit (") + raison + ")");
    }

    // One step 10 of the run, this file's outcome recorded; false when the run must stop.
    bool traiteFichier(const NomNatif& Nom, qint32 t) {
        std::optional<DatesFichier> dates;
        if (!dossier_.existeAvecDates(Nom, dates)) {
            ajouteLigne(Nom, {}, IssueFichier::NonTrouve, Nom.texte() + " non trouvé !");
            return true;
        }
        if (EstFichierAnnulation(Nom)) {
            refuse(Nom, {},
                   demande_.fichierAnnulation ? kFichierAnnulationListe
                                              : kFichierAnnulationPrecedent);
            return true;
        }
        const NomGenere genere = dates ? NouveauNom(contexte_, Repert_, Nom, t, *dates)
                                       : NouveauNom(contexte_, Repert_, Nom, t);
        if (!genere.ok()) {
            if (genere.genreErreur == ErreurNom::DatesIllisibles) {
                refuse(Nom, {}, genere.erreur);
                return true;
            }
            dialogues_.affiche(genere.erreur, IconeMessage::Erreur);
            resultat_.interrompu = true;
            resultat_.fichiers.push_back({Nom, {}, IssueFichier::NonTraite});
            return false;
        }
        const QString nouveauTexte = genere.nom + "." + ExtensionFichier(Nom.texte());
        const NomNatif nouveau = NomNatif::depuisTexte(nouveauTexte);
        if (!EstNouveauNomSimple(nouveau)) {
            refuse(Nom, nouveau, kNomInvalide);
            return true;
        }
        if (dossier_.tropLong(nouveau)) {
            refuse(Nom, nouveau, RaisonSysteme(ENAMETOOLONG));
            return true;
        }
        if (dossier_.occupe(nouveau)) {
            if (MemeNomSaufCasse(nouveau, Nom))
                ajouteLigne(Nom, nouveau, IssueFichier::DejaSelonModele,
                            genere.nom + " déjà selon le modèle.");
            else
                ajouteLigne(Nom, nouveau, IssueFichier::ExisteDeja, genere.nom + " existe déjà !");
            return true;
        }
        return renomme(Nom, nouveau, genere.nom);
    }

    bool renomme(const NomNatif& Nom, const NomNatif& nouveau, const QString& nouvelleBase) {
        const QString ligneRenomme = Nom.texte() + " -> " + nouveau.texte();
        if (demande_.simulation) {
            dossier_.renomme(Nom, nouveau);
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            return true;
        }
        QString message;
        QString raison;
        if (demande_.fichierAnnulation && !annulation_.cree(message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            resultat_.fichiers.push_back({Nom, {}, IssueFichier::NonTraite});
            return false;
        }
        if (demande_.fichierAnnulation &&
            !annulation_.annonceRenommage(nouveau, Nom, message, raison)) {
            refuseSansAnnulation(Nom, nouveau, raison);
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            return false;
        }
        AvantReservation avantReservation;
        bool reservationNonAnnoncee = false;
        if (demande_.fichierAnnulation) {
            avantReservation = [&] {
                reservationNonAnnoncee =
                    !annulation_.annonceReservation(nouveau, Nom, message, raison);
                return !reservationNonAnnoncee;
            };
        }
        const Resultat fait =
            systeme_.renommeSansEcraser(demande_.dossier, Nom, nouveau, avantReservation);
        if (!fait.ok())
            annulation_.oublieDernierRenommage();
        if (reservationNonAnnoncee) {
            refuseSansAnnulation(Nom, nouveau, raison);
            dialogues_.affiche(message, IconeMessage::Erreur);
            resultat_.interrompu = true;
            return false;
        }
        if (fait.code == EEXIST) {
            // Taken between the index and the rename: it is there now.
            dossier_.ajoute(nouveau);
            ajouteLigne(Nom, nouveau, IssueFichier::ExisteDeja, nouvelleBase + " existe déjà !");
            return true;
        }
        if (!fait.ok()) {
            refuse(Nom, nouveau, fait.raison);
            return true;
        }
        dossier_.renomme(Nom, nouveau);
        if (!demande_.fichierAnnulation) {
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            return true;
        }
        if (annulation_.confirmeRenommage(nouveau, Nom, message, raison)) {
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            return true;
        }
        // The undo file must show every rename that took place: this one is taken back.
        const Resultat retour = systeme_.renommeSansEcraser(demande_.dossier, nouveau, Nom);
        if (retour.ok()) {
            dossier_.renomme(nouveau, Nom);
            annulation_.oublieDernierRenommage();
            refuseSansAnnulation(Nom, nouveau, raison);
        } else {
            ajouteLigne(Nom, nouveau, IssueFichier::Renomme, ligneRenomme);
            message += QStringLiteral("\r\nLe fichier ") + nouveau.texte() +
                       QStringLiteral(" n'a pas pu reprendre son nom ") + Nom.texte() + " : " +
                       retour.raison + ".";
        }
        dialogues_.affiche(message, IconeMessage::Erreur);
        resultat_.interrompu = true;
        return false;
    }

    const DemandeRenommage& demande_;
    Dialogues& dialogues_;
    Progression& progression_;
    SystemeFichiers& systeme_;
    ResultatRenommage& resultat_;
    const QString Repert_;
    MemoireDatesCliche memoire_;
    ContexteNommage contexte_;
    EtatDossier dossier_;
    FichiersAnnulation annulation_;
    const IndexNoms nomsAnnulation_;
};

} // namespace

ResultatRenommage RenommeFichiers(const DemandeRenommage& demande, Dialogues& dialogues,
                                  Progression& progression, SystemeFichiers& systeme) {
    ResultatRenommage resultat;
    if (demande.fichiers.empty())
        return resultat;
    Renommage(demande, dialogues, progression, systeme, resultat).execute();
    // The run is over: the folder is no longer held open, so that its volume can be unmounted.
    systeme.relacheDossier();
    return resultat;
}

QString LigneArret(const ResultatRenommage& resultat) {
    const auto restants = std::count_if(
        resultat.fichiers.begin(), resultat.fichiers.end(),
        [](const ResultatFichier& fichier) { return fichier.issue == IssueFichier::NonTraite; });
    if (restants == 0)
        return {};
    return QStringLiteral("Renommage arrêté : %1 fichier%2 non traité%2.")
        .arg(restants)
        .arg(restants > 1 ? QStringLiteral("s") : QString());
}

} // namespace kalvimbra
