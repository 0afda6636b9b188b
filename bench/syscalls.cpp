// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/syscalls.h"
#include "bench/photo_fixtures.h"
#include "common/file_system_relay.h"
#include "engine/file_facts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <map>

namespace kalvimbra::bench {

namespace {

using Comptes = std::map<QString, std::pair<qint64, qint64>>; // calls, failed calls

// Counts the calls a rename makes, in two ways. In process, wrappers forward to the real file
// system and tally the calls; out of process, this program runs again under strace and the trace
// is parsed. Both ways fill a map from call name to total and failed calls, which ParFichier turns
// into rows for the report. For the summary counts, a probe that stops just before the rename
// gives a baseline to subtract. The measuring functions write their own photos and delete them
// afterwards.
class AjoutCompte : public FichierAjout {
public:
    AjoutCompte(std::unique_ptr<FichierAjout> reel, Comptes& comptes)
        : reel_(std::move(reel)), comptes_(comptes) {}
    Resultat ajoute(QByteArrayView octets) override {
        return compte("FichierAjout::ajoute", reel_->ajoute(octets).code);
    }
    Resultat ferme() override { return compte("FichierAjout::ferme", reel_->ferme().code); }

private:
    Resultat compte(const QString& appel, int code) {
        auto& c = comptes_[appel];
        ++c.first;
        c.second += code != 0;
        return code == 0 ? Resultat::succes() : Resultat{code, {}};
    }
    std::unique_ptr<FichierAjout> reel_;
    Comptes& comptes_;
};

// A source whose reads are counted.
class SourceCompte : public SourceOctets {
public:
    // The tally belongs to the SystemeCompteur that opened the source and is held by reference, so
    // the source must not outlive it.
    SourceCompte(std::unique_ptr<SourceOctets> reelle, Comptes& comptes)
        : reelle_(std::move(reelle)), comptes_(comptes) {}
    qint64 taille() const override { return reelle_->taille(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        QByteArray octets = reelle_->lit(position, nombre);
        auto& c = comptes_["SourceOctets::lit"];
        ++c.first;
        // An empty read counts as failed, which includes one that finds no bytes left.
        c.second += octets.isEmpty();
        return octets;
    }

private:
    std::unique_ptr<SourceOctets> reelle_;
    Comptes& comptes_;
};

// The machine's file system, each call counted.
class SystemeCompteur : public SystemeFichiersRelais {
public:
    explicit SystemeCompteur(SystemeFichiers& reel) : SystemeFichiersRelais(reel) {}
    bool existe(const CheminNatif& dossier, const NomNatif& nom) override {
        const bool oui = suivant().existe(dossier, nom);
        // A missing name is a valid answer, so this call is never counted as failed.
        compte("existe", false);
        return oui;
    }
    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation = {}) override {
        Resultat r = suivant().renommeSansEcraser(dossier, ancien, nouveau, avantReservation);
        compte("renommeSansEcraser", !r.ok());
        return r;
    }
    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override {
        DatesFichier d = suivant().dates(dossier, nom);
        compte("dates", !d.ok);
        return d;
    }
    QByteArray litDebut(const CheminNatif& dossier, const NomNatif& nom,
                        qsizetype taille) override {
        QByteArray octets = suivant().litDebut(dossier, nom, taille);
        compte("litDebut", octets.isEmpty());
        return octets;
    }
    std::unique_ptr<SourceOctets> ouvre(const CheminNatif& dossier, const NomNatif& nom) override {
        auto source = suivant().ouvre(dossier, nom);
        // Must come before the move below, which empties `source` and would make every successful
        // opening look failed.
        compte("ouvre", !source);
        return source ? std::make_unique<SourceCompte>(std::move(source), comptes) : nullptr;
    }
    std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif& dossier, const NomNatif& nom,
                                                   bool executable, Resultat& erreur) override {
        auto fichier = suivant().creeFichierAjout(dossier, nom, executable, erreur);
        compte("creeFichierAjout", !fichier);
        return fichier ? std::make_unique<AjoutCompte>(std::move(fichier), comptes) : nullptr;
    }
    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override {
        auto noms = suivant().nomsDuDossier(dossier, erreur);
        compte("nomsDuDossier", !erreur.ok());
        return noms;
    }
    std::unique_ptr<DossierTenu> tiensDossier(const CheminNatif& dossier) override {
        auto tenu = suivant().tiensDossier(dossier);
        compte("tiensDossier", !tenu);
        return tenu;
    }
    void relacheDossier() override {
        suivant().relacheDossier();
        compte("relacheDossier", false);
    }
    Comptes comptes;

private:
    void compte(const QString& appel, bool echec) {
        auto& c = comptes[appel];
        ++c.first;
        c.second += echec;
    }
};

// `n` is the divisor and must be above 0. `seuil` is in calls per file: at 0.1 with 100 photos, a
// call made 9 times is dropped and one made 10 times is kept.
std::vector<TableAppels::Compte> ParFichier(const Comptes& comptes, int n, double seuil = 0) {
    std::vector<TableAppels::Compte> table;
    for (const auto& [appel, c] : comptes)
        if (c.first > 0 && double(c.first) / n >= seuil)
            table.push_back({appel, c.first, double(c.first) / n, double(c.second) / n});
    std::sort(table.begin(), table.end(),
              [](const auto& a, const auto& b) { return a.parFichier > b.parFichier; });
    return table;
}

// The table of `strace -c`: "% time  seconds  usecs/call  calls  [errors]  syscall".
Comptes LitResumeStrace(const QString& chemin) {
    Comptes comptes;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return comptes;
    while (!fichier.atEnd()) {
        const QStringList champs =
            QString::fromUtf8(fichier.readLine()).split(' ', Qt::SkipEmptyParts);
        // The errors column is blank when nothing failed, so a row has five or six fields. The
        // heading splits into seven and is skipped here; the dashed rule passes but fails the
        // number test below.
        if (champs.size() < 5 || champs.size() > 6)
            continue;
        bool ok = false;
        const qint64 appels = champs[3].toLongLong(&ok);
        const QString appel = champs.last().trimmed();
        // The total row is not a call and would double every sum.
        if (!ok || appel == "total")
            continue;
        comptes[appel] = {appels, champs.size() == 6 ? champs[4].toLongLong() : 0};
    }
    return comptes;
}

// Takes the start-up cost out of a run: 1050 calls against 50 in the baseline leave 1000. Calls
// that did not grow are left out, and failures stop at 0 because the baseline may have more of
// them than the full run.
Comptes Difference(const Comptes& avec, const Comptes& sans) {
    Comptes difference;
    for (const auto& [appel, c] : avec) {
        const auto base = sans.find(appel);
        const auto b = base == sans.end() ? std::pair<qint64, qint64>{0, 0} : base->second;
        if (c.first - b.first > 0)
            difference[appel] = {c.first - b.first, std::max<qint64>(0, c.second - b.second)};
    }
    return difference;
}

// "kalvimbra::f(int, QString const&)" -> "kalvimbra::f", anonymous namespaces left out.
QString NomDeFonction(const QByteArray& symbole) {
    int etat = 0;
    char* clair = abi::__cxa_demangle(symbole.constData(), nullptr, nullptr, &etat);
    QString nom = etat == 0 ? QString::fromUtf8(clair) : QString::fromUtf8(symbole);
    // The demangler allocates its result with malloc, so it is released with free; on failure the
    // pointer is null, which free accepts.
    std::free(clair);
    if (nom.endsWith(')')) {
        int profondeur = 0;
        // Walks back to the parenthesis that matches the last one, as arguments can hold their
        // own. In "f(void (*)(int))" the depth returns to 0 only at the first "(", leaving "f";
        // cutting at the last "(" would leave "f(void (*)".
        for (qsizetype i = nom.size() - 1; i >= 0; --i) {
            if (nom[i] == ')')
                ++profondeur;
            else if (nom[i] == '(' && --profondeur == 0) {
                nom.truncate(i);
                break;
            }
        }
    }
    return nom.remove("(anonymous namespace)::");
}

// From `strace -f -k`: each system call made inside RenommeFichiers, by the innermost function of
// this program on its stack (and the first Qt function below it, when the call comes from Qt).
Comptes AppelsParFonction(const QString& chemin) {
    // A call line starts with a process number, then the call's name and "(". The stack lines that
    // follow it start with " > " and give the module, then the symbol and its offset in
    // parentheses.
    static const QRegularExpression appel(R"(^\d+\s+(\w+)\()");
    static const QRegularExpression cadre(R"(^ > ([^(]*)\((.*)\+0x[0-9a-f]+\))");
    Comptes comptes;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return comptes;
    QString nomAppel, fonction, viaQt;
    bool dansCommande = false;
    // A call can be judged only once its whole stack has been read, so it is recorded when the
    // next call line appears, and once more after the loop for the last one. Only totals are
    // raised here; failures stay at 0.
    const auto termine = [&] {
        if (!nomAppel.isEmpty() && dansCommande)
            ++comptes[nomAppel + " ← " + fonction + (viaQt.isEmpty() ? "" : " (via " + viaQt + ")")]
                  .first;
    };
    while (!fichier.atEnd()) {
        const QString ligne = QString::fromUtf8(fichier.readLine());
        if (const auto m = appel.match(ligne); m.hasMatch()) {
            termine();
            nomAppel = m.captured(1);
            fonction.clear();
            viaQt.clear();
            dansCommande = false;
        } else if (const auto c = cadre.match(ligne); c.hasMatch()) {
            const QByteArray symbole = c.captured(2).toUtf8();
            // This test comes before the early continue below, because RenommeFichiers usually
            // sits further out on the stack than the function that gets the credit.
            dansCommande = dansCommande || symbole.contains("RenommeFichiers");
            // Frames run from the innermost outwards, so the first one in this program is the one
            // to name. Later frames must not replace it, nor add a Qt function from further out.
            if (!fonction.isEmpty())
                continue;
            if (c.captured(1).endsWith(QCoreApplication::applicationName()))
                fonction = NomDeFonction(symbole);
            else if (viaQt.isEmpty() && c.captured(1).contains("libQt6"))
                viaQt = NomDeFonction(symbole);
        }
    }
    termine();
    return comptes;
}

// The probe under strace: the summary table (-c), or every call with its stack (-k).
std::optional<Comptes> SondeSousStrace(const QString& strace, const ParametresBanc& p,
                                       const QString& dossier, int n, const QString& mode,
                                       bool piles) {
    // The name holds the mode and the kind of trace, so the baseline and the runs compared with it
    // write different files. A repeat of the same probe overwrites its file, which is parsed
    // before this function returns.
    const QString sortie = p.racine + "/strace-" + mode + (piles ? "-k" : "") + ".txt";
    QProcess processus;
    processus.start(strace, {piles ? "-k" : "-c", "-f", "-o", sortie,
                             QCoreApplication::applicationFilePath(), "--sonde", dossier,
                             QString::number(n), mode, "--catalogue", p.catalogue.chemin});
    // Waits up to five minutes. strace passes on the exit code of the program it runs, so a probe
    // whose LanceSonde returned 1 or 2 is rejected here and its counts are never used.
    if (!processus.waitForFinished(300000) || processus.exitStatus() != QProcess::NormalExit ||
        processus.exitCode() != 0) {
        std::fprintf(stderr, "strace %s: %s\n", qPrintable(mode),
                     processus.readAllStandardError().constData());
        return std::nullopt;
    }
    return piles ? AppelsParFonction(sortie) : LitResumeStrace(sortie);
}

} // namespace

