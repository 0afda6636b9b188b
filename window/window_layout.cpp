// The controls of the three tabs, with their names, start texts and places. The window has a fixed
// size, so each control has a fixed place, as on the classic form.

#include "support/program_folder.h"
#include "window/focus_wheel.h"
#include "window/folder_controls.h"
#include "window/labels.h"
#include "window/main_window.h"
#include "window/typed_limit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace kalvimbra {

namespace {

// Passed to LimiteLaSaisie by PetiteZone, so it applies to the three boxes built that way:
// RempEspa, TextRempla1 and TextRempla2. Text1 and the edit field of Combo1 do not get it here.
constexpr int LongueurPetitesZones = 20;

// Returns the pointer it was given, with its own type, so a control can be created, named, placed
// and stored in one expression. The rectangle is x, y, width, height relative to the parent: {6,
// 40, 270, 22} covers x from 6 up to 276.
template <class Controle> Controle* Place(Controle* controle, const char* nom, const QRect& place) {
    controle->setObjectName(QString::fromUtf8(nom));
    controle->setGeometry(place);
    return controle;
}

// Works on a copy of the font, so family and size are kept and the caller must set the result
// back. All three flags are written: passing false clears a style the font already had.
QFont Style(QFont police, bool gras, bool italique, bool souligne) {
    police.setBold(gras);
    police.setItalic(italique);
    police.setUnderline(souligne);
    return police;
}

// Each value is one bit, so styles combine with |: Gras | Souligne | Ligne is 1 + 4 + 32 = 37. The
// enum is unscoped so that such a sum converts to the int taken by NouveauLabel.
enum Genre { Simple = 0, Gras = 1, Italique = 2, Souligne = 4, Cadre = 8, Centre = 16, Ligne = 32 };

// A transparent label; unless Ligne, its text wraps onto further lines within its frame.
template <class Etiquette = QLabel>
Etiquette* NouveauLabel(QWidget* parent, const char* nom, const QString& texte, const QRect& place,
                        int genre = Simple) {
    auto* label = Place(new Etiquette(parent), nom, place);
    // QLabel guesses the format by default and would render text that looks like HTML. The setting
    // also holds for texts set later.
    label->setTextFormat(Qt::PlainText);
    label->setText(texte);
    label->setWordWrap(!(genre & Ligne));
    label->setFont(Style(label->font(), genre & Gras, genre & Italique, genre & Souligne));
    // Cadre | Centre gives a text centred both ways, Simple one that starts at the top left.
    // Centre without Cadre or Ligne centres only horizontally. Right alignment has no flag, so
    // callers set it afterwards.
    Qt::Alignment alignement = (genre & Centre) ? Qt::AlignHCenter : Qt::AlignLeft;
    alignement |= (genre & (Cadre | Ligne)) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(alignement);
    // The frame is drawn inside the given rectangle, so it takes room from the text and does not
    // widen the label.
    if (genre & Cadre)
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return label;
}

QLineEdit* PetiteZone(QWidget* parent, const char* nom, const QString& texte, const QRect& place) {
    auto* zone = Place(new QLineEdit(parent), nom, place);
    LimiteLaSaisie(zone, LongueurPetitesZones);
    zone->setText(texte);
    return zone;
}

QCheckBox* Case(QWidget* parent, const char* nom, const QString& texte, const QRect& place) {
    auto* boite = Place(new QCheckBox(texte, parent), nom, place);
    return boite;
}

} // namespace

