// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/variables_command.h"

#include "cli/command_line.h"
#include "engine/catalogue_listing.h"
#include "support/program_folder.h"

namespace kalvimbra {

// Describes the variables command and runs it: arguments are parsed, the data folder is chosen and
// checked, then ListeCatalogue reads the catalogue in one call. The variables go to standard
// output and an error to the error stream, so a script can read the list alone. The exit code is
// settled last, from the error text and `lu`.
DescriptionCommande DescriptionVariables() {
    DescriptionCommande commande;
    commande.nom = QStringLiteral("variables");
    commande.syntaxe = QStringLiteral("[options]");
    commande.description = QStringLiteral(
        "Liste les variables des modèles, une par ligne de Parametres.dat : le texte à écrire\n"
        "dans le modèle, une tabulation, puis sa description telle qu'elle est enregistrée\n"
        "(« # » y marque un changement de paragraphe).\n"
        "Code de sortie : 0, 1 si une ligne n'a pas pu être lue (les autres sont listées),\n"
        "2 si le fichier n'a pas pu être lu.");
    commande.options = {OptionDossierDonnees(QStringLiteral("Parametres.dat")), OptionAide()};
    return commande;
}

int CommandeVariables(const QStringList& arguments, Terminal& terminal) {
    const DescriptionCommande commande = DescriptionVariables();
    QCommandLineParser analyseur;
    if (const std::optional<int> fin = AnalyseOuAide(analyseur, commande, arguments, terminal))
        return *fin;
    if (!analyseur.positionalArguments().isEmpty())
        return ErreurUtilisation(terminal, commande.nom,
                                 QStringLiteral("Argument inattendu : « %1 ».")
                                     .arg(analyseur.positionalArguments().first()));

    const CheminNatif donnees = DossierDonneesChoisi(analyseur);
    if (!VerifieFichiersDonnees(donnees, {NomFichierParametres}, terminal))
        return SortieRienFait;
    const CheminNatif cheminParametres = donnees.enfant(QString(NomFichierParametres));
    const ListeVariables liste = ListeCatalogue(cheminParametres);
    // The token and the description are escaped separately, before the real tab is put between
    // them: a tab inside either is written as \t, so the first tab of a line is the separator.
    for (const VariableListee& variable : liste.variables)
        EcritLigne(terminal.sortie, EchappeControles(variable.jeton) + u'\t' +
                                        EchappeControles(variable.description));
    // Tested after the listing, so that the variables that were read are printed even when there
    // is an error.
    if (liste.erreur.isEmpty())
        return SortieReussie;
    EcritLigne(terminal.erreurs, liste.erreur);
    // An error with `lu` true is a partial success; with `lu` false it counts as nothing done.
    return liste.lu ? SortiePartielle : SortieRienFait;
}

} // namespace kalvimbra
