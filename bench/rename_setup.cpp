// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/rename_setup.h"

#include "bench/timing.h"
#include "support/file_system.h"
#include "support/text_file.h"

#include <algorithm>

namespace kalvimbra::bench {

// Turns the token catalogue into rename requests, then runs and checks them. LitJetons fills the
// map from which the template builders take their tokens, and DemandeParDateCliche puts a
// template, the names and the folder into one request. DureeSimulation times that request as a dry
// run and passes each result to VerifieResultat. Errors travel as text, where an empty string
// means success. A kind that is not in the map gives an empty token here, so check the error from
// LitJetons before building a template.
QString JetonsCatalogue::jeton(const QString& genre) const {
    const auto trouve = jetons.find(genre);
    return trouve == jetons.end() ? QString() : trouve->second;
}

// On success `erreur` is left untouched, so it must be empty on entry. On failure the catalogue
// still comes back, with its path and whatever tokens were found.
JetonsCatalogue LitJetons(const QString& chemin, QString& erreur) {
    JetonsCatalogue catalogue{chemin, {}};
    const LectureTexte lecture = LitFichierTexte(CheminNatif::depuisTexte(chemin));
    if (!lecture.ok) {
        erreur = lecture.erreur;
        return catalogue;
    }
    for (const QString& ligne : lecture.lignes) {
        // Field 0 is the kind and field 2 the token. A line with an empty token is skipped, so a
        // later line of the same kind can still supply one.
        const QStringList champs = ligne.split('\t');
        if (champs.size() >= 3 && !champs[2].isEmpty())
            catalogue.jetons.emplace(champs[0], champs[2]); // the first line of a kind wins
    }
    QStringList manquants;
    for (const QString& genre :
         {QStringLiteral("NomFichier"), QStringLiteral("RepFichier"), QStringLiteral("NumFichier"),
          QStringLiteral("DateCliché"), QStringLiteral("HeureCliché")})
        if (catalogue.jeton(genre).isEmpty())
            manquants << genre;
    if (!manquants.isEmpty())
        erreur = chemin + " : pas de variable " + manquants.join(", ");
    return catalogue;
}

QString ModeleDateNumero(const JetonsCatalogue& c) {
    return c.jeton(QStringLiteral("DateCliché")) + "_" + c.jeton(QStringLiteral("HeureCliché")) +
           "_" + c.jeton(QStringLiteral("NumFichier"));
}

QString ModeleCinqJetons(const JetonsCatalogue& c) {
    return c.jeton(QStringLiteral("RepFichier")) + " " + c.jeton(QStringLiteral("DateCliché")) +
           " " + c.jeton(QStringLiteral("HeureCliché")) + " " +
           c.jeton(QStringLiteral("NumFichier")) + " (" + c.jeton(QStringLiteral("NomFichier")) +
           ")";
}

DemandeRenommage DemandeParDateCliche(const QString& dossier, const QStringList& noms,
                                      const JetonsCatalogue& catalogue, bool simulation) {
    DemandeRenommage demande;
    demande.dossier = CheminNatif::depuisTexte(dossier);
    demande.fichiers.reserve(size_t(noms.size()));
    for (const QString& nom : noms)
        demande.fichiers.push_back(NomNatif::depuisTexte(nom));
    demande.reglages.Modele = ModeleDateNumero(catalogue);
    demande.reglages.Dossier = dossier;
    demande.reglages.CheminParametres = CheminNatif::depuisTexte(catalogue.chemin);
    demande.tri = TriFichiers::ParDateCliche;
    demande.fichierAnnulation = true;
    demande.simulation = simulation;
    return demande;
}

// The first failed check decides the text: with 100 files reported but 98 renamed, it is "98
// fichiers renommés sur 100".
QString VerifieResultat(const ResultatRenommage& resultat, int nombre, bool simulation) {
    if (!resultat.lance)
        return "la commande ne s'est pas lancée";
    if (resultat.interrompu)
        return "la commande s'est interrompue";
    if (int(resultat.fichiers.size()) != nombre)
        return QString("%1 fichiers traités sur %2").arg(resultat.fichiers.size()).arg(nombre);
    if (!simulation) {
        const auto renommes = std::count_if(
            resultat.fichiers.begin(), resultat.fichiers.end(),
            [](const ResultatFichier& f) { return f.issue == IssueFichier::Renomme; });
        if (renommes != nombre)
            return QString("%1 fichiers renommés sur %2").arg(renommes).arg(nombre);
    }
    return {};
}

double DureeSimulation(const QString& dossier, const QStringList& noms,
                       const JetonsCatalogue& catalogue, int tours, QString& erreur) {
    const DemandeRenommage demande = DemandeParDateCliche(dossier, noms, catalogue, true);
    std::vector<double> mesures;
    // A dry run leaves the names alone, so every round sees the same folder. An error ends the
    // loop and discards the times already taken.
    for (int r = 0; r < tours && erreur.isEmpty(); ++r) {
        DialoguesOui dialogues;
        SansProgression progression;
        ResultatRenommage resultat;
        // Only the command is timed; the checks below stay outside the measure.
        mesures.push_back(Chronometre([&] {
            resultat = RenommeFichiers(demande, dialogues, progression, SystemeFichiersLocal());
        }));
        erreur = VerifieResultat(resultat, int(noms.size()), true);
        if (erreur.isEmpty() && !dialogues.messages.isEmpty())
            erreur = "message: " + dialogues.messages.first();
    }
    return erreur.isEmpty() ? Mediane(mesures) : -1;
}

} // namespace kalvimbra::bench
