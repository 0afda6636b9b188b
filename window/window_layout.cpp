// SPDX-License-Identifier: GPL-3.0-or-later
// The controls of the three tabs, with their names, start texts and places. Each tab is laid out
// by Qt's layouts: at the window's smallest size every control has the size of the classic form,
// and a larger window gives the room to the lists, the preview and the report.
//
// The options of the template sit in one column of tab 2 (`optionsModele_`): an option is one
// row added there (see LigneOptions), and the window grows as needed to show every row.

#include "engine/undo_script.h"
#include "support/program_folder.h"
#include "window/focus_wheel.h"
#include "window/folder_controls.h"
#include "window/labels.h"
#include "window/main_window.h"
#include "window/report_list.h"
#include "window/typed_limit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace kalvimbra {

namespace {

// Shared by PetiteZone and the clock-shift field of the options window, so both pass the same
// length to LimiteLaSaisie.
constexpr int LongueurPetitesZones = 20;
constexpr int MargeOnglet = 6;
constexpr int Espacement = 4;

// Returns the pointer it was given, with its own type, so a control can be created, named and
// stored in a member in one expression without a cast. The object name is an exact string,
// parentheses included, as in "Label1(1)": code that looks a control up by name needs the same
// spelling.
template <class Controle> Controle* Nomme(Controle* controle, const char* nom) {
    controle->setObjectName(QString::fromUtf8(nom));
    return controle;
}

// The font comes in by value, so the caller's copy is untouched. All three attributes are set, on
// or off, while the family and size stay those of the font passed in.
QFont Style(QFont police, bool gras, bool italique, bool souligne) {
    police.setBold(gras);
    police.setItalic(italique);
    police.setUnderline(souligne);
    return police;
}

// Each value is a separate bit, so styles combine with |: Cadre | Centre is 8 + 16 = 24. Such a
// combination is an int, which is why NouveauLabel takes an int and not a Genre. A new style needs
// the next free bit, 64.
enum Genre { Simple = 0, Gras = 1, Italique = 2, Souligne = 4, Cadre = 8, Centre = 16, Ligne = 32 };

// A transparent label; unless Ligne, its text wraps onto further lines within its frame.
template <class Etiquette = QLabel>
Etiquette* NouveauLabel(QWidget* parent, const char* nom, const QString& texte,
                        int genre = Simple) {
    auto* label = Nomme(new Etiquette(parent), nom);
    // With plain text a file name or template containing something like <b> is shown as typed;
    // QLabel's default would try to detect rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(texte);
    label->setWordWrap(!(genre & Ligne));
    label->setFont(Style(label->font(), genre & Gras, genre & Italique, genre & Souligne));
    // Horizontal and vertical alignment are chosen separately. Simple gives left and top, Souligne
    // | Ligne gives left and vertically centred, and Cadre | Centre is centred both ways.
    Qt::Alignment alignement = (genre & Centre) ? Qt::AlignHCenter : Qt::AlignLeft;
    alignement |= (genre & (Cadre | Ligne)) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(alignement);
    if (genre & Cadre)
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return label;
}

// A wrapped text of the width the layout gives it and at least this height: the classic form's.
template <class Etiquette> Etiquette* Hauteur(Etiquette* label, int hauteur) {
    // The number is only a floor: a narrow window or a long text can make the label taller,
    // because the layout asks it for the height its width needs.
    label->setMinimumHeight(hauteur);
    // Ignored keeps a long text from widening the window, but it also means the label claims no
    // width of its own. Its column or row must therefore get width from a stretch, a neighbour or
    // an explicit minimum width.
    QSizePolicy politique(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A newly built policy starts without height-for-width, and setSizePolicy replaces the label's
    // whole policy, so the flag has to be set again here or wrapped lines would be cut off.
    politique.setHeightForWidth(label->wordWrap()); // as many lines as the width needs
    label->setSizePolicy(politique);
    return label;
}

QLineEdit* PetiteZone(QWidget* parent, const char* nom, const QString& texte, int largeur) {
    auto* zone = Nomme(new QLineEdit(parent), nom);
    LimiteLaSaisie(zone, LongueurPetitesZones);
    zone->setText(texte);
    zone->setFixedWidth(largeur);
    return zone;
}

QCheckBox* Case(QWidget* parent, const char* nom, const QString& texte) {
    return Nomme(new QCheckBox(texte, parent), nom);
}

// A box whose width does not follow its longest entry (a long template or mount path).
template <class Boite> Boite* BoiteEtroite(Boite* boite, int largeurMinimale) {
    // The size hint then comes from the minimum contents length below, not from the entries. The
    // layout may still stretch the box beyond that, and largeurMinimale is the floor in pixels.
    boite->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    boite->setMinimumContentsLength(8);
    boite->setMinimumWidth(largeurMinimale);
    return boite;
}

// Without a parent the layout is returned unattached, and the caller must add it to another
// layout, which then owns it. The same happens silently if the parent is not a QBoxLayout, since
// the cast gives null.
QVBoxLayout* Colonne(QLayout* parent = nullptr) {
    auto* colonne = new QVBoxLayout;
    colonne->setSpacing(Espacement);
    colonne->setContentsMargins(0, 0, 0, 0);
    if (auto* boite = qobject_cast<QBoxLayout*>(parent))
        boite->addLayout(colonne);
    return colonne;
}

// Adds the controls left to right without stretch and attaches the row to parent, which must not
// be null. Stretches set afterwards on the returned row use positions in the list: index 0 is the
// first control. An empty list gives an empty row for the caller to fill.
QHBoxLayout* Rangee(QBoxLayout* parent, std::initializer_list<QWidget*> controles) {
    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(Espacement);
    rangee->setContentsMargins(0, 0, 0, 0);
    for (QWidget* controle : controles)
        rangee->addWidget(controle);
    parent->addLayout(rangee);
    return rangee;
}

// Giving the tab to the constructor installs the layout on it. A widget holds one layout at a
// time, so this is called once per tab. The columns and rows nested inside have no margins, which
// leaves this one as the tab's border.
QVBoxLayout* PageOnglet(QWidget* onglet) {
    auto* page = new QVBoxLayout(onglet);
    page->setContentsMargins(MargeOnglet, MargeOnglet, MargeOnglet, MargeOnglet);
    page->setSpacing(Espacement);
    return page;
}

} // namespace

// Must run before construitOngletModele, which takes the model of the File1 created here for its
// own table.
void frmPrincipal::construitOngletFichiers(QWidget* onglet) {
    QVBoxLayout* page = PageOnglet(onglet);
    Informations[0] = Hauteur(
        NouveauLabel(onglet, "Informations(0)",
                     QStringLiteral(
                         "Vous pouvez préciser sur cet onglet le répertoire source des fichiers à "
                         "renommer. Tous les fichiers affichés seront pris en compte, sans "
                         "exception.")),
        30);
    page->addWidget(Informations[0]);

    auto* colonnes = new QHBoxLayout;
    colonnes->setSpacing(8);
    // The stretch of 1 sends the tab's extra height to the two columns; the explanation above has
    // none.
    page->addLayout(colonnes, 1);

    QVBoxLayout* gauche = Colonne();
    // The left column has stretch 3 and the right one 2: of 500 pixels to share they get 300 and
    // 200, as long as their minimum widths allow it.
    colonnes->addLayout(gauche, 3);
    Drive1 = BoiteEtroite(Nomme(new ListeLecteurs(onglet), "Drive1"), 150);
    Drive1->setAccessibleName(QStringLiteral("Lecteur"));
    btnRecents = Nomme(new QToolButton(onglet), "btnRecents");
    btnRecents->setText(QStringLiteral("Dossiers récents"));
    btnRecents->setPopupMode(QToolButton::InstantPopup);
    // The button does not take ownership of its menu, so the menu is given the button as parent to
    // be freed with it. It is empty at this point, and InstantPopup makes a plain click open it.
    btnRecents->setMenu(new QMenu(btnRecents));
    // Index 0 is Drive1, which takes the spare width while the button keeps its natural size.
    Rangee(gauche, {Drive1, btnRecents})->setStretch(0, 1);
    txtChemin = Nomme(new QLineEdit(onglet), "txtChemin");
    txtChemin->setAccessibleName(QStringLiteral("Chemin du répertoire"));
    txtChemin->setToolTip(QStringLiteral("Le chemin du répertoire : tapez-en un autre puis Entrée "
                                         "pour l'ouvrir."));
    gauche->addWidget(txtChemin);
    Dir1 = Nomme(new ListeDossiers(onglet), "Dir1");
    Dir1->setAccessibleName(QStringLiteral("Répertoire"));
    Dir1->setMinimumSize(266, 100);
    // Dir1 has stretch 2 and File1 below has 5, so they share the column's spare height in that
    // ratio: of 70 extra pixels, 20 go to the folders and 50 to the files.
    gauche->addWidget(Dir1, 2);
    Text1 = Nomme(new QLineEdit(onglet), "Text1");
    Text1->setAccessibleName(QStringLiteral("Filtre des fichiers"));
    Text1->setText(FiltreParDefaut);
    gauche->addWidget(Text1);
    File1 = Nomme(new VueListeFichiers(onglet), "File1");
    File1->setAccessibleName(QStringLiteral("Fichiers à renommer"));
    File1->setMinimumHeight(92);
    gauche->addWidget(File1, 5);
    // The starting text matches a list that is still empty. Without Ligne the message wraps if the
    // column is too narrow for it.
    Label1[1] = NouveauLabel(onglet, "Label1(1)",
                             QStringLiteral("Pas de fichier correspondant dans le répertoire."),
                             Cadre | Centre);
    Label1[1]->setMinimumHeight(20);
    gauche->addWidget(Label1[1]);

    QVBoxLayout* droite = Colonne();
    colonnes->addLayout(droite, 2);
    Image1 = NouveauLabel(onglet, "Image1", QString(), Cadre | Centre);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(QStringLiteral("Aperçu du fichier"));
    // The picture is decoded to the frame's size: the frame's size never follows the picture.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // With both directions ignored, this minimum is the only thing that reserves room for the
    // preview.
    Image1->setMinimumSize(201, 137);
    droite->addWidget(Image1, 1);
    NomAncien =
        Hauteur(NouveauLabel<LabelNom>(onglet, "NomAncien", QStringLiteral("-"), Italique), 56);
    // Hauteur makes the label ignore its text's width, so this floor is explicit. It is also
    // larger than the preview's 201 pixels, so it sets the least width of the right column.
    NomAncien->setMinimumWidth(219);
    droite->addWidget(NomAncien);
    Devient = NouveauLabel(onglet, "Devient", QStringLiteral("-"), Centre | Ligne);
    Devient->setMinimumHeight(16);
    droite->addWidget(Devient);
    NomNouveau =
        Hauteur(NouveauLabel<LabelNom>(onglet, "NomNouveau", QStringLiteral("-"), Italique), 56);
    droite->addWidget(NomNouveau);
    // Empty at the start, but its minimum height of 30 already holds the place, so a one-line date
    // appearing later does not shift the labels above.
    DatePriseVue = Hauteur(NouveauLabel(onglet, "DatePriseVue", QString()), 30);
    DatePriseVue->setAccessibleName(QStringLiteral("Date de prise de vue"));
    droite->addWidget(DatePriseVue);
}

// Needs File1 from the first tab. Inside, the order matters too: optionsModele_ exists before the
// first LigneOptions call, and construitOptionsNommage creates cmdOptionsNommage before it is
// placed in a row.
void frmPrincipal::construitOngletModele(QWidget* onglet) {
    QVBoxLayout* page = PageOnglet(onglet);
    Informations[1] = Hauteur(
        NouveauLabel(
            onglet, "Informations(1)",
            QStringLiteral("Sur cet onglet, vous pouvez préciser le formatage des nouveaux noms "
                           "des fichiers que vous avez sélectionnés sur le premier onglet. La "
                           "partie \"Variable disponibles\" peut vous aider à créer un nouveau "
                           "modèle.")),
        44);
    page->addWidget(Informations[1]);

    auto* haut = new QHBoxLayout;
    haut->setSpacing(10);
    page->addLayout(haut);
    QVBoxLayout* modele = Colonne();
    haut->addLayout(modele, 3);
    Label1[0] =
        NouveauLabel(onglet, "Label1(0)", QStringLiteral("Modèle du nouveau nom de fichier :"),
                     Souligne | Ligne);
    modele->addWidget(Label1[0]);
    Combo1 = BoiteEtroite(Nomme(new QComboBox(onglet), "Combo1"), 280);
    Combo1->setEditable(true);
    // Pressing Enter in the editable box would otherwise add the typed template to its entries.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // Must follow setEditable: that call creates the line edit together with a default completer,
    // and without a line edit setCompleter has no effect.
    Combo1->setCompleter(nullptr); // typing must never complete a template on its own
    Combo1->setAccessibleName(QStringLiteral("Modèle du nouveau nom de fichier"));
    MoletteSeulementAvecFocus(Combo1);
    modele->addWidget(Combo1);
    Label3[0] = NouveauLabel(onglet, "Label3(0)", QStringLiteral("Exemple :"), Gras | Ligne);
    Label4_0 = Hauteur(
        NouveauLabel<LabelNom>(onglet, "Label4(0)", QStringLiteral("Exemple :"), Italique), 30);
    QHBoxLayout* exemple = Rangee(modele, {Label3[0], Label4_0});
    // Keeps the title level with the first line of the example when a long name wraps onto several
    // lines.
    exemple->setAlignment(Label3[0], Qt::AlignTop);
    // Index 1 is Label4_0. It ignores its own text's width, so the stretch is what gives it the
    // rest of the row.
    exemple->setStretch(1, 1);
    // Takes up the spare height when the options column beside it is the taller one, so the
    // template and its example stay together at the top.
    modele->addStretch(1);

    optionsModele_ = Colonne();
    haut->addLayout(optionsModele_, 2);
    SansAccent = Case(onglet, "SansAccent", QStringLiteral("Enlever les accents"));
    // Called here, ahead of its button's use below; the dialog it builds is separate from this
    // tab's layouts.
    construitOptionsNommage(onglet);
    QHBoxLayout* accents = LigneOptions({SansAccent});
    // LigneOptions has already closed the row with a stretch, so a widget added now lands after
    // it, at the right edge of the column.
    accents->addWidget(cmdOptionsNommage);
    SansEspa = Case(onglet, "SansEspa", QStringLiteral("Remplacer les espaces par :"));
    RempEspa = PetiteZone(onglet, "RempEspa", QStringLiteral("_"), 40);
    RempEspa->setAccessibleName(QStringLiteral("Remplacement des espaces"));
    LigneOptions({SansEspa, RempEspa});
    RemplTexte = Case(onglet, "RemplTexte", QStringLiteral("Remplacer "));
    TextRempla1 = PetiteZone(onglet, "TextRempla1", QString(), 50);
    TextRempla1->setAccessibleName(QStringLiteral("Texte à remplacer"));
    lblModif9 = NouveauLabel(onglet, "lblModif(9)", QStringLiteral("par"), Centre | Ligne);
    lblModif9->setMinimumWidth(20);
    TextRempla2 = PetiteZone(onglet, "TextRempla2", QString(), 52);
    TextRempla2->setAccessibleName(QStringLiteral("Texte de remplacement"));
    LigneOptions({RemplTexte, TextRempla1, lblModif9, TextRempla2});

    Label3[1] =
        NouveauLabel(onglet, "Label3(1)",
                     QStringLiteral("Variables disponibles pour préciser les noms de fichiers :"),
                     Souligne | Ligne);
    page->addWidget(Label3[1]);
    List2 = Nomme(new QListWidget(onglet), "List2");
    List2->setAccessibleName(QStringLiteral("Variables disponibles"));
    List2->setMinimumSize(180, 100);
    Label1[2] = Hauteur(NouveauLabel(onglet, "Label1(2)", QStringLiteral("-")), 110);
    // The table of the first tab again, under the variable's help: the new names follow the
    // template as it is typed here. The same rows in the same order; nothing to select.
    TableauModele = Nomme(new TableNomsSiPlace(onglet), "TableauModele");
    TableauModele->setAccessibleName(QStringLiteral("Nouveaux noms"));
    // Both views read one model, so a change to its rows shows in both tables. The model is
    // fetched once, here: if File1 were given another model later, this table would have to be
    // given it as well.
    TableauModele->setModel(File1->model());
    TableauModele->setSelectionMode(QAbstractItemView::NoSelection);
    TableauModele->setFocusPolicy(Qt::NoFocus);
    // The room the help leaves, none at the smallest size: it never makes the window larger.
    TableauModele->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QVBoxLayout* aide = Colonne();
    aide->addWidget(Label1[2]);
    aide->addWidget(TableauModele, 1);
    auto* variables = new QHBoxLayout;
    variables->addWidget(List2);
    variables->addLayout(aide);
    page->addLayout(variables);
    variables->setSpacing(6);
    // Index 0 is the list of variables and index 1 the help with its table, sharing the width 2 to
    // 3.
    variables->setStretch(0, 2);
    variables->setStretch(1, 3);
    // setStretchFactor looks the layout up among the page's items, so it works only after
    // addLayout. This row is the one with a stretch on the page, so it receives the tab's extra
    // height.
    page->setStretchFactor(variables, 1);

    Label3[2] =
        NouveauLabel(onglet, "Label3(2)", QStringLiteral("Tri des fichiers avant le renommage :"),
                     Souligne | Ligne);
    cboTriFichiers = BoiteEtroite(Nomme(new QComboBox(onglet), "cboTriFichiers"), 200);
    cboTriFichiers->setAccessibleName(QStringLiteral("Tri des fichiers avant le renommage"));
    MoletteSeulementAvecFocus(cboTriFichiers);
    Informations[3] = Hauteur(
        NouveauLabel(onglet, "Informations(3)",
                     QStringLiteral("Un tri peut être choisi afin de renommer les fichiers dans "
                                    "un ordre plus adapté (tri par date de cliché, par exemple). "
                                    "Ce tri ne sert que si une variable de numérotation est "
                                    "utilisée.")),
        58);
    // Column 0 stacks the title, the sort box and the video check box in rows 0 to 2; column 1
    // holds the explanation across all three rows.
    auto* tri = new QGridLayout;
    tri->setHorizontalSpacing(6);
    tri->setVerticalSpacing(2);
    tri->addWidget(Label3[2], 0, 0);
    tri->addWidget(cboTriFichiers, 1, 0, Qt::AlignTop);
    HeureLocaleVideos =
        Case(onglet, "HeureLocaleVideos", QStringLiteral("Vidéos à l'heure de la caméra"));
    HeureLocaleVideos->setToolTip(
        QStringLiteral("L'en-tête des vidéos donne l'heure locale de la caméra, et non le temps "
                       "universel qu'écrivent les téléphones."));
    tri->addWidget(HeureLocaleVideos, 2, 0, Qt::AlignBottom);
    tri->addWidget(Informations[3], 0, 1, 3, 1);
    tri->setColumnStretch(1, 1);
    // If the explanation is taller than the three controls, the middle row takes the difference,
    // so the sort box stays under its title and the check box sits at the bottom.
    tri->setRowStretch(1, 1);
    page->addLayout(tri);
    Label2 = NouveauLabel(onglet, "Label2", QString(), Cadre | Centre);
    Label2->setMinimumHeight(22);
    page->addWidget(Label2);
}

// The naming options beside the template: the first number, the extension's case, photos without
// a shot date, the clock shift and its camera. They sit in a small window of their own, opened
// by "Options..." beside "Enlever les accents", so that tab 2 keeps its size.
void frmPrincipal::construitOptionsNommage(QWidget* onglet) {
    // As a child of the main window the dialog is freed with it. It is shown without being modal,
    // so the template stays editable while the options are open.
    OptionsNommage = new QDialog(this);
    OptionsNommage->setObjectName(QStringLiteral("OptionsNommage"));
    OptionsNommage->setWindowTitle(QStringLiteral("Options des nouveaux noms"));
    auto* formulaire = new QFormLayout(OptionsNommage);

    PremierNumero = Nomme(new QSpinBox(OptionsNommage), "PremierNumero");
    // The upper bound of 999,999,999 fits a 32-bit int, whose limit is 2,147,483,647, and leaves
    // some room for counting upward.
    PremierNumero->setRange(0, 999'999'999);
    PremierNumero->setValue(1);
    PremierNumero->setAccessibleName(QStringLiteral("Premier numéro"));
    MoletteSeulementAvecFocus(PremierNumero);
    formulaire->addRow(QStringLiteral("Premier numéro :"), PremierNumero);

    // Fills a box from any table whose entries have a null-terminated UTF-16 libelle and a valeur
    // that converts to int. The value is stored as the item's data, so the choice can be read with
    // currentData and does not depend on the order of the entries. The first entry added becomes
    // the current one.
    const auto liste = [this](const char* nom, const QString& accessible, const auto& table) {
        auto* boite = Nomme(new QComboBox(OptionsNommage), nom);
        for (const auto& choix : table)
            boite->addItem(QString::fromUtf16(choix.libelle), int(choix.valeur));
        boite->setAccessibleName(accessible);
        MoletteSeulementAvecFocus(boite);
        return boite;
    };
    cboExtension = liste("cboExtension", QStringLiteral("Extension"), kChoixExtension);
    formulaire->addRow(QStringLiteral("Extension :"), cboExtension);
    cboSansDate =
        liste("cboSansDate", QStringLiteral("Photos sans date de prise de vue"), kChoixSansDate);
    cboSansDate->setToolTip(
        QStringLiteral("Le nom d'une photo sans date de prise de vue (une image reçue par une "
                       "messagerie, une capture d'écran...)."));
    formulaire->addRow(QStringLiteral("Photos sans date de prise de vue :"), cboSansDate);

    DecalageCliche = Nomme(new QLineEdit(OptionsNommage), "DecalageCliche");
    LimiteLaSaisie(DecalageCliche, LongueurPetitesZones);
    DecalageCliche->setText(TexteDecalage(0));
    // Every part is optional, so half-typed text passes while the user works: "", "-" and "1:" all
    // match, and code reading the field must cope with them. Hours take up to five digits. In
    // "1:75" the 7 can only match as the second minute digit, so the 5 is refused; "1:7" is
    // accepted. The longest match has 12 characters, under the length of 20 given above. The field
    // is the validator's parent because setValidator does not take ownership.
    DecalageCliche->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[+-]?[0-9]{0,5}(:[0-5]?[0-9]?(:[0-5]?[0-9]?)?)?")),
        DecalageCliche));
    DecalageCliche->setAccessibleName(QStringLiteral("Décaler l'heure de prise de vue de"));
    DecalageCliche->setToolTip(QStringLiteral("±HH:MM:SS, par exemple -01:00:00 pour un appareil "
                                              "resté à l'heure d'été ; jamais les dates des "
                                              "fichiers."));
    formulaire->addRow(QStringLiteral("Décaler l'heure de prise de vue de"), DecalageCliche);
    ModeleDecale = Nomme(new QLineEdit(OptionsNommage), "ModeleDecale");
    // The placeholder is only displayed, never returned by text(): an untouched field reads as
    // empty, which the tooltip defines as all cameras.
    ModeleDecale->setPlaceholderText(QStringLiteral("tous les appareils"));
    ModeleDecale->setAccessibleName(QStringLiteral("Appareil dont l'heure est décalée"));
    ModeleDecale->setToolTip(QStringLiteral("Le modèle de l'appareil (balise EXIF Model) dont "
                                            "les photos sont décalées ; vide pour toutes."));
    formulaire->addRow(QStringLiteral("pour l'appareil :"), ModeleDecale);
    FichiersAssocies = Nomme(
        new QCheckBox(QStringLiteral("Renommer aussi les fichiers associés (RAW, JPG, XMP, vidéo "
                                     "Live Photo…)"),
                      OptionsNommage),
        "FichiersAssocies");
    FichiersAssocies->setChecked(true);
    FichiersAssocies->setToolTip(
        QStringLiteral("Les fichiers de même nom à l'extension près (RAW et JPG, vidéo Live "
                       "Photo) et les fichiers annexes (.xmp, .aae, .thm...) prennent le numéro "
                       "et le nouveau nom de leur photo."));
    // With a single argument the check box spans both columns of the form, which its long label
    // needs.
    formulaire->addRow(FichiersAssocies);
    auto* fermer = new QDialogButtonBox(QDialogButtonBox::Close, OptionsNommage);
    // In French without the toolkit's translations installed too (as the message boxes' buttons).
    fermer->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    // The Close button has the reject role, hence this signal. Hiding keeps the dialog and its
    // controls alive, so the chosen options can still be read and are there when it is opened
    // again.
    connect(fermer, &QDialogButtonBox::rejected, OptionsNommage, &QDialog::hide);
    formulaire->addRow(fermer);

    cmdOptionsNommage = Nomme(new QToolButton(onglet), "cmdOptionsNommage");
    cmdOptionsNommage->setText(QStringLiteral("Options..."));
    cmdOptionsNommage->setToolTip(QStringLiteral("Premier numéro, extension, photos sans date, "
                                                 "décalage de l'heure de prise de vue."));
    // OptionsNommage is the context object, so the connection ends when the dialog is destroyed
    // and the lambda cannot run after that.
    connect(cmdOptionsNommage, &QToolButton::clicked, OptionsNommage, [this] {
        OptionsNommage->show();
        // If the dialog is already open, show changes nothing; raise brings it out from behind
        // other windows.
        OptionsNommage->raise();
    });
}

