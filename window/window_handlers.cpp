// SPDX-License-Identifier: GPL-3.0-or-later
// The window's handlers: browsing, preview, the example refresh, the rename and the link.

#include "engine/new_name.h"
#include "engine/rename_plan.h"
#include "support/files.h"
#include "support/folder_listing.h"
#include "support/program_folder.h"
#include "window/folder_controls.h"
#include "window/main_window.h"
#include "window/message_boxes.h"
#include "window/plan_table.h"
#include "window/preview_image.h"
#include "window/preview_messages.h"
#include "window/progress_dialog.h"
#include "window/report_list.h"
#include "window/run_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace kalvimbra {

namespace {

// The window's preview loader, made at the first preview: it shows each picture in Image1 as
// soon as it is ready.
ChargeurApercu& ChargeurDe(QWidget& fenetre, QLabel* Image1) {
    if (auto* chargeur = fenetre.findChild<ChargeurApercu*>(QString(), Qt::FindDirectChildrenOnly))
        return *chargeur;
    auto* chargeur = new ChargeurApercu(&fenetre);
    QObject::connect(chargeur, &ChargeurApercu::pret, Image1,
                     [Image1](const QImage& image, const QString& message) {
                         if (image.isNull()) {
                             Image1->clear();
                             Image1->setWordWrap(true);
                             Image1->setText(message);
                             return;
                         }
                         QPixmap dessin = QPixmap::fromImage(image);
                         dessin.setDevicePixelRatio(Image1->devicePixelRatioF());
                         Image1->setPixmap(dessin);
                     });
    return *chargeur;
}

// The run's progress, stopped from its dialog or from a shot-date message (Esc, then Yes).
class ProgressionRenommage : public ProgressionFenetre {
public:
    ProgressionRenommage(QWidget* parent, const MessagesRenommage& messages,
                         std::function<void()> auDebut, FinDesFichiers aLaFin)
        : ProgressionFenetre(parent, std::move(auDebut), std::move(aLaFin)), messages_(messages) {}
    bool arretDemande() override {
        return messages_.arretDemande() || ProgressionFenetre::arretDemande();
    }

private:
    const MessagesRenommage& messages_;
};

// "Prise de vue : 29/11/2003 07:55:00, d'après EXIF, ..." and where it came from, or for a file
// without one the date its name is made with.
QString TexteDatePriseVue(const FaitsLus& faits) {
    const QString date = TexteDateHeure(faits.cliche);
    if (faits.sourceCliche == SourceDateCliche::Aucune)
        return QStringLiteral("Prise de vue : pas de date, le nom prend le ") + date;
    return QStringLiteral("Prise de vue : ") + date + QStringLiteral(", d'après ") +
           LibelleSourceDateCliche(faits.sourceCliche);
}

} // namespace

ReglagesModele frmPrincipal::reglagesModele() const {
    ReglagesModele reglages = ModeleDesReglages(LitControles(controlesReglages()));
    reglages.Dossier = dossierFichiers_.texte();
    reglages.CheminParametres = CheminParametres_;
    return reglages;
}

CheminNatif frmPrincipal::cheminExifIni() const {
    return donnees_.enfant(QString(NomFichierExifIni));
}

void frmPrincipal::appliqueNomGenere(const NomGenere& resultat, const Catalogue* catalogue) {
    Command1->setEnabled(resultat.ok() && resultat.assezPrecis);
    Command2->setEnabled(resultat.ok());
    if (!resultat.ok()) {
        Label2->setText(TexteAffichable(resultat.erreur));
        return;
    }
    // Beside the judgement, the texts in angle brackets that name no variable: a mistyped token
    // stays in every name as text.
    QStringList textes;
    if (!resultat.assezPrecis)
        textes.append(QString::fromUtf8(TextePasAssezPrecis));
    if (catalogue) {
        if (const QString inconnues =
                TexteVariablesInconnues(VariablesInconnues(*catalogue, Combo1->currentText()));
            !inconnues.isEmpty())
            textes.append(inconnues);
    }
    Label2->setText(TexteAffichable(textes.join(QStringLiteral(" — "))));
}

void frmPrincipal::CacheImage() {
    for (QWidget* controle : {NomAncien, Image1, Devient, NomNouveau, DatePriseVue})
        controle->hide();
}

void frmPrincipal::MontreImage() {
    for (QWidget* controle : {NomAncien, Image1, Devient, NomNouveau, DatePriseVue})
        controle->show();
}