void CompteAppelsInterface(const ParametresBanc& p, int n, Rapport& rapport) {
    if (!p.erreurCatalogue.isEmpty())
        return;
    const QString dossier = p.racine + "/compte-interface";
    QDir().mkpath(dossier);
    const QStringList noms = EcritDossierPhotos(dossier, n);
    // The dry run goes first because it leaves the files under the names in `noms`; after the real
    // rename those names would no longer be found.
    for (const bool simulation : {true, false}) {
        // A new counter for each pass keeps the dry run's calls out of the rename's table.
        SystemeCompteur systeme(SystemeFichiersLocal());
        DialoguesOui dialogues;
        SansProgression progression;
        const ResultatRenommage resultat =
            RenommeFichiers(DemandeParDateCliche(dossier, noms, p.catalogue, simulation), dialogues,
                            progression, systeme);
        TableAppels table;
        table.titre = QString("%1, %L2 photos: calls to the file-system interface")
                          .arg(simulation ? "Dry run" : "Rename command")
                          .arg(n);
        table.source = "Counted by a `SystemeFichiers` wrapper around `SystemeFichiersLocal()`; "
                       "calls that bypass the interface do not show here.";
        // Empty when the run succeeded. Otherwise the table carries the reason beside its counts.
        table.note = VerifieResultat(resultat, n, simulation);
        table.comptes = ParFichier(systeme.comptes, n);
        rapport.appels.push_back(table);
    }
    SupprimeDossier(dossier);
}

