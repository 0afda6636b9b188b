// SPDX-License-Identifier: GPL-3.0-or-later
// The window's construction, start-up and close.

#include "window/main_window.h"

#include "engine/catalogue_listing.h"
#include "support/data_files.h"
#include "support/files.h"
#include "support/program_folder.h"
#include "support/text.h"
#include "support/text_file.h"
#include "support/version.h"
#include "window/desktop_launcher.h"
#include "window/folder_controls.h"
#include "window/message_boxes.h"
#include "window/plan_refresh.h"
#include "window/preview_messages.h"
#include "window/saved_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvimbra {

namespace {

// The classic form's size, the smallest the window takes (larger where the fonts need it).
constexpr int LargeurFenetre = 523;
constexpr int HauteurFenetre = 401;

// Returns the font the whole window inherits, with the substitution registered before the font is
// made.
QFont PoliceFenetre() {
    // Liberation Sans has Arial's metrics, so the texts fit where Arial is missing.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont police(QStringLiteral("Arial"));
    // A fractional size needs setPointSizeF, as setPointSize takes whole points.
    police.setPointSizeF(8.25);
    return police;
}

// Fills in the paths left empty; the pointers are settled in the constructor. The separator is
// added after the default is chosen, so that a folder from either source ends with one: the
// constructor appends the icon's name straight to it.
void CompleteOptions(OptionsFenetre& options) {
    if (options.dossierDonnees.isEmpty())
        options.dossierDonnees = DossierDonnees();
    options.dossierDonnees = AjouteSeparateur(options.dossierDonnees);
    if (options.cheminReglages.isEmpty())
        options.cheminReglages = CheminReglagesParDefaut();
    if (options.dossierDepart.isEmpty())
        options.dossierDepart = QDir::currentPath();
}

} // namespace

// Each arg() fills the lowest marker still open, so 2, 0 and 3 give "Kalvimbra v. 2.0.3".
QString TitreFenetre() {
    return QStringLiteral("Kalvimbra v. %1.%2.%3")
        .arg(VersionMajeure)
        .arg(VersionMineure)
        .arg(VersionRevision);
}