namespace {

// The new name of `nom`, a member of `groupe` (or a file on its own when null), for the main
// file's new base `base`.
QString NouveauNomDansLeGroupe(const QString& base, const NomNatif& nom,
                               const GroupeFichiers* groupe, CasseExtension extension) {
    if (!groupe)
        return NomAvecExtension(base, nom.texte(), extension);
    std::vector<EntreePlan> membres;
    for (const MembreGroupe& membre : groupe->membres) {
        EntreePlan& entree = membres.emplace_back();
        entree.ancien = membre.nom;
        entree.prolonge = membre.prolonge;
    }
    const std::vector<NomNatif> noms = NomsDuGroupe(base, membres, extension);
    for (std::size_t k = 0; k < membres.size(); ++k) {
        if (membres[k].ancien == nom)
            return noms[k].texte();
    }
    return NomAvecExtension(base, nom.texte(), extension);
}

// "+ IMG_0042.CR3.xmp, IMG_0042.MOV": the other members of the group, that follow.
QString TexteCompagnons(const GroupeFichiers& groupe, const NomNatif& nom) {
    QStringList autres;
    for (const MembreGroupe& membre : groupe.membres) {
        if (!(membre.nom == nom))
            autres.append(membre.nom.texteAffiche());
    }
    return QStringLiteral("+ ") + autres.join(QStringLiteral(", "));
}

} // namespace

void frmPrincipal::Drive1_Change() {
    const QString lecteur = Drive1->currentText();
    // The folder list moves to the drive's root, or stays where it is when the drive is not
    // ready; moving runs the folder change.
    if (LecteurDuDossier(Dir1->dossier()) != lecteur && !Dir1->definitDossier(lecteur))
        return;
    if (dossierFichiers_ != Dir1->chemin())
        ChargeListeFichiers(Dir1->chemin());
}

// The drive list and the path field show the folder of Dir1.
void frmPrincipal::MontreDossier() {
    const QString lecteur = LecteurDuDossier(Dir1->dossier());
    if (Drive1->currentText() != lecteur) {
        if (Drive1->findText(lecteur) < 0)
            Drive1->addItem(lecteur);
        Drive1->setCurrentIndex(Drive1->findText(lecteur));
    }
    AfficheChemin();
}

void frmPrincipal::Dir1_Change() {
    MontreDossier();
    if (!ChargeListeFichiers(Dir1->chemin()))
        return;
    List1->clear(); // the report was another folder's
    if (File1->count() != 0) {
        AjouteDossierRecent(Dir1->dossier());
        File1->setCurrentRow(0);
        MontreImage();
    } else {
        CacheImage();
    }
    Combo1_Click();
}

void frmPrincipal::Text1_Change() {
    const QString precedent = filtreFichiers_;
    filtreFichiers_ = Text1->text();
    if (!RelitListeFichiers())
        filtreFichiers_ = precedent;
}

void frmPrincipal::File1_Click(bool nouvelleSelection) {
    const int position = File1->currentRow();
    if (position < 0) {
        ChargeurDe(*this, Image1).oublie();
        Image1->clear();
        NomAncien->setText(QStringLiteral("-"));
        NomNouveau->setText(QStringLiteral("-"));
        Devient->clear();
        DatePriseVue->clear();
        return;
    }
    const QString Repert = AjouteSeparateur(dossierFichiers_.texte());
    const NomNatif nom = NomDeLigne(*File1, position);
    NomAncien->setText(nom.texteAffiche());
    Devient->setText(QStringLiteral("devient :"));

    messagesApercu_->avantApercu(Repert + nom.texte(), nouvelleSelection);
    // One refresh reads the data files once.
    ContexteNommage contexte =
        ContexteCharge(reglagesModele(), File1->count(), cheminExifIni(), *systeme_);
    contexte.dialogues = messagesApercu_.get();
    // A companion is named with its group's main file, whose facts sort and name the group.
    const qint32 rang = rangDansLeRenommage(position);
    rangApercu_ = rang;
    // The numbers are as wide as the last one: the last group's, where there are groups.
    if (!groupes_.empty())
        contexte.nombreFichiersListe = static_cast<int>(groupes_.size());
    const GroupeFichiers* groupe = groupeDuFichier(position);
    const NomNatif& nommant = groupe ? groupe->membres.front().nom : nom;
    const FaitsLus faits = LitFaits(contexte, dossierFichiers_, nommant);
    const NomGenere resultat = NouveauNom(contexte, Repert, nommant, rang, faits);
    // Nothing of the folder is held open between previews: a card only looked at can be ejected.
    systeme_->relacheDossier();
    appliqueNomGenere(resultat, contexte.catalogue.catalogue.get());
    // A photo without a shot date that keeps its name shows it unchanged.
    QString nouveau = !resultat.ok() ? QStringLiteral("-")
                      : resultat.gardeSonNom
                          ? nom.texteAffiche()
                          : TexteAffichable(NouveauNomDansLeGroupe(
                                resultat.nom, nom, groupe, contexte.modele.reglages.Extension));
    Label4_0->setText(nouveau);
    if (groupe)
        nouveau += u'\n' + TexteCompagnons(*groupe, nom);
    NomNouveau->setText(nouveau);
    DatePriseVue->setText(faits.existe ? TexteDatePriseVue(faits) : QString());
    AfficheImage(Repert + nom.texte());
}

