#include "cli/variables_command.h"

#include "cli/command_line.h"
#include "support/program_folder.h"
#include "support/text.h"

namespace kalvimbra {

DescriptionCommande DescriptionVariables() {
    DescriptionCommande commande;
    commande.nom = QStringLiteral("variables");
    commande.syntaxe = QStringLiteral("[options]");
    commande.description = QStringLiteral(
        "Liste les variables des modèles, une par ligne de Parametres.dat : le texte à écrire\n"
        "dans le modèle, une tabulation, puis sa description telle qu'elle est enregistrée\n"
        "(« # » y marque un changement de paragraphe).");
    commande.options = {OptionDossierDonnees(), OptionAide()};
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

    const QString cheminParametres = DossierDonneesChoisi(analyseur) + NomFichierParametres;
    const std::optional<QStringList> parametres = LitFichierDonnees(cheminParametres, terminal);
    if (!parametres)
        return SortieRienFait;
    const QString tabulation(u'\t');
    for (const QString& ligne : *parametres)
        EcritLigne(terminal.sortie, EchappeControles(ExtraitChamp(ligne, 3, tabulation)) +
                                        tabulation +
                                        EchappeControles(ExtraitChamp(ligne, 2, tabulation)));
    return SortieReussie;
}

} // namespace kalvimbra