// Settles the options first, since the paths and services below are drawn from them, then builds
// the tabs, the timers and the folder lists, and wires the handlers last. The window is not ready
// after this: Form_Load must still fill the lists and restore the settings.
frmPrincipal::frmPrincipal(OptionsFenetre options) : options_(std::move(options)) {
    CompleteOptions(options_);
    // Made even when the caller supplies its own dialogues. dialogues_ is a plain pointer that
    // owns neither, so a supplied object must outlive the window.
    boites_ = std::make_unique<BoitesMessages>(this);
    dialogues_ = options_.dialogues ? options_.dialogues : boites_.get();
    montreMessageDate_ = options_.messageDate;
    if (!montreMessageDate_ && !options_.dialogues)
        montreMessageDate_ = &BoiteMessageDate;
    if (!montreMessageDate_)
        montreMessageDate_ = [this](const QString& message) {
            dialogues_->affiche(message, IconeMessage::Aucune);
            return ReponseMessageDate{};
        };
    messagesLancement_ = std::make_unique<MessagesLancementDialogues>(*dialogues_);
    messagesApercu_ = std::make_unique<MessagesApercu>(*dialogues_);
    // A file system or launcher given in the options is borrowed too, and must live as long as the
    // window.
    systeme_ = options_.systeme ? options_.systeme : &SystemeFichiersLocal();
    lancement_ = options_.lancement ? options_.lancement : &SystemeLancementBureau();
    donnees_ = CheminNatif::depuisTexte(options_.dossierDonnees);
    CheminParametres_ = donnees_.enfant(QString(NomFichierParametres));

    setObjectName(QStringLiteral("frmPrincipal"));
    // CustomizeWindowHint turns off the default title bar hints, so each button wanted has to be
    // named.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Set before the tabs are built, so that the controls inherit it and the minimum size below is
    // measured with it.
    setFont(PoliceFenetre());
    const QString icone = options_.dossierDonnees + QStringLiteral("kalvimbra.svg");
    setWindowIcon(FichierExiste(icone) ? QIcon(icone)
                                       : QIcon::fromTheme(QStringLiteral("kalvimbra")));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Without scroll buttons the tab bar asks for the width of all its captions, which then counts
    // in the window's minimum size.
    SSTab1->setUsesScrollButtons(false);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(4, 4, 4, 4);
    disposition->addWidget(SSTab1);
    const QString titres[] = {QStringLiteral("1. Fichiers à renommer"), QStringLiteral("2. Modèle"),
                              QStringLiteral("3. Renommage")};
    QWidget* onglets[3];
    for (int i = 0; i < 3; ++i) {
        // Made without a parent: addTab hands the page to the tab widget, which deletes it.
        onglets[i] = new QWidget;
        onglets[i]->setObjectName(QStringLiteral("Onglet%1").arg(i + 1));
        SSTab1->addTab(onglets[i], titres[i]);
    }
    construitOngletFichiers(onglets[0]);
    construitOngletModele(onglets[1]);
    construitOngletRenommage(onglets[2]);
    // Measured once the three tabs hold their controls. Width and height are compared separately:
    // a hint of 600 by 380 gives a minimum of 600 by 401.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(LargeurFenetre, HauteurFenetre)));
    resize(minimumSize());

    TimerAffiche = new QTimer(this);
    TimerAffiche->setObjectName(QStringLiteral("TimerAffiche"));
    TimerAffiche->setInterval(200);
    TimerAffiche->setSingleShot(true);
    surveillance_ = new QFileSystemWatcher(this);
    relectureDossier_ = new QTimer(this);
    // Starting a running timer begins its wait again: changes at 0, 100 and 250 ms give a single
    // timeout, at about 550 ms.
    relectureDossier_->setInterval(300);
    relectureDossier_->setSingleShot(true);
    retailleApercu_ = new QTimer(this);
    retailleApercu_->setInterval(150);
    retailleApercu_->setSingleShot(true);
    PrepareTableau();

    // The start folder and drive, set before the handlers are wired: at start-up the lists show
    // them without the folder change having run.
    Drive1->addItems(LecteursMontes());
    // The folder of the last session first. A start folder that has gone or cannot be read would
    // leave the folder list empty, with no way out: the home folder, else the root, stands in.
    ReglagesSauves ignores;
    // Only the window's state is wanted here, for the folder below and RestaureGeometrie. The
    // control values read with it are dropped, and RestaureReglages reads them again once
    // Form_Load has filled the lists.
    LitReglagesFenetre(CheminReglagesFenetre(options_.cheminReglages), ignores, etatFenetre_);
    for (const QString& depart :
         {etatFenetre_.dossier, options_.dossierDepart, QDir::homePath(), QDir::rootPath()})
        if (Dir1->definitDossier(depart))
            break;
    // The folder's drive may be missing from the mounted ones listed above; it is then added, so
    // that findText has a row to select instead of returning -1.
    const QString lecteur = LecteurDuDossier(Dir1->dossier());
    if (Drive1->findText(lecteur) < 0)
        Drive1->addItem(lecteur);
    Drive1->setCurrentIndex(Drive1->findText(lecteur));
    // Dir1_Change is not wired yet, so the folder is recorded here by hand; Form_Load lists the
    // files of this one.
    dossierFichiers_ = Dir1->chemin();
    AfficheChemin();
    setAcceptDrops(true);

    // From here on a change made by the code can run the handlers too, including those that
    // Form_Load and RestaureReglages make.
    relieControles();
}

// Defaulted here and not in the header, where the classes held by unique_ptr are only declared:
// deleting them needs their full definitions.
frmPrincipal::~frmPrincipal() = default;