// Stores its controls in the window's members, which must not be used before this has run.
// Informations and Label1 are filled piecemeal by the builders: this one sets only Informations[0]
// and Label1[1]. The left column ends at x = 276, the right one runs from 284 to 503.
void frmPrincipal::construitOngletFichiers(QWidget* onglet) {
    Informations[0] = NouveauLabel(
        onglet, "Informations(0)",
        QStringLiteral(
            "Vous pouvez préciser sur cet onglet le répertoire source des fichiers à "
            "renommer. Tous les fichiers affichés seront pris en compte, sans exception."),
        {6, 6, 497, 30});
    // Qt's Tab key order follows creation order by default, so moving these blocks also changes
    // how the keyboard walks through the tab.
    Drive1 = Place(new ListeLecteurs(onglet), "Drive1", {6, 40, 270, 22});
    Drive1->setAccessibleName(QStringLiteral("Lecteur"));
    Dir1 = Place(new ListeDossiers(onglet), "Dir1", {6, 66, 270, 130});
    Dir1->setAccessibleName(QStringLiteral("Répertoire"));
    Text1 = Place(new QLineEdit(onglet), "Text1", {6, 200, 270, 21});
    Text1->setAccessibleName(QStringLiteral("Filtre des fichiers"));
    Text1->setText(FiltreParDefaut);
    File1 = Place(new VueListeFichiers(onglet), "File1", {6, 225, 270, 106});
    File1->setAccessibleName(QStringLiteral("Fichiers à renommer"));
    // Qt measures one row and reuses its size for the others, which keeps long lists quick. Rows
    // must therefore all have the same height.
    File1->setUniformItemSizes(true);
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    Label1[1] = NouveauLabel(onglet, "Label1(1)",
                             QStringLiteral("Pas de fichier correspondant dans le répertoire."),
                             {6, 335, 270, 20}, Cadre | Centre);

    Image1 = NouveauLabel(onglet, "Image1", QString(), {293, 40, 201, 137}, Cadre | Centre);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(QStringLiteral("Aperçu du fichier"));
    // The label class has to be written out, as it cannot be deduced from the arguments. The three
    // labels of this column are stacked with gaps of 2: 183 + 56 = 239, then 241 + 16 = 257, then
    // 259 + 72 = 331, level with the bottom of File1.
    NomAncien = NouveauLabel<LabelNom>(onglet, "NomAncien", QStringLiteral("-"),
                                       {284, 183, 219, 56}, Italique);
    Devient =
        NouveauLabel(onglet, "Devient", QStringLiteral("-"), {284, 241, 219, 16}, Centre | Ligne);
    NomNouveau = NouveauLabel<LabelNom>(onglet, "NomNouveau", QStringLiteral("-"),
                                        {284, 259, 219, 72}, Italique);
}

// Combo1, List2 and cboTriFichiers get no entries here and are still empty on return. Sets
// Informations[1] and [3], and Label1[0] and [2].
void frmPrincipal::construitOngletModele(QWidget* onglet) {
    Informations[1] = NouveauLabel(
        onglet, "Informations(1)",
        QStringLiteral("Sur cet onglet, vous pouvez préciser le formatage des nouveaux noms des "
                       "fichiers que vous avez sélectionnés sur le premier onglet. La partie "
                       "\"Variable disponibles\" peut vous aider à créer un nouveau modèle."),
        {6, 6, 497, 44});
    Label1[0] =
        NouveauLabel(onglet, "Label1(0)", QStringLiteral("Modèle du nouveau nom de fichier :"),
                     {6, 54, 280, 15}, Souligne | Ligne);
    Combo1 = Place(new QComboBox(onglet), "Combo1", {6, 71, 280, 22});
    // Must come before setCompleter: this call creates the edit field with its default completer,
    // and setCompleter has no effect on a combo box without an edit field.
    Combo1->setEditable(true);
    // Otherwise pressing Enter would add the typed text to the list as a new entry.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr); // typing must never complete a template on its own
    Combo1->setAccessibleName(QStringLiteral("Modèle du nouveau nom de fichier"));
    // By default a combo box changes its choice when the wheel turns over it, even without focus.
    // Both combo boxes of this tab go through this call.
    MoletteSeulementAvecFocus(Combo1);
    Label3[0] = NouveauLabel(onglet, "Label3(0)", QStringLiteral("Exemple :"), {6, 99, 56, 15},
                             Gras | Ligne);
    Label4_0 = NouveauLabel<LabelNom>(onglet, "Label4(0)", QStringLiteral("Exemple :"),
                                      {62, 99, 224, 30}, Italique);

    SansAccent =
        Case(onglet, "SansAccent", QStringLiteral("Enlever les accents"), {296, 54, 207, 18});
    SansEspa =
        Case(onglet, "SansEspa", QStringLiteral("Remplacer les espaces par :"), {296, 77, 166, 18});
    RempEspa = PetiteZone(onglet, "RempEspa", QStringLiteral("_"), {463, 76, 40, 20});
    RempEspa->setAccessibleName(QStringLiteral("Remplacement des espaces"));
    // The four controls of this row touch: 296 + 82 = 378, 378 + 50 = 428, 428 + 23 = 451, 451 +
    // 52 = 503. Widening one means moving those after it.
    RemplTexte = Case(onglet, "RemplTexte", QStringLiteral("Remplacer "), {296, 101, 82, 18});
    TextRempla1 = PetiteZone(onglet, "TextRempla1", QString(), {378, 100, 50, 20});
    TextRempla1->setAccessibleName(QStringLiteral("Texte à remplacer"));
    lblModif9 = NouveauLabel(onglet, "lblModif(9)", QStringLiteral("par"), {428, 100, 23, 20},
                             Centre | Ligne);
    TextRempla2 = PetiteZone(onglet, "TextRempla2", QString(), {451, 100, 52, 20});
    TextRempla2->setAccessibleName(QStringLiteral("Texte de remplacement"));

    Label3[1] =
        NouveauLabel(onglet, "Label3(1)",
                     QStringLiteral("Variables disponibles pour préciser les noms de fichiers :"),
                     {6, 134, 497, 15}, Souligne | Ligne);
    List2 = Place(new QListWidget(onglet), "List2", {6, 151, 180, 110});
    List2->setAccessibleName(QStringLiteral("Variables disponibles"));
    Label1[2] = NouveauLabel(onglet, "Label1(2)", QStringLiteral("-"), {192, 151, 311, 110});

    Label3[2] =
        NouveauLabel(onglet, "Label3(2)", QStringLiteral("Tri des fichiers avant le renommage :"),
                     {6, 268, 200, 15}, Souligne | Ligne);
    cboTriFichiers = Place(new QComboBox(onglet), "cboTriFichiers", {6, 285, 200, 22});
    cboTriFichiers->setAccessibleName(QStringLiteral("Tri des fichiers avant le renommage"));
    MoletteSeulementAvecFocus(cboTriFichiers);
    Informations[3] = NouveauLabel(
        onglet, "Informations(3)",
        QStringLiteral("Un tri peut être choisi afin de renommer les fichiers dans un ordre plus "
                       "adapté (tri par date de cliché, par exemple). Ce tri ne sert que si une "
                       "variable de numérotation est utilisée."),
        {212, 268, 291, 58});
    // Starts as an empty frame. It ends at y = 333 + 22 = 355, so the page needs at least that
    // height.
    Label2 = NouveauLabel(onglet, "Label2", QString(), {6, 333, 497, 22}, Cadre | Centre);
}