// The running number that the run gives the file at `position` of the list is this place + 1:
// the order of the chosen sort, read once for the list (the sort by name reads no file), and,
// with the files associated, its group's place.
qint32 frmPrincipal::rangDansLeRenommage(int position) {
    const TriFichiers tri = triChoisi();
    const bool associes = FichiersAssocies->isChecked();
    if (rangs_.size() != std::size_t(File1->count()) || triRangs_ != tri ||
        associesRangs_ != associes) {
        const std::vector<NomNatif> noms = NomsDeLaListe(*File1);
        FaitsPlan faits;
        if (tri == TriFichiers::ParNom) {
            faits.dossier = dossierFichiers_;
            faits.fichiers = noms;
            faits.faits.resize(noms.size());
            for (std::size_t index = 0; index < noms.size(); ++index) {
                faits.faits[index].cle.texte = noms[index].texte();
                faits.faits[index].lus.existe = true;
            }
            faits.ordre = OrdreDeNumerotation(faits.faits);
            if (associes) {
                Resultat erreur;
                faits.nomsDuDossier = systeme_->nomsDuDossier(dossierFichiers_, erreur);
            }
        } else {
            ContexteNommage contexte =
                ContexteCharge(reglagesModele(), File1->count(), cheminExifIni(), *systeme_);
            faits = LitFaitsPlan(contexte, dossierFichiers_, noms, tri,
                                 NombreFilsLecture(0, noms.size()));
        }
        if (associes)
            RegroupeFaits(faits, *systeme_);
        rangs_ = RangsDesFichiers(faits);
        groupes_ = std::move(faits.groupes);
        groupeDe_.assign(noms.size(), -1);
        for (std::size_t groupe = 0; groupe < groupes_.size(); ++groupe) {
            for (const MembreGroupe& membre : groupes_[groupe].membres) {
                if (membre.position >= 0 && std::size_t(membre.position) < groupeDe_.size())
                    groupeDe_[std::size_t(membre.position)] = qint32(groupe);
            }
        }
        triRangs_ = tri;
        associesRangs_ = associes;
    }
    return position >= 0 && std::size_t(position) < rangs_.size() ? rangs_[std::size_t(position)]
                                                                  : position;
}

const GroupeFichiers* frmPrincipal::groupeDuFichier(int position) const {
    if (position < 0 || std::size_t(position) >= groupeDe_.size() ||
        groupeDe_[std::size_t(position)] < 0)
        return nullptr;
    const GroupeFichiers& groupe = groupes_[std::size_t(groupeDe_[std::size_t(position)])];
    return groupe.membres.size() > 1 ? &groupe : nullptr;
}

// A large photo is decoded off the window's thread: the frame stays empty until it is ready, and
// typing meanwhile is not held up. The picture shown last is shown again without decoding.
void frmPrincipal::AfficheImage(const QString& chemin) {
    const QSize cadre = Image1->contentsRect().size() * Image1->devicePixelRatioF();
    bool aAttendre = false;
    ChargeurDe(*this, Image1).demande(chemin, cadre, &aAttendre);
    if (aAttendre)
        Image1->clear();
}

void frmPrincipal::Combo1_Click() {
    TimerAffiche->start(); // restarts the count: a burst of changes gives one refresh
    ArmeTableau();
}

// A double click or Enter on a variable puts its token at the cursor of the template box (in
// place of its selected text); the change arms the example refresh as typing does.
void frmPrincipal::List2_DblClick() {
    if (const QListWidgetItem* choisie = List2->currentItem())
        Combo1->lineEdit()->insert(choisie->text());
}