// Joins each control's signals to its handler; called once, as a second call would run every
// handler twice. QComboBox::activated comes from the user alone, while currentIndexChanged and
// textChanged also follow changes made by the code.
void frmPrincipal::relieControles() {
    connect(Drive1, &QComboBox::activated, this, &frmPrincipal::Drive1_Change);
    connect(Dir1, &ListeDossiers::dossierChange, this, &frmPrincipal::Dir1_Change);
    connect(Text1, &QLineEdit::textChanged, this, &frmPrincipal::Text1_Change);
    connect(txtChemin, &QLineEdit::returnPressed, this, &frmPrincipal::txtChemin_Entree);
    connect(btnRecents->menu(), &QMenu::aboutToShow, this, &frmPrincipal::RemplitDossiersRecents);
    // File1_Click takes false by default, meaning a mere refresh, so the lambda is what marks
    // these signals as the user's own selection.
    const auto selection = [this] { File1_Click(true); };
    connect(File1, &VueListeFichiers::currentRowChanged, this, selection);
    connect(File1, &VueListeFichiers::fichierReclique, this, selection);
    // The signal carries the folder's path, so the overload of start() without arguments is named:
    // it uses the timer's own interval.
    connect(surveillance_, &QFileSystemWatcher::directoryChanged, relectureDossier_,
            qOverload<>(&QTimer::start));
    connect(relectureDossier_, &QTimer::timeout, this, &frmPrincipal::DossierModifie);
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &frmPrincipal::RelitListeFichiers);
    // Alt+1, Alt+2 and Alt+3 bring the tabs forward.
    for (int onglet = 0; onglet < SSTab1->count(); ++onglet) {
        // Tab 0 gets Key_1 and tab 2 gets Key_3, matching the numbers in the captions. The index
        // is captured by value because the loop variable is gone when the key is pressed.
        auto* raccourci = new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_1 + onglet)), this);
        connect(raccourci, &QShortcut::activated, SSTab1,
                [this, onglet] { SSTab1->setCurrentIndex(onglet); });
    }
    connect(Combo1, &QComboBox::activated, this, &frmPrincipal::Combo1_Click);
    // The sort and the undo box change the table, not the example.
    connect(cboTriFichiers, &QComboBox::currentIndexChanged, this, &frmPrincipal::ArmeTableau);
    connect(CreeFichierAnnul, &QCheckBox::toggled, this, &frmPrincipal::ArmeTableau);
    // Events of the template's drop-down list and of the picture pass through this window's
    // eventFilter before they reach them.
    Combo1->view()->installEventFilter(this);
    Image1->installEventFilter(this);
    connect(retailleApercu_, &QTimer::timeout, this, [this] {
        // The selection may have gone or the picture been hidden during the wait; row -1 means no
        // file is selected, and nothing is then loaded.
        if (const int position = File1->currentRow(); position >= 0 && Image1->isVisible())
            AfficheImage(AjouteSeparateur(dossierFichiers_.texte()) +
                         NomDeLigne(*File1, position).texte());
    });
    // Typing a template is caught here, while activated above also reports the choice of the row
    // already current, which leaves the text unchanged.
    connect(Combo1, &QComboBox::editTextChanged, this, &frmPrincipal::Combo1_Click);
    for (QCheckBox* boite : {SansAccent, SansEspa, RemplTexte, HeureLocaleVideos})
        connect(boite, &QCheckBox::stateChanged, this, &frmPrincipal::Combo1_Click);
    for (QLineEdit* zone : {RempEspa, TextRempla1, TextRempla2, DecalageCliche, ModeleDecale})
        connect(zone, &QLineEdit::textChanged, this, &frmPrincipal::Combo1_Click);
    connect(PremierNumero, &QSpinBox::valueChanged, this, &frmPrincipal::Combo1_Click);
    connect(FichiersAssocies, &QCheckBox::stateChanged, this, [this] {
        AfficheNombreFichiers();
        Combo1_Click();
    });
    for (QComboBox* liste : {cboExtension, cboSansDate})
        connect(liste, &QComboBox::currentIndexChanged, this, &frmPrincipal::Combo1_Click);
    connect(List2, &QListWidget::currentRowChanged, this, &frmPrincipal::List2_Click);
    // Activation covers the Enter key as well as the mouse, following the platform's habit.
    connect(List2, &QListWidget::itemActivated, this, &frmPrincipal::List2_DblClick);
    connect(TimerAffiche, &QTimer::timeout, this, &frmPrincipal::TimerAffiche_Timer);
    connect(Command1, &QPushButton::clicked, this, &frmPrincipal::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmPrincipal::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmPrincipal::Command3_Click);
}