// Both buttons start disabled and nothing in this function enables them, so no renaming or preview
// can be started from them until setEnabled(true) is called.
void frmPrincipal::construitOngletRenommage(QWidget* onglet) {
    Informations[2] = NouveauLabel(
        onglet, "Informations(2)",
        QStringLiteral("La commande \"Renommer\" applique le modèle entré sur tous les fichiers du "
                       "répertoire choisi. Le renommage n'est pas une opération à risque car aucun "
                       "fichier n'est effacé."),
        {6, 6, 497, 30});
    CreeFichierAnnul =
        Case(onglet, "CreeFichierAnnul",
             QStringLiteral("Créer un fichier BAT permettant d'annuler les modifications"),
             {6, 40, 497, 18});
    Command1 = Place(new QPushButton(QStringLiteral("Renommer les fichiers !"), onglet), "Command1",
                     {86, 64, 170, 26});
    // Only the weight changes; the button keeps its own family and size.
    Command1->setFont(Style(Command1->font(), true, false, false));
    Command1->setEnabled(false);
    Command2 = Place(new QPushButton(QStringLiteral("Aperçu du renommage"), onglet), "Command2",
                     {262, 64, 160, 26});
    Command2->setEnabled(false);
    Command2->setToolTip(QStringLiteral("Montre ce que ferait le renommage, sans rien renommer."));
    List1 = Place(new QListWidget(onglet), "List1", {6, 96, 497, 236});
    List1->setUniformItemSizes(true);
    List1->setAccessibleName(QStringLiteral("Rapport du renommage"));

    const QString adresse = PageAccueil();
    // The font is set to bold inside this call, before the text is measured below. Measuring first
    // with a lighter font could let the shortened address overflow the 330 pixels.
    auto* lien = NouveauLabel<LabelLien>(onglet, "lblSite", adresse, {6, 338, 330, 16},
                                         Gras | Souligne | Ligne);
    // Replaces the left alignment from NouveauLabel, so the address ends at x = 336, just before
    // lblAuteur at 340.
    lien->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lien->setToolTip(adresse);
    // Without a name of its own, a label is announced by its text, which here may be shortened.
    // The description carries the full address.
    lien->setAccessibleName(QStringLiteral("Page d'accueil"));
    lien->setAccessibleDescription(adresse);
    // A long local address is shortened in its middle; the tooltip shows it whole.
    lien->setText(lien->fontMetrics().elidedText(adresse, Qt::ElideMiddle, lien->width()));
    // Connected through lien, whose LabelLien type declares the signal. Qt drops the connection
    // when either the label or the window is destroyed.
    connect(lien, &LabelLien::clique, this, &frmPrincipal::lblSite_Click);
    lblSite = lien;
    lblAuteur = NouveauLabel(onglet, "lblAuteur", QStringLiteral("Kalvimbra — logiciel libre"),
                             {340, 338, 163, 16}, Ligne);
    lblAuteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace kalvimbra
