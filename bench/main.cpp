// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra-bench: builds folders of photos in a temporary folder, times the rename command and
// the other costly steps against the bare system calls, prints the table and writes it as
// Markdown. Run it through ./bench, which builds it in Release first.

#include "bench/figures.h"
#include "bench/machine.h"
#include "bench/syscalls.h"
#include "bench/targets.h"

#include "support/program_folder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace kalvimbra::bench;

namespace {

// Progress goes to stderr, so that stdout holds only the results and can be redirected on its own.
void Annonce(const QString& texte) {
    std::fprintf(stderr, "%s\n", texte.toUtf8().constData());
    std::fflush(stderr);
}

// The flags that select a single group of figures are not exclusive here: Banc tests containers,
// table, rename and memory in that order, and the first one set wins.
struct Options {
    bool rapide = false;
    bool appels = true;
    bool garde = false;
    bool conteneurs = false;
    bool tableau = false;
    bool renommage = false;
    bool memoire = false;
    int repetitions = 0;
    QString sortie;
    QString notes;
    QString catalogue;
    QString dossier;
};

// process() ends the program itself on --help or an unknown option, so this returns only for a
// command line the parser accepts.
Options LitOptions(const QApplication& application) {
    QCommandLineParser analyseur;
    analyseur.setApplicationDescription("Kalvimbra benchmark");
    analyseur.addHelpOption();
    const QCommandLineOption rapide("quick", "Up to 10,000 photos (the full run goes to 100,000).");
    const QCommandLineOption sansAppels("no-syscalls", "Do not count the system calls.");
    const QCommandLineOption garde("keep", "Keep the temporary folder (strace outputs).");
    const QCommandLineOption conteneurs("containers",
                                        "Only the figures of the container kinds (10,000 files).");
    const QCommandLineOption tableau("table",
                                     "Only the figures of the table of new names (10,000 files).");
    const QCommandLineOption renommage(
        "rename", "Only the rename figures of 10,000 photos and their targets (no cold rows).");
    const QCommandLineOption memoire("memory",
                                     "Only the figures of the peak memory (100,000 photos).");
    const QCommandLineOption repetitions("repetitions", "Repetitions of every rename figure.",
                                         "count");
    const QCommandLineOption sortie("output", "The Markdown file to write.", "file");
    const QCommandLineOption catalogue("catalogue", "The variable catalogue (Parametres.dat).",
                                       "file");
    const QCommandLineOption notes("notes", "Markdown appended to the output (hand-kept notes).",
                                   "file");
    const QCommandLineOption dossier("dir", "Where to make the temporary photo folders.", "folder");
    analyseur.addOptions({rapide, sansAppels, garde, conteneurs, tableau, renommage, memoire,
                          repetitions, sortie, catalogue, notes, dossier});
    analyseur.process(application);
    Options o;
    o.rapide = analyseur.isSet(rapide);
    o.appels = !analyseur.isSet(sansAppels);
    o.garde = analyseur.isSet(garde);
    o.conteneurs = analyseur.isSet(conteneurs);
    o.tableau = analyseur.isSet(tableau);
    o.renommage = analyseur.isSet(renommage);
    o.memoire = analyseur.isSet(memoire);
    // An absent or non-numeric value becomes 0, which leaves the count to the size of the run.
    o.repetitions = analyseur.value(repetitions).toInt();
    o.sortie = analyseur.value(sortie);
    o.notes = analyseur.value(notes);
    // The file name is appended without a separator, so DossierDonnees() has to end with one.
    o.catalogue = analyseur.isSet(catalogue) ? analyseur.value(catalogue)
                                             : kalvimbra::DossierDonnees() + "Parametres.dat";
    o.dossier = analyseur.isSet(dossier) ? analyseur.value(dossier) : QDir::tempPath();
    return o;
}

// --sonde FOLDER N MODE --catalogue FILE: the probe run that strace watches (MODE "commande",
// "simulation", "aucune"; "nom", the name sort without undo files, and "prepare", which only
// writes the N photos into FOLDER, for profiling by hand).
int Sonde(int argc, char** argv) {
    // A QCoreApplication is enough here and loads no window platform, which would add its own
    // memory and system calls to the probe's figures.
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    const qsizetype i = args.indexOf("--sonde");
    const qsizetype c = args.indexOf("--catalogue");
    // --sonde needs three values behind it and --catalogue one; anything shorter exits with 2
    // before any work.
    if (i < 0 || i + 3 >= args.size() || c < 0 || c + 1 >= args.size())
        return 2;
    const int code = LanceSonde(args[i + 1], args[i + 2].toInt(), args[i + 3], args[c + 1]);
    // The peak memory of this process since its exec, for the memory figure.
    QFile etat("/proc/self/status");
    // Read after the run, so that the peak includes it. The probe's own exit code is returned
    // whether or not this file opens.
    if (etat.open(QIODevice::ReadOnly)) {
        for (const QByteArray& ligne : etat.readAll().split('\n')) {
            // Turns "VmHWM:   51234 kB" into "VmHWM 51234" on stdout, still in kB.
            if (ligne.startsWith("VmHWM:"))
                std::printf("VmHWM %s\n", ligne.mid(6).trimmed().split(' ').value(0).constData());
        }
    }
    return code;
}

// The single-group modes print their result and return before the Markdown is written. The
// complete run fills one Mesures, and judges it only when all its groups are in. Returns 0 on
// success and 1 when the folder, the memory figure or the output file fails.
int Banc(const Options& o) {
    // The X's are replaced to make a unique name, and the folder is deleted with this object on
    // each return below, unless --keep was given.
    QTemporaryDir temporaire(o.dossier + "/kalvimbra-bench-XXXXXX");
    if (!temporaire.isValid()) {
        Annonce("Impossible de créer un dossier temporaire dans " + o.dossier);
        return 1;
    }
    if (o.garde) {
        temporaire.setAutoRemove(false);
        Annonce("Temporary folder kept: " + temporaire.path());
    }
    ParametresBanc p;
    p.racine = temporaire.path();
    p.repetitions = o.repetitions;
    p.froid = !o.rapide && !o.renommage;
    // A catalogue error is announced but does not stop the run; the error text travels in p, where
    // the measures can test it.
    p.catalogue = LitJetons(o.catalogue, p.erreurCatalogue);
    if (!p.erreurCatalogue.isEmpty())
        Annonce("Catalogue : " + p.erreurCatalogue);
    p.exifIni50 = p.racine + "/exif.ini";
    EcritExifIni(p.exifIni50, 50);

    Rapport rapport;
    rapport.mode = o.rapide ? "quick" : "full";
    if (o.conteneurs) {
        Annonce("containers...");
        MesureConteneurs(p, rapport);
        std::fputs(TableTerminal(rapport).toUtf8().constData(), stdout);
        return 0;
    }
    Mesures mesures;
    if (o.tableau) {
        Annonce("table of new names, 10,000 photos...");
        mesures.tableau = MesureTableau(p, 10000, rapport);
        std::fputs(TableTerminal(rapport).toUtf8().constData(), stdout);
        return 0;
    }
    if (o.renommage) {
        Annonce("rename command, 10,000 photos...");
        mesures.renommage[10000] = MesureRenommage(p, 10000);
        AjouteLignes(mesures.renommage[10000], rapport);
        JugeObjectifs(mesures, rapport);
        std::fputs(TableTerminal(rapport).toUtf8().constData(), stdout);
        return 0;
    }
    if (o.memoire) {
        Annonce("peak memory, 100,000 photos...");
        const MesuresMemoire m = MesureMemoire(p, 100000);
        // The measures are in MiB and the text in MB: 1 MiB is 1.048576 MB, so 100 MiB prints as
        // 104.9 MB.
        std::printf("kalvimbra-cli rename: %.1f MB; the probe: %.1f MB, %.1f MB of it before the "
                    "run%s%s\n",
                    m.cli * 1.048576, m.commande * 1.048576, m.sansCommande * 1.048576,
                    m.erreur.isEmpty() ? "" : "; ", m.erreur.toUtf8().constData());
        return m.erreur.isEmpty() ? 0 : 1;
    }
    // Both lists must contain 10,000, because the floors below are taken from that size.
    for (const int n : o.rapide ? std::vector{1000, 10000} : std::vector{1000, 10000, 100000}) {
        Annonce(QString("rename command, %L1 photos...").arg(n));
        mesures.renommage[n] = MesureRenommage(p, n);
        AjouteLignes(mesures.renommage[n], rapport);
    }
    // Divides the floors of the whole folder by its number of files: 0.2 s for 10,000 photos is 20
    // microseconds per file. The 10,000 run serves here even when 100,000 photos were measured
    // too.
    const MesuresRenommage& dix = mesures.renommage[10000];
    const Planchers planchers{dix.plancher / dix.n, dix.plancherLecture / dix.n};
    Annonce("clsEXIF, NomFichierGenere...");
    MesureExif(p, planchers, rapport);
    MesureExifLoin(p, planchers, rapport);
    MesureNomFichierGenere(p, planchers, rapport);
    Annonce("containers...");
    MesureConteneurs(p, rapport);
    Annonce("file list...");
    mesures.liste = MesureListe(p, o.rapide ? 10000 : 100000, rapport);
    Annonce("preview...");
    mesures.apercu = MesureApercu(p, rapport);
    Annonce("table of new names, 10,000 photos...");
    mesures.tableau = MesureTableau(p, 10000, rapport);
    // A quick run leaves mesures.memoire at its defaults.
    if (!o.rapide) {
        Annonce("peak memory, 100,000 photos...");
        mesures.memoire = MesureMemoire(p, 100000);
    }
    if (o.appels) {
        Annonce("system calls...");
        CompteAppelsInterface(p, 1000, rapport);
        CompteAppelsSysteme(p, 1000, rapport);
        mesures.appels = CompteAppelsRun(p, 10000, rapport);
    }
    // Runs after the last measure, since it works on the figures collected in mesures.
    JugeObjectifs(mesures, rapport);
    NoteTempsPropre(mesures, rapport);
    NoteAppelsEnTrop(rapport);
    rapport.machine = DecritMachine(o.dossier);

    // Printed before the output file is opened, so a file that cannot be written does not cost the
    // results of a long run.
    std::fputs(TableTerminal(rapport).toUtf8().constData(), stdout);
    if (!o.sortie.isEmpty()) {
        QFile fichier(o.sortie);
        QByteArray md = Markdown(rapport).toUtf8();
        // Notes that are not given or cannot be opened are left out, and the report is written
        // without them.
        if (QFile fichierNotes(o.notes);
            !o.notes.isEmpty() && fichierNotes.open(QIODevice::ReadOnly))
            md += "\n" + fichierNotes.readAll();
        // A short write counts as a failure too, so that a truncated report does not pass for a
        // complete one.
        if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            fichier.write(md) != md.size()) {
            Annonce("Impossible d'écrire " + o.sortie);
            return 1;
        }
        Annonce("Written: " + o.sortie);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Looked for before anything else, so the probe runs with the environment its caller gave it,
    // TZ included, and without a QApplication.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sonde") == 0)
            return Sonde(argc, argv);
    // Must be set before QApplication is constructed, which reads it. A platform already chosen by
    // the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // As on a desktop, where TZ is almost never set: the zone is /etc/localtime's. One row sets
    // it, to show both.
    unsetenv("TZ");
    // Has to exist before the options are parsed and outlive the widgets that the measures create.
    QApplication application(argc, argv);
    return Banc(LitOptions(application));
}
