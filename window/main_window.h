// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmPrincipal, the main window: three tabs (the files to rename, the template, the rename), the
// example refresh, start-up and close with the saved settings. The engine does the naming and the
// renaming; the window copies its controls into the engine's structs and turns the results into
// control states.

#include "engine/batch_rename.h"
#include "engine/dialogs.h"
#include "engine/file_groups.h"
#include "engine/renaming.h"
#include "support/file_system.h"
#include "support/launcher.h"
#include "window/run_messages.h"
#include "window/saved_settings.h"

#include <QString>
#include <QWidget>
#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QDialog;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;

namespace kalvimbra {

class BoitesMessages;
class TableNoms;
class ListeDossiers;
class MessagesApercu;
class ActualisationPlan;
class MessagesLancementDialogues;
struct PlanCalcule;
class VueListeFichiers;

// What the window takes from outside; every empty or null field gets the program's own.
struct OptionsFenetre {
    QString dossierDonnees;         // Modeles.dat, Parametres.dat, exif.ini: DossierDonnees()
    QString cheminReglages;         // Kalvimbra.ini: CheminReglagesParDefaut()
    QString dossierDepart;          // the first folder of Dir1: the process's current folder
    Dialogues* dialogues = nullptr; // message boxes
    SystemeLancement* lancement = nullptr; // the desktop
    SystemeFichiers* systeme = nullptr;    // the machine's file system
    // What the table of new names reads, on a thread of its own; used by nothing else. When null:
    // a file system of its own on the machine, or, where `systeme` is given, `systeme` itself,
    // read on the window's thread.
    SystemeFichiers* systemeTableau = nullptr;
    // The box of a run's shot-date message: BoiteMessageDate with the window's message boxes,
    // else the message shown through `dialogues`, nothing ticked.
    MontreMessageDate messageDate;
};

class frmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit frmPrincipal(OptionsFenetre options = {});
    ~frmPrincipal() override;

    // Start-up. False, after its message, when a data file is missing: the window must not be
    // shown and the program ends.
    bool Form_Load();
    // Close: writes Kalvimbra.ini; false, after a warning, when it cannot be written.
    bool Form_Unload();

    // Opens the folder a path names (a file: its folder), as the path field, a drop, the command
    // line and the recent folders do; a relative path is taken from the folder shown. False,
    // after a message, when it names no folder that can be read.
    bool OuvreChemin(const QString& chemin);

    // The size, place and state of the last session; false when none was kept.
    bool RestaureGeometrie();

    // The table of new names shows the plan of the window's present choices: no change is
    // waiting for it and none is being computed.
    bool TableauAJour() const;

