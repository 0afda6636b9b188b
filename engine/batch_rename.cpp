#include "engine/batch_rename.h"

#include "engine/new_name.h"
#include "engine/undo_files.h"
#include "engine/undo_script.h"
#include "engine/worker_pool.h"
#include "support/files.h"
#include "support/name_index.h"
#include "support/sorted_list.h"
#include "support/system_reason.h"
#include "support/text.h"

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <unordered_map>

namespace kalvimbra {

namespace {

// The Doublon suffixes tried for one file before its name is reported taken.
constexpr int kEssaisDoublon = 100'000;

const QString kConfirmation = QStringLiteral("Êtes-vous sûr(e) de renommer les fichiers ?");
const QString kEcraserAnnulation =
    QStringLiteral("Le fichier permettant d'annuler le renommage existe déjà.\r\n"
                   "Si vous l'écrasez, le renommage précédent ne pourra plus être annulé.\r\n"
                   "Souhaitez-vous l'écraser ?");
const QString kAnnulationCreee =
    QStringLiteral("Un fichier permettant d'annuler le renommage a été créé dans le répertoire "
                   "des photos.\r\nIl se nomme ");
// Beside the POSIX script, named first, the batch file for Windows.
const QString kAnnulationsCreees =
    QStringLiteral("Deux fichiers permettant d'annuler le renommage ont été créés dans le "
                   "répertoire des photos.\r\nSur ce système, lancez %1 ; sous Windows, %2.");
const QString kNomInvalide = QStringLiteral("nom de fichier invalide");
const QString kFichierAnnulationListe =
    QStringLiteral("c'est un fichier d'annulation de ce renommage");
const QString kFichierAnnulationPrecedent =
    QStringLiteral("c'est un fichier d'annulation d'un renommage précédent");

// The positions of the files in the order of numbering: keys and positions side by side in two
// lists, the keys sorted with the positions following.
std::vector<qsizetype> OrdreDeNumerotation(const std::vector<FaitsListe>& faits) {
    ListeAuto positions;
    ListeAuto cles;
    const qsizetype total = static_cast<qsizetype>(faits.size());
    for (qsizetype index = 0; index < total; ++index) {
        positions.AjoutElement(QString::number(index), false, true);
        cles.AjoutElement(faits[static_cast<size_t>(index)].cle, false, true);
    }
    cles.TriRapideSuivi(positions, true);
    std::vector<qsizetype> ordre;
    ordre.reserve(static_cast<size_t>(total));
    for (qint32 index = 0; index < positions.NbElementsListe(); ++index)
        ordre.push_back(positions.RenvoieElement(index).toLongLong());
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

// The reading threads the run asks for. Where the request leaves it to NombreFilsLecture, the
// environment variable KALVIMBRA_FILS_LECTURE, when it holds a positive number, forces that many
// (as many as there are files at most): the tests run with 2 and with the processor count, so
// that the interleavings of a two-core machine are tried on any machine.
int FilsLectureDemandes(int demande) {
    if (demande > 0)
        return demande;
    bool lu = false;
    const int force = qEnvironmentVariableIntValue("KALVIMBRA_FILS_LECTURE", &lu);
    return lu && force > 0 ? force : demande;
}

// What the run knows of the folder's names: a case-folded index, kept up to date by the renames
// it does (or, in a dry run, pretends to do).
class EtatDossier {
public:
    EtatDossier(SystemeFichiers& systeme, QString dossier)
        : systeme_(systeme), dossier_(std::move(dossier)) {}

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

    bool occupe(const NomNatif& nom) const { return index_.occupe(nom); }

    void ajoute(const NomNatif& nom) {
        if (!index_.occupe(nom))
            index_.ajoute(nom);
    }

    void renomme(const NomNatif& ancien, const NomNatif& nouveau) {
        index_.retire(ancien);
        index_.ajoute(nouveau);
    }

private:
    SystemeFichiers& systeme_;
    QString dossier_;
    IndexNoms index_;
    qsizetype longueurMaximale_ = 0;
};

// One run of the command, from the sorted list to the last file.
class Renommage {
public:
    Renommage(const DemandeRenommage& demande, Dialogues& dialogues, Progression& progression,
              SystemeFichiers& systeme, ResultatRenommage& resultat)
        : demande_(demande), dialogues_(dialogues), progression_(progression), systeme_(systeme),
          resultat_(resultat), Repert_(AjouteSeparateur(demande.dossier)),
          dossier_(systeme, demande.dossier), annulation_(systeme, demande.dossier),
          nomsAnnulation_(annulation_.noms()) {}

    // The whole run, top to bottom: its questions, its inputs read once, the facts of every file
    // (on worker threads), the order of numbering, the new names (on worker threads too), the
    // renames one after another, its end.
    void execute() {
        if (!prepare())
            return;
        resultat_.lance = true;
        const ContexteNommage contexte = chargeEntrees();
        const int fils =
            NombreFilsLecture(FilsLectureDemandes(demande_.filsLecture), demande_.fichiers.size());
        const std::vector<FaitsListe> faits =
            RassembleFaits(contexte, demande_.dossier, demande_.fichiers, demande_.tri, fils);
        resultat_.cliches.reserve(faits.size());
        for (const FaitsListe& fichier : faits)
            resultat_.cliches.push_back({fichier.lus.cliche, fichier.lus.sourceCliche});
        const std::vector<qsizetype> ordre = OrdreDeNumerotation(faits);
        const std::vector<NomGenere> noms = nomsDansLOrdre(contexte, faits, ordre, fils);
        renommeDansLOrdre(contexte, faits, ordre, noms);
        termine();
    }

private:
    bool ecritAnnulation() const { return demande_.fichierAnnulation && !demande_.simulation; }

    // The questions, the hold on the undo files and the folder's names; false when the run must
    // not start.
    bool prepare() {
        const bool reel = !demande_.simulation;
        if (reel && !dialogues_.demandeOuiNon(kConfirmation))
            return false;
        // Held for the whole run, even by a run that does not write them: a run that writes
        // them never works beside another run in the folder. A dry run checks the same and
        // lets go.
        QString message;
        if (!annulation_.tiens(ecritAnnulation(), demande_.fichierAnnulation, message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            return false;
        }
        if (const QString laissees = annulation_.reservationsLaissees(); !laissees.isEmpty())
            dialogues_.affiche(laissees, IconeMessage::Avertissement);
        if (!reel)
            annulation_.relache();
        if (ecritAnnulation() && annulation_.existent() &&
            !dialogues_.demandeOuiNon(kEcraserAnnulation))
            return false;
        if (!dossier_.lit(message)) {
            dialogues_.affiche(message, IconeMessage::Erreur);
            return false;
        }
        // A dry run keeps the undo files' names out of the way, as a real run would, but writes
        // nothing.
        if (demande_.fichierAnnulation) {
            for (const NomNatif& nom : annulation_.noms())
                dossier_.ajoute(nom);
        }
        return true;
    }

    // The catalogue (unless the front end gave it) and the display rules, read once for the run.
    ContexteNommage chargeEntrees() const {
        ContexteNommage contexte =
            ContexteCharge(demande_.reglages, static_cast<int>(demande_.fichiers.size()),
                           demande_.cheminExifIni, demande_.catalogue);
        contexte.systeme = &systeme_;
        contexte.dialogues = &dialogues_;
        return contexte;
    }

    // The new name of each file in the order of numbering, made ahead: a name depends on nothing
    // but the file's facts and its place. The renames then take them in turn and show each
    // file's message at that moment, as a name made there would.
    std::vector<NomGenere> nomsDansLOrdre(const ContexteNommage& contexte,
                                          const std::vector<FaitsListe>& faits,
                                          const std::vector<qsizetype>& ordre, int fils) const {
        std::vector<NomGenere> noms(ordre.size());
        EnParallele(ordre.size(), fils, [&](std::size_t position) {
            const std::size_t index = static_cast<std::size_t>(ordre[position]);
            if (faits[index].lus.existe) {
                noms[position] = NomDesFaits(contexte, Repert_, demande_.fichiers[index],
                                             static_cast<qint32>(position), faits[index].lus);
            }
        });
        return noms;
    }

    void renommeDansLOrdre(const ContexteNommage& contexte, const std::vector<FaitsListe>& faits,
                           const std::vector<qsizetype>& ordre,
                           const std::vector<NomGenere>& noms) {
        const int total = static_cast<int>(ordre.size());
        qsizetype position = 0;
        for (; position < total; ++position) {
            const std::size_t index = static_cast<size_t>(ordre[position]);
            if (!traiteFichier(contexte, demande_.fichiers[index], faits[index].lus,
                               noms[static_cast<std::size_t>(position)],
                               static_cast<qint32>(position))) {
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
    }

    void termine() {
        // Undo files exist only where something was renamed.
        const bool annulationEcrite = ecritAnnulation() && annulation_.creees();
        if (annulationEcrite) {
            resultat_.fichierAnnulation = annulation_.cheminNomme();
            resultat_.annulationRemplacee = annulation_.remplacees();
        }
        progression_.fichiersTraites(resultat_);

        if (annulationEcrite) {
            QString message;
            if (!annulation_.termine(!resultat_.interrompu, message))
                dialogues_.affiche(message, IconeMessage::Erreur);
            const std::vector<NomNatif> noms = annulation_.noms();
            const QString annonce =
                noms.size() > 1
                    ? kAnnulationsCreees.arg(resultat_.fichierAnnulation, noms.back().texte())
                    : kAnnulationCreee + resultat_.fichierAnnulation + ".";
            dialogues_.affiche(annonce, IconeMessage::Information);
        }
    }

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

    void nonTrouve(const NomNatif& Nom) {
        ajouteLigne(Nom, {}, IssueFichier::NonTrouve, Nom.texte() + " non trouvé !");
    }

    // One file of the run, in its turn: the checks of its new name, the rename and its report
    // line; false when the run must stop.
    // The name with the first Doublon suffix ("-2", "-3"...) that no file of the folder holds,
    // for a template with a Doublon variable whose first name is taken by another file; the name
    // as it was otherwise. Each first name goes on from the suffix its last file took.
    void prendDoublon(const ContexteNommage& contexte, const NomNatif& Nom, const FaitsLus& faits,
                      qint32 position, NomGenere& genere, NomNatif& nouveau) {
        if (!genere.avecDoublon || !dossier_.occupe(nouveau) || MemeNomSaufCasse(nouveau, Nom))
            return;
        const QString premier = MajusculesSimples(nouveau.texte());
        qint64& suivant = doublonsSuivants_[premier];
        suivant = std::max<qint64>(suivant, 2);
        // Bounded: options that take the suffix out of the name would make every try the same
        // name, taken.
        for (int essais = 0; essais < kEssaisDoublon; ++essais, ++suivant) {
            NomGenere autre = NomDesFaits(contexte, Repert_, Nom, position, faits,
                                          u'-' + QString::number(suivant));
            if (!autre.ok())
                return;
            const NomNatif candidat = NomNatif::depuisTexte(
                NomAvecExtension(autre.nom, Nom.texte(), demande_.reglages.Extension));
            if (!dossier_.occupe(candidat) || MemeNomSaufCasse(candidat, Nom)) {
                genere = std::move(autre);
                nouveau = candidat;
                ++suivant;
                return;
            }
        }
    }

    bool traiteFichier(const ContexteNommage& contexte, const NomNatif& Nom, const FaitsLus& faits,
                       NomGenere genere, qint32 position) {
        // Not in the index: gone before the run began, or renamed by it already (a name listed
        // twice).
        if (!faits.existe || !dossier_.occupe(Nom)) {
            nonTrouve(Nom);
            return true;
        }
        if (EstFichierAnnulation(Nom)) {
            refuse(Nom, {},
                   demande_.fichierAnnulation ? kFichierAnnulationListe
                                              : kFichierAnnulationPrecedent);
            return true;
        }
        MontreMessageCliche(contexte, faits);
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
        if (genere.gardeSonNom) {
            ajouteLigne(Nom, {}, IssueFichier::GardeSansDate, LigneGardeSansDate(Nom.texte()));
            return true;
        }
        NomNatif nouveau = NomNatif::depuisTexte(
            NomAvecExtension(genere.nom, Nom.texte(), demande_.reglages.Extension));
        prendDoublon(contexte, Nom, faits, position, genere, nouveau);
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
        if (fait.code == ENOENT) {
            // Gone since its facts were read.
            nonTrouve(Nom);
            return true;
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
    const QString Repert_; // the folder in texts; the file system is given demande_.dossier
    EtatDossier dossier_;
    FichiersAnnulation annulation_;
    const IndexNoms nomsAnnulation_;
    std::unordered_map<QString, qint64> doublonsSuivants_; // first name, upper-cased -> suffix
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