void CompteAppelsSysteme(const ParametresBanc& p, int n, Rapport& rapport) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty() || !p.erreurCatalogue.isEmpty()) {
        rapport.remarques << "System calls were not counted: strace is not installed.";
        return;
    }
    const QString dossier = p.racine + "/compte-systeme";
    QDir().mkpath(dossier);
    EcritDossierPhotos(dossier, n);
    // One baseline serves both modes, since it does not depend on which of them follows.
    const auto base = SondeSousStrace(strace, p, dossier, n, "aucune", false);
    // The order matters: both runs share the folder, and "commande" renames its photos.
    for (const QString mode : {"simulation", "commande"}) {
        const auto avec = SondeSousStrace(strace, p, dossier, n, mode, false);
        TableAppels table;
        table.titre = QString("%1, %L2 photos: system calls")
                          .arg(mode == "simulation" ? "Dry run" : "Rename command")
                          .arg(n);
        table.source = "Counted by `strace -c -f` on a run of this program that only does the "
                       "command, less a run that does everything else (start, catalogue, list).";
        if (base && avec)
            table.comptes = ParFichier(Difference(*avec, *base), n);
        else
            table.note = "strace failed.";
        rapport.appels.push_back(table);
    }
    // The callers, on a smaller run: a stack per call is slow to record.
    const int petit = std::min(n, 100);
    // The previous run renamed the photos, while the probe looks for the original names, so the
    // folder is rebuilt, at the smaller size.
    SupprimeDossier(dossier);
    QDir().mkpath(dossier);
    EcritDossierPhotos(dossier, petit);
    for (const QString mode : {"simulation", "commande"}) {
        // No baseline is needed with stacks, because calls made outside RenommeFichiers are
        // already dropped during parsing.
        const auto avec = SondeSousStrace(strace, p, dossier, petit, mode, true);
        TableAppels table;
        table.titre = QString("%1, %L2 photos: system calls by the function that makes them")
                          .arg(mode == "simulation" ? "Dry run" : "Rename command")
                          .arg(petit);
        table.source =
            "From `strace -f -k`: every call made inside `RenommeFichiers`, named by the "
            "innermost function of the program on its stack, and by the Qt function "
            "that made it when it comes from Qt. Calls made less than once in ten files are left "
            "out.";
        // A trace can succeed and still hold no usable stack, so an empty map is reported like a
        // failure.
        if (avec && !avec->empty())
            table.comptes = ParFichier(*avec, petit, 0.1);
        else
            table.note = "strace -k gave no stacks.";
        rapport.appels.push_back(table);
    }
    SupprimeDossier(dossier);
}