void frmPrincipal::TimerAffiche_Timer() {
    TimerAffiche->stop();
    if (File1->currentRow() < 0) {
        const ReglagesModele reglages = reglagesModele();
        const CatalogueLu lu = LitCatalogue(reglages.CheminParametres);
        const NomGenere resultat =
            lu.catalogue
                ? NomFichierGenere(*lu.catalogue, reglages, FaitsExempleSelonReglages(reglages))
                : NomGenere::Echec(ErreurNom::CatalogueIllisible, lu.erreur);
        appliqueNomGenere(resultat, lu.catalogue.get());
        Label4_0->setText(resultat.ok() ? resultat.nom + QStringLiteral(".jpg")
                                        : QStringLiteral("-"));
    } else {
        File1_Click();
    }
    emit exempleRafraichi();
}

void frmPrincipal::Command1_Click() {
    Renomme(false);
}

void frmPrincipal::Command2_Click() {
    Renomme(true);
}

DemandeRenommage frmPrincipal::demandeRenommage() const {
    DemandeRenommage demande;
    demande.dossier = dossierFichiers_;
    demande.fichiers = NomsDeLaListe(*File1);
    demande.reglages = reglagesModele();
    demande.tri = triChoisi();
    demande.fichierAnnulation = CreeFichierAnnul->isChecked();
    demande.fichiersAssocies = FichiersAssocies->isChecked();
    demande.cheminExifIni = cheminExifIni();
    return demande;
}

void frmPrincipal::Renomme(bool simulation) {
    if (renommageEnCours_)
        return;
    renommageEnCours_ = true;
    DemandeRenommage demande = demandeRenommage();
    demande.simulation = simulation;

    // Once past its questions, the run hides the report list, so that it is not redrawn at
    // every line; the report is shown when the files are done, before the run's closing message.
    // An error that escapes the engine ends the run here: the window must never go on thinking a
    // rename is still going (it would refuse every other run and its own closing).
    QString erreur;
    try {
        MessagesRenommage messages(*dialogues_, montreMessageDate_);
        ProgressionRenommage progression(
            this, messages, [this] { List1->hide(); },
            [this, simulation, &messages](const ResultatRenommage& resultat) {
                MontreRapport(resultat, simulation, messages.ligneNonAffiches());
            });
        const ResultatRenommage resultat =
            RenommeFichiers(demande, messages, progression, *systeme_);
        if (resultat.lance && !simulation)
            RetientModele(demande.reglages.Modele);
        // A dry run that could not read the folder says why here: the engine shows nothing.
        if (simulation && !resultat.lance && !resultat.messages.isEmpty())
            dialogues_->affiche(resultat.messages.first(), IconeMessage::Erreur);
    } catch (const std::exception& exception) {
        erreur = QString::fromUtf8(exception.what());
    }
    List1->show();
    renommageEnCours_ = false;
    ActualiseAnnulation(); // the run may have written the undo files
    if (!erreur.isNull()) {
        if (!simulation)
            RafraichitListeFichiers();
        dialogues_->affiche(QStringLiteral("Le renommage s'est arrêté sur une erreur : ") + erreur,
                            IconeMessage::Erreur);
    }
}

void frmPrincipal::MontreRapport(const ResultatRenommage& resultat, bool simulation,
                                 const QString& ligneMessages) {
    QStringList lignes;
    lignes.reserve(resultat.rapport.size());
    for (const QString& ligne : resultat.rapport)
        lignes.append(TexteAffichable(ligne));
    if (!ligneMessages.isEmpty())
        lignes.append(ligneMessages);
    // The report's last line when the run was stopped, so that the user sees where it ended.
    if (const QString arret = LigneArret(resultat); !arret.isEmpty())
        lignes.append(arret);
    if (simulation) {
        // The messages the run would show in boxes, each once, after the lines.
        QStringList messages;
        for (const QString& message : resultat.messages) {
            if (!messages.contains(message))
                messages.append(message);
        }
        for (const QString& message : messages)
            lignes.append(TexteAffichable(message));
        lignes.append(QStringLiteral("Aperçu : aucun fichier n'a été renommé."));
    }
    RemplitRapport(*List1, lignes);
    List1->scrollToBottom();
    List1->show();
    if (!simulation)
        SuitLesPhotos(resultat);
}

void frmPrincipal::lblSite_Click() {
    OuvreSiteInternet(*lancement_, *messagesLancement_);
}

} // namespace kalvimbra
