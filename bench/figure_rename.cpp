#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/system_floor.h"
#include "bench/timing.h"

#include <QDir>

namespace kalvimbra::bench {

namespace {

int RepetitionsPour(int n, int imposees) {
    if (imposees > 0)
        return imposees;
    return n <= 1000 ? 9 : n <= 10000 ? 5 : 3;
}

// One timed run of the command; the request is built beforehand, as the window holds the list.
double LanceCommande(const QString& dossier, const QStringList& noms,
                     const JetonsCatalogue& catalogue, bool simulation, QString& erreur) {
    const DemandeRenommage demande = DemandeParDateCliche(dossier, noms, catalogue, simulation);
    DialoguesOui dialogues;
    SansProgression progression;
    ResultatRenommage resultat;
    const double secondes = Chronometre([&] {
        resultat = RenommeFichiers(demande, dialogues, progression, SystemeFichiersLocal());
    });
    erreur = VerifieResultat(resultat, int(noms.size()), simulation);
    return erreur.isEmpty() ? secondes : -1;
}

} // namespace

MesuresRenommage MesureRenommage(const ParametresBanc& p, int n) {
    MesuresRenommage m;
    m.n = n;
    if (!p.erreurCatalogue.isEmpty()) {
        m.erreur = p.erreurCatalogue;
        return m;
    }
    std::vector<double> planchers, lectures, commandes, simulations;
    for (int r = 0; r < RepetitionsPour(n, p.repetitions); ++r) {
        const QString dossier = QString("%1/renommage-%2-%3").arg(p.racine).arg(n).arg(r);
        QDir().mkpath(dossier);
        const QStringList noms = EcritDossierPhotos(dossier, n);
        if (noms.isEmpty()) {
            m.erreur = "impossible d'écrire les photos dans " + dossier;
            break;
        }
        VideCachesEcriture(dossier);
        lectures.push_back(PlancherLecture(dossier, noms));
        simulations.push_back(LanceCommande(dossier, noms, p.catalogue, true, m.erreur));
        planchers.push_back(PlancherRenommage(dossier, noms));
        AnnulePlancherRenommage(dossier, noms);
        VideCachesEcriture(dossier);
        commandes.push_back(LanceCommande(dossier, noms, p.catalogue, false, m.erreur));
        SupprimeDossier(dossier);
        if (!m.erreur.isEmpty())
            break;
    }
    if (!m.erreur.isEmpty())
        return m;
    m.plancher = Mediane(planchers);
    m.plancherLecture = Mediane(lectures);
    m.commande = Mediane(commandes);
    m.simulation = Mediane(simulations);
    return m;
}

void AjouteLignes(const MesuresRenommage& m, Rapport& rapport) {
    const QString nomPlancher = "open+read+close+rename";
    const QString nomLecture = "open+read+close";
    rapport.lignes.push_back({"floor: open, read 4096, close, no-replace rename", m.n, m.plancher,
                              1.0, nomPlancher, m.erreur});
    rapport.lignes.push_back({"read-only floor: open, read 4096, close", m.n, m.plancherLecture,
                              1.0, nomLecture, m.erreur});
    rapport.lignes.push_back({"rename command, shot-date sort, undo files", m.n, m.commande,
                              m.commande / m.plancher, nomPlancher, m.erreur});
    rapport.lignes.push_back({"the same as a dry run", m.n, m.simulation,
                              m.simulation / m.plancherLecture, nomLecture, m.erreur});
}

} // namespace kalvimbra::bench