// One row of the template's options: the controls side by side, then the rest of the width.
QHBoxLayout* frmPrincipal::LigneOptions(std::initializer_list<QWidget*> controles) {
    QHBoxLayout* ligne = Rangee(optionsModele_, controles);
    // Replaces the spacing of 4 set by Rangee, so that a row such as the replacement one, with
    // four controls, stays narrow.
    ligne->setSpacing(1);
    ligne->addStretch(1);
    return ligne;
}

void frmPrincipal::construitOngletRenommage(QWidget* onglet) {
    QVBoxLayout* page = PageOnglet(onglet);
    Informations[2] = Hauteur(
        NouveauLabel(onglet, "Informations(2)",
                     QStringLiteral("La commande \"Renommer\" applique le modèle entré sur tous "
                                    "les fichiers du répertoire choisi. Le renommage n'est pas une "
                                    "opération à risque car aucun fichier n'est effacé.")),
        30);
    page->addWidget(Informations[2]);
    // The box names the script that works where the window runs (the batch file is written too).
    CreeFichierAnnul =
        Case(onglet, "CreeFichierAnnul",
             ScriptPosixDisponible
                 ? QStringLiteral("Créer un script SH permettant d'annuler les modifications")
                 : QStringLiteral("Créer un fichier BAT permettant d'annuler les modifications"));
    page->addWidget(CreeFichierAnnul);
    Command1 =
        Nomme(new QPushButton(QStringLiteral("Renommer les fichiers !"), onglet), "Command1");
    Command1->setFont(Style(Command1->font(), true, false, false));
    // The three command buttons of this tab start disabled, so none can be clicked until other
    // code enables it.
    Command1->setEnabled(false);
    Command2 = Nomme(new QPushButton(QStringLiteral("Aperçu du renommage"), onglet), "Command2");
    Command2->setEnabled(false);
    Command2->setToolTip(QStringLiteral("Montre ce que ferait le renommage, sans rien renommer."));
    // Starts empty so that stretches can go between the buttons. The two equal ones centre
    // Command1 and Command2 in the space to the left of Command3, which stays at the right edge:
    // 200 spare pixels become 100 on each side of the pair.
    QHBoxLayout* boutons = Rangee(page, {});
    boutons->setSpacing(6);
    boutons->addStretch(1);
    boutons->addWidget(Command1);
    boutons->addWidget(Command2);
    boutons->addStretch(1);
    Command3 =
        Nomme(new QPushButton(QStringLiteral("Annuler le dernier renommage"), onglet), "Command3");
    Command3->setEnabled(false);
    Command3->setToolTip(QStringLiteral("Rend aux fichiers les noms qu'ils avaient avant le "
                                        "dernier renommage de ce dossier, d'après son fichier "
                                        "d'annulation."));
    boutons->addWidget(Command3);
    auto* rapport = Nomme(new ListeRapport(onglet), "List1");
    // dialogues_ is read when an error is reported, not while the tab is built, so it has to be
    // valid by then. The callback is set through the local pointer, which keeps the ListeRapport
    // type.
    rapport->signaleErreur = [this](const QString& message) {
        dialogues_->affiche(message, IconeMessage::Avertissement);
    };
    List1 = rapport;
    // The view measures one row and reuses its size for the rest, which keeps a long report quick
    // to lay out. Rows must therefore all have the same height.
    List1->setUniformItemSizes(true);
    List1->setAccessibleName(QStringLiteral("Rapport du renommage"));
    List1->setMinimumHeight(200);
    // The report is the one item of this page with a stretch, so it takes the extra height of a
    // larger window.
    page->addWidget(List1, 1);

    const QString adresse = PageAccueil();
    auto* lien = NouveauLabel<LabelLien>(onglet, "lblSite", adresse, Gras | Souligne | Ligne);
    // Replaces the left alignment NouveauLabel chose, so the address lies against the right side
    // of its share of the row.
    lien->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien->setToolTip(adresse);
    lien->setAccessibleName(QStringLiteral("Page d'accueil"));
    lien->setAccessibleDescription(adresse);
    // A long local address is shortened in its middle; the tooltip shows it whole.
    lien->definitTexteComplet(adresse);
    connect(lien, &LabelLien::clique, this, &frmPrincipal::lblSite_Click);
    lblSite = lien;
    lblAuteur = NouveauLabel(onglet, "lblAuteur",
                             QStringLiteral("Kalvimbra — logiciel libre (GPL v3+)"), Ligne);
    lblAuteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAuteur->setToolTip(QStringLiteral(
        "Kalvimbra est un logiciel libre, sous la licence publique générale GNU (GPL), version 3 "
        "ou toute version ultérieure."));
    // Reads lblSite and lblAuteur as they are now, so both must be assigned first. The stretches
    // below give the address two thirds of the spare width and the licence text one third.
    QHBoxLayout* bas = Rangee(page, {lblSite, lblAuteur});
    bas->setStretch(0, 2);
    bas->setStretch(1, 1);
}

} // namespace kalvimbra