// Checks the data files before anything reads them, then fills the lists, and restores the saved
// choices only afterwards, since a saved choice needs its row to exist. On false the lists are
// still empty and the message has been shown.
bool frmPrincipal::Form_Load() {
    if (const std::optional<QString> manquant =
            FichierDonneesManquant(donnees_, {NomFichierModeles, NomFichierParametres})) {
        dialogues_->affiche(*manquant, IconeMessage::Erreur);
        return false;
    }
    const CheminNatif CheminModeles = donnees_.enfant(QString(NomFichierModeles));
    SSTab1->setCurrentIndex(0);
    setWindowTitle(TitreFenetre());
    RemplitVariables();
    cboTriFichiers->clear();
    for (const OrdreTri& ordre : kOrdresTri)
        cboTriFichiers->addItem(QString::fromUtf16(ordre.libelle), int(ordre.tri));
    cboTriFichiers->setCurrentIndex(0);
    // Selecting the row runs List2_Click, already wired, which shows the first variable's
    // description. With no variables the selection is left alone.
    if (List2->count() > 0)
        List2->setCurrentRow(0);
    RemplitModeles(CheminModeles);
    // File1's filter is taken from the field before the first listing, which is made before the
    // saved settings are restored.
    filtreFichiers_ = Text1->text();
    ChargeListeFichiers(dossierFichiers_);
    RestaureReglages();
    AfficheGroupeApercu();
    return true;
}

// Empties the list first, so that a second call does not double the entries. Variables returned
// along with an error are still listed, and the error is shown after them.
void frmPrincipal::RemplitVariables() {
    List2->clear();
    const ListeVariables liste = ListeCatalogue(CheminParametres_);
    for (const VariableListee& variable : liste.variables)
        List2->addItem(variable.jeton);
    if (!liste.erreur.isEmpty())
        dialogues_->affiche(liste.erreur, IconeMessage::Erreur);
}

