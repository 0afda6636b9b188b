// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/undo_command.h"

#include "cli/command_line.h"
#include "engine/undo_restore.h"
#include "support/file_system.h"

namespace kalvimbra {

// Describes the undo command and runs it: the description built here serves the parsing of the
// arguments, and its name the usage errors. Once exactly one folder is given and checked,
// RestaureNoms does the restoration or its dry run. Its result is then only printed and turned
// into an exit code, so the code here renames nothing itself.
DescriptionCommande DescriptionAnnuler() {
    DescriptionCommande commande;
    commande.nom = QStringLiteral("undo");
    commande.syntaxe = QStringLiteral("[options] DOSSIER");
    commande.description = QStringLiteral(
        "Rend aux fichiers du dossier les noms qu'avait défaits le dernier renommage, d'après son\n"
        "« Annuler renommage.sh », sans lancer de shell : du dernier renommé au premier, chacun\n"
        "seulement si son ancien nom est libre, sans jamais rien remplacer. Un script qui n'est "
        "pas\n"
        "exactement celui qu'écrit Kalvimbra est refusé sans rien changer. Les deux fichiers\n"
        "d'annulation sont supprimés quand chaque fichier a repris son nom.\n"
        "Code de sortie : 0 si chaque fichier a repris son nom, 1 si l'un d'eux a gardé le sien,\n"
        "2 si rien n'a été fait.");
    commande.options = {
        QCommandLineOption({QStringLiteral("n"), QStringLiteral("dry-run")},
                           QStringLiteral("Afficher ce que ferait l'annulation, sans rien "
                                          "renommer ni supprimer.")),
        OptionAide(),
    };
    commande.arguments = {{QStringLiteral("DOSSIER"), QStringLiteral("Le dossier des photos.")}};
    return commande;
}

int CommandeAnnuler(const QStringList& arguments, Terminal& terminal) {
    const DescriptionCommande commande = DescriptionAnnuler();
    QCommandLineParser analyseur;
    if (const std::optional<int> fin = AnalyseOuAide(analyseur, commande, arguments, terminal))
        return *fin;
    const QStringList positionnels = analyseur.positionalArguments();
    if (positionnels.isEmpty())
        return ErreurUtilisation(terminal, commande.nom, QStringLiteral("Dossier manquant."));
    // With `undo A B C` the message names B, the first argument too many, and no folder is looked
    // at.
    if (positionnels.size() > 1)
        return ErreurUtilisation(
            terminal, commande.nom,
            QStringLiteral("Argument inattendu : « %1 ».").arg(positionnels.at(1)));

    // Named as the rename command names it.
    const CheminNatif dossier = DossierDesPhotos(positionnels.first());
    if (!VerifieDossierPhotos(dossier, terminal))
        return SortieRienFait;
    // The long name also finds the option when it was typed as -n, since both belong to one
    // QCommandLineOption.
    const ResultatRestauration resultat =
        RestaureNoms(SystemeFichiersLocal(), dossier, analyseur.isSet(QStringLiteral("dry-run")));
    // Without `lu` the run ends on the error stream, before any report line reaches standard
    // output.
    if (!resultat.lu) {
        EcritLigne(terminal.erreurs, resultat.erreur);
        return SortieRienFait;
    }
    // A line feed inside a file name comes out as the two characters \n, so each report entry
    // stays on one line.
    for (const QString& ligne : resultat.lignes)
        EcritLigne(terminal.sortie, EchappeControles(ligne));
    return resultat.tousRendus ? SortieReussie : SortiePartielle;
}

} // namespace kalvimbra