// The count and the thread number are filled in before the first early return, so the caller has
// them even when nothing could be traced.
AppelsRun CompteAppelsRun(const ParametresBanc& p, int n, Rapport& rapport) {
    AppelsRun appels;
    appels.n = n;
    appels.fils = NombreFilsLecture(0, std::size_t(n));
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty() || !p.erreurCatalogue.isEmpty())
        return appels;
    const QString dossier = p.racine + "/compte-run";
    QDir().mkpath(dossier);
    EcritDossierPhotos(dossier, n);
    const auto base = SondeSousStrace(strace, p, dossier, n, "aucune", false);
    const auto avec = SondeSousStrace(strace, p, dossier, n, "commande", false);
    // Both probes have been parsed by now, so the folder can go whatever their outcome.
    SupprimeDossier(dossier);
    TableAppels table;
    table.titre = QString("Rename command, %L1 photos, %2 reading threads: system calls")
                      .arg(n)
                      .arg(appels.fils);
    table.source = "Counted by `strace -c -f` as above, on every processor.";
    if (!base || !avec) {
        table.note = "strace failed.";
        rapport.appels.push_back(table);
        return appels;
    }
    const auto futex = avec->find("futex");
    // Taken from the full run without subtracting the baseline, so it includes any futex calls
    // made at start-up. A call absent from the trace counts as 0.
    appels.futex = futex == avec->end() ? 0 : futex->second.first;
    table.comptes = ParFichier(Difference(*avec, *base), n);
    // Set to 0 only once both probes have succeeded; the earlier returns leave the field's initial
    // value. No threshold was given to ParFichier, so the sum covers every call that grew over the
    // baseline.
    appels.parFichier = 0;
    for (const TableAppels::Compte& compte : table.comptes)
        appels.parFichier += compte.parFichier;
    rapport.appels.push_back(table);
    return appels;
}

// The child's side of SondeSousStrace. Returns 0 on success, 1 when the photos or the rename went
// wrong and 2 when the catalogue is unusable. "simulation" makes a dry run, while a mode not
// tested by name, such as "commande", does the full rename.
int LanceSonde(const QString& dossier, int n, const QString& mode, const QString& catalogue) {
    // Comes before the catalogue is read, so writing photos does not depend on it.
    if (mode == "prepare")
        return EcritDossierPhotos(dossier, n).size() == n ? 0 : 1;
    QString erreur;
    const JetonsCatalogue jetons = LitJetons(catalogue, erreur);
    if (!erreur.isEmpty())
        return 2;
    // The request holds the names, as a front end's does; the benchmark's own list of them is
    // let go before the run, so that the peak memory is the run's.
    DemandeRenommage demande =
        DemandeParDateCliche(dossier, NomsPhotos(n), jetons, mode == "simulation");
    if (mode == "nom") { // the name sort without undo files
        demande.tri = TriFichiers::ParNom;
        demande.fichierAnnulation = false;
    }
    // The baseline stops here, after the catalogue and the request, so that subtracting it leaves
    // the rename alone. Work added above this line goes into both runs and cancels out; work added
    // below is charged to the rename.
    if (mode == "aucune")
        return 0;
    DialoguesOui dialogues;
    SansProgression progression;
    const ResultatRenommage resultat =
        RenommeFichiers(demande, dialogues, progression, SystemeFichiersLocal());
    return VerifieResultat(resultat, n, demande.simulation).isEmpty() ? 0 : 1;
}

} // namespace kalvimbra::bench