// Reads the catalogue again and looks the selected entry up by its text. The label is emptied
// first, so that it stays blank when nothing is selected, as after List2 is cleared, or when no
// entry matches.
void frmPrincipal::List2_Click() {
    Label1[2]->clear();
    const QListWidgetItem* choisie = List2->currentItem();
    if (!choisie)
        return;
    for (const VariableListee& variable : ListeCatalogue(CheminParametres_).variables) {
        if (variable.jeton != choisie->text())
            continue;
        QString description = variable.description;
        // A "#" in the catalogue marks a paragraph break: "A#B" is shown as "A", an empty line,
        // then "B". The label wants plain line feeds, hence the second replacement.
        RemplaceTexte(description, QStringLiteral("#"), QStringLiteral("\r\n\r\n"), false, -1);
        Label1[2]->setText(description.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

// Builds the settings in layers: the controls' present values, then the settings file, then the
// window's own file, which has the last word on a value both provide. The controls are changed
// once, at the end.
void frmPrincipal::RestaureReglages() {
    const QString cheminFenetre = CheminReglagesFenetre(options_.cheminReglages);
    // Read at once: a file that is not there is the reading's own answer.
    const LectureTexte lignes = LitFichierTexte(CheminNatif::depuisTexte(options_.cheminReglages));
    // With neither file there, as on a first start, the controls keep the values they were built
    // with.
    if (lignes.absent && !FichierExiste(cheminFenetre))
        return;
    ReglagesSauves reglages = LitControles(controlesReglages());
    if (!lignes.absent)
        LitLignesReglages(lignes.lignes, reglages);
    EtatFenetre etat; // read at construction
    LitReglagesFenetre(cheminFenetre, reglages, etat);
    AppliqueAuxControles(reglages, controlesReglages());
}

// The order is that of the fields of ControlesReglages. Swapping two controls of the same type,
// such as SansAccent and SansEspa, would still compile but exchange their saved values. Loading
// and saving both use this list, so they cover the same controls.
ControlesReglages frmPrincipal::controlesReglages() const {
    return {Combo1,          SansAccent,       SansEspa,          RempEspa,
            RemplTexte,      TextRempla1,      TextRempla2,       cboTriFichiers,
            Text1,           CreeFichierAnnul, HeureLocaleVideos, PremierNumero,
            cboExtension,    cboSansDate,      DecalageCliche,    ModeleDecale,
            FichiersAssocies};
}

// Form_Load stores each order's value as an int beside its label, so the choice does not depend on
// the row. While the list is empty, toInt gives 0.
TriFichiers frmPrincipal::triChoisi() const {
    return TriFichiers(cboTriFichiers->currentData().toInt());
}

// Writes the settings file, then the window's own file only if the first succeeded. Either failure
// makes the result false, with a single warning.
bool frmPrincipal::Form_Unload() {
    const ReglagesSauves reglages = LitControles(controlesReglages());
    const QString& chemin = options_.cheminReglages;
    // Its folder and the file by their own bytes, as the data files are read.
    const CheminNatif natif = CheminNatif::depuisTexte(chemin);
    // The folder may not exist yet on a first close, and writing the file would then fail.
    CreeDossiers(natif.dossierParent());
    const QStringList lignes = LignesReglages(reglages);
    QString erreur;
    bool ecrit = EcritFichierTexte(natif, lignes, &erreur);
    // Starts from the state kept since start-up, so that its other fields are written back
    // unchanged; only the folder and the geometry are taken afresh.
    EtatFenetre etat = etatFenetre_;
    etat.dossier = Dir1->dossier();
    etat.geometrie = saveGeometry();
    if (ecrit && !EcritReglagesFenetre(CheminReglagesFenetre(chemin), reglages, etat)) {
        ecrit = false;
        erreur = QStringLiteral("Impossible d'écrire le fichier ") +
                 QDir::toNativeSeparators(CheminReglagesFenetre(chemin)) + QStringLiteral(".");
    }
    if (ecrit) {
        // Checked only after a successful write: the file exists, but some characters of these
        // lines will not come back as typed.
        if (const QStringList perdus = CaracteresNonGardes(lignes); !perdus.isEmpty())
            dialogues_->affiche(QStringLiteral("Les réglages ont été enregistrés, mais ") +
                                    QString::fromUtf8(NomFichierReglages) +
                                    QStringLiteral(" ne peut pas garder ces caractères ; ils "
                                                   "reviendront en \"?\" au prochain "
                                                   "démarrage :\r\n") +
                                    perdus.join(QLatin1Char(' ')),
                                IconeMessage::Avertissement);
        return true;
    }
    // The writer may fail without giving a reason; the path is then named, so that the warning
    // still says which file is concerned.
    if (erreur.isEmpty())
        erreur = QStringLiteral("Impossible d'écrire le fichier ") +
                 QDir::toNativeSeparators(chemin) + QStringLiteral(".");
    dialogues_->affiche(QStringLiteral("Les réglages n'ont pas pu être enregistrés ; ils seront "
                                       "perdus à la fermeture.\r\n") +
                            erreur,
                        IconeMessage::Avertissement);
    return false;
}

// Refuses to close during a run. Otherwise the window closes even when Form_Unload fails: the user
// has had its warning, and the result is not needed.
void frmPrincipal::closeEvent(QCloseEvent* evenement) {
    if (renommageEnCours_) {
        evenement->ignore(); // the run ends first; its progress dialog can stop it
        return;
    }
    // The flag is set before saving because a warning box runs its own event loop: a second close
    // event arriving meanwhile must not save again. Stopping the timer keeps the example from
    // refreshing behind that box.
    if (!ferme_) {
        ferme_ = true;
        TimerAffiche->stop();
        Form_Unload();
    }
    evenement->accept();
}

// False both when no geometry was kept and when Qt cannot use the one kept, so the caller can
// centre the window in either case.
bool frmPrincipal::RestaureGeometrie() {
    return !etatFenetre_.geometrie.isEmpty() && restoreGeometry(etatFenetre_.geometrie);
}

// Returns the window still hidden; showing it is left to the caller. When start-up fails, the
// unique_ptr destroys the half-filled window on return.
std::unique_ptr<frmPrincipal> CreeFenetrePrincipale(OptionsFenetre options) {
    auto fenetre = std::make_unique<frmPrincipal>(std::move(options));
    if (!fenetre->Form_Load())
        return nullptr;
    // The size and place of the last session, kept on the screen; else centred, at its smallest.
    if (fenetre->RestaureGeometrie())
        return fenetre;
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        // move() places the frame's corner, so the frame's rectangle is the one centred, within
        // the area that panels leave free. A 523 by 401 frame in a free area of 1920 by 1040 from
        // (0, 0) goes to (698, 319).
        QRect place = fenetre->frameGeometry();
        place.moveCenter(ecran->availableGeometry().center());
        fenetre->move(place.topLeft());
    }
    return fenetre;
}

} // namespace kalvimbra