    const CheminNatif& CheminParametres() const { return CheminParametres_; }
    const QString& CheminReglages() const { return options_.cheminReglages; }

signals:
    // Each time the example refresh has run (TimerAffiche fired).
    void exempleRafraichi();
    // Each time a plan has been shown in the table; TableauAJour() tells whether it is the last.
    void tableauActualise();

protected:
    void closeEvent(QCloseEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void dragEnterEvent(QDragEnterEvent* evenement) override;
    void dropEvent(QDropEvent* evenement) override;

private:
    void construitOngletFichiers(QWidget* onglet);
    void construitOngletModele(QWidget* onglet);
    void construitOngletRenommage(QWidget* onglet);
    // Adds a row of controls to the template's options (tab 2, right column).
    QHBoxLayout* LigneOptions(std::initializer_list<QWidget*> controles);
    void construitOptionsNommage(QWidget* onglet);
    void relieControles();

    // Handlers, named after their controls and events.
    void Drive1_Change();
    void Dir1_Change();
    void MontreDossier();
    void Text1_Change();
    void txtChemin_Entree();
    void AfficheChemin();
    void AjouteDossierRecent(const QString& dossier);
    void RemplitDossiersRecents();
    // The preview of the selected file. `nouvelleSelection`: the user has just selected it (not a
    // refresh of the example), so its shot-date messages are shown again.
    void File1_Click(bool nouvelleSelection = false);
    void Combo1_Click();
    void List2_Click();
    void List2_DblClick();
    void TimerAffiche_Timer();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Command3 is enabled while the folder holds an undo script written by the program.
    void ActualiseAnnulation();
    void lblSite_Click();

    // The table of new names (window/window_table.cpp): made again a moment after a change.
    void PrepareTableau();
    void ArmeTableau();
    void TimerTableau_Timer();
    void MontrePlan(PlanCalcule calcule);

    void CacheImage();
    void MontreImage();
    bool ChargeListeFichiers(const CheminNatif& dossier);
    void AfficheNombreFichiers();
    void AfficheGroupeApercu();
    bool RelitListeFichiers();
    void RafraichitListeFichiers();
    // After a run: the list of the folder where the photos are now, or none when it was removed.
    void SuitLesPhotos(const ResultatRenommage& resultat);
    void VideListeFichiers();
    void SurveilleDossier(const QString& dossier);
    void DossierModifie();
    void AfficheImage(const QString& chemin);
    qint32 rangDansLeRenommage(int position);
    // The group of the listed file at `position` when it has companions; null otherwise.
    const GroupeFichiers* groupeDuFichier(int position) const;
    // The rename of the files listed with the window's present choices (not a dry run).
    DemandeRenommage demandeRenommage() const;
    void Renomme(bool simulation);
    void MontreRapport(const ResultatRenommage& resultat, bool simulation,
                       const QString& ligneMessages);

    void RemplitVariables();
    void RemplitModeles(const CheminNatif& cheminModeles);
    void RemetListeModeles();
    // A template used for a rename, first in the list.
    void RetientModele(const QString& modele);
    void RestaureReglages();
    TriFichiers triChoisi() const;

    ControlesReglages controlesReglages() const;
    ReglagesModele reglagesModele() const;
    CheminNatif cheminExifIni() const;
    void appliqueNomGenere(const NomGenere& resultat, const Catalogue* catalogue);

    OptionsFenetre options_;
    std::unique_ptr<BoitesMessages> boites_;
    std::unique_ptr<MessagesLancementDialogues> messagesLancement_;
    std::unique_ptr<MessagesApercu> messagesApercu_;
    Dialogues* dialogues_ = nullptr;
    SystemeFichiers* systeme_ = nullptr;
    std::unique_ptr<SystemeFichiers> systemeTableauPropre_; // the table's, when none was given
    std::unique_ptr<ActualisationPlan> actualisationTableau_;
    SystemeLancement* lancement_ = nullptr;
    MontreMessageDate montreMessageDate_;
    CheminNatif donnees_; // the data folder, named once from options_.dossierDonnees
    CheminNatif CheminParametres_;
    CheminNatif dossierFichiers_;                // the folder File1 lists
    QString filtreFichiers_;                     // the filter File1 applies
    QFileSystemWatcher* surveillance_ = nullptr; // the folder File1 lists
    QTimer* relectureDossier_ = nullptr;         // a burst of changes gives one refill
    QTimer* retailleApercu_ = nullptr;           // the preview's picture at its frame's size
    EtatFenetre etatFenetre_;    // as Kalvimbra.conf held it at start-up, then kept up to date
    QStringList modelesFichier_; // the lines of Modeles.dat
    // Each listed file's place in the order a run numbers them, for the sort `triRangs_`; empty
    // until a preview needs it, and again whenever the list is read.
    std::vector<qint32> rangs_;
    TriFichiers triRangs_ = TriFichiers::ParNom;
    // With the files associated (`associesRangs_`), the groups of the run and each listed file's
    // group, at its place in the list; empty without them.
    bool associesRangs_ = true;
    std::vector<GroupeFichiers> groupes_;
    std::vector<qint32> groupeDe_;
    qint32 rangApercu_ = -1; // the number the preview's file was given
    bool renommageEnCours_ = false;
    bool ferme_ = false;

    QTabWidget* SSTab1 = nullptr;
    // Tab 1
    QLabel* Informations[4] = {};
    QComboBox* Drive1 = nullptr;
    QToolButton* btnRecents = nullptr; // "Dossiers récents"
    QLineEdit* txtChemin = nullptr;    // the folder's path, editable
    ListeDossiers* Dir1 = nullptr;
    QLineEdit* Text1 = nullptr;
    VueListeFichiers* File1 = nullptr;
    QLabel* Label1[3] = {};
    QLabel* Image1 = nullptr;
    QLabel* NomAncien = nullptr;
    QLabel* Devient = nullptr;
    QLabel* NomNouveau = nullptr;
    QLabel* DatePriseVue = nullptr; // the selected file's shot date and where it came from
    QTimer* TimerTableau = nullptr; // the short wait before the table follows a change
    // Tab 2
    QComboBox* Combo1 = nullptr;
    QLabel* Label3[3] = {};
    QLabel* Label4_0 = nullptr;
    QListWidget* List2 = nullptr;
    TableNoms* TableauModele = nullptr; // File1's table, beside the template
    QComboBox* cboTriFichiers = nullptr;
    QCheckBox* SansAccent = nullptr;
    QCheckBox* SansEspa = nullptr;
    QLineEdit* RempEspa = nullptr;
    QCheckBox* RemplTexte = nullptr;
    QLineEdit* TextRempla1 = nullptr;
    QLabel* lblModif9 = nullptr;
    QLineEdit* TextRempla2 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* HeureLocaleVideos = nullptr; // videos' header time is the camera's local time
    // The naming options beside the template, in their own small window
    QToolButton* cmdOptionsNommage = nullptr; // "Options..." opens it
    QDialog* OptionsNommage = nullptr;
    QSpinBox* PremierNumero = nullptr;   // "Premier numéro"
    QComboBox* cboExtension = nullptr;   // the extension's case
    QComboBox* cboSansDate = nullptr;    // what a photo without a shot date is named by
    QLineEdit* DecalageCliche = nullptr; // "Décaler l'heure de prise de vue de"
    QLineEdit* ModeleDecale = nullptr;   // only for this camera Model
    QTimer* TimerAffiche = nullptr;
    QVBoxLayout* optionsModele_ = nullptr; // the rows of the template's options
    // Tab 3
    QCheckBox* CreeFichierAnnul = nullptr;
    // "Renommer aussi les fichiers associés (RAW, JPG, XMP, vidéo Live Photo…)", in the naming
    // options
    QCheckBox* FichiersAssocies = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr; // "Aperçu du renommage": the same run, renaming nothing
    QPushButton* Command3 = nullptr; // "Annuler le dernier renommage"
    QListWidget* List1 = nullptr;
    QLabel* lblSite = nullptr;
    QLabel* lblAuteur = nullptr;
};

// The caption: "Kalvimbra v. " and the program's version.
QString TitreFenetre();

// Builds the window and runs its start-up; null when start-up ended the program (its message has
// been shown).
std::unique_ptr<frmPrincipal> CreeFenetrePrincipale(OptionsFenetre options = {});

} // namespace kalvimbra
