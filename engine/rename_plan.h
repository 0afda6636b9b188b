// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rename plan: every decision of a rename run, made before anything is touched.
//
// What a plan holds (PlanRenommage): one EntreePlan per listed file, in the order of numbering,
// and, with the files associated (engine/file_groups), one per member of each group, the main
// file first, its companions after it:
//
//   position  the file's place in the file list (an index into the listed names); -1 for a
//             sidecar the list leaves out
//   rang      its place (its group's) in the order of numbering: the running number is rang + 1
//   membre    0 for a main file or a file on its own, k for its group's k-th companion
//   prolonge  NAME.EXT.xmp: the index in its group of the member NAME.EXT whose new name it
//             extends (NEW.EXT.xmp); -1 otherwise
//   ancien    its present name
//   nouveau   its new name, base + "." + upper-case extension (empty when none could be made)
//   genere    what the template gave: the new base name, or why there is none
//   nouvelleBase  the base of `nouveau` where a Doublon suffix was taken (base(): the one judged)
//   issue     the verdict: renamed, already so named, name taken, not found, refused, not reached
//   ligne     the report line of that verdict ("1 existe déjà !", ...); ligneRapport() makes
//             the line of a file renamed ("a.jpg -> 1.JPG")
//   message   the shot-date message shown when its turn comes (empty when there is none)
//
// and, for the whole run, the shot-date messages shown while the facts are read (sort by shot
// date), and the error that stops the run at one entry (a catalogue that cannot be read).
//
// How to build one, in two steps:
//
//   FaitsPlan faits = LitFaitsPlan(contexte, dossier, fichiers, tri, fils);  // reads the folder
//   RegroupeFaits(faits, systeme);            // with the files associated: the groups, in order
//   PlanRenommage plan = PlanifieRenommage(contexte, faits, {avecAnnulation}, fils); // computes
//
// LitFaitsPlan reads: the folder's names, the longest name its file system takes, and each
// file's facts (dates, shot date, sort key) on the worker pool, the names listed meanwhile on the
// calling thread where the file system allows it (LectureFichiers::commenceLecture); then it
// sorts. PlanifieRenommage reads nothing: it makes the new names (on the pool too) and settles
// the collisions on a copy of the folder's names. For another template or other options, keep
// the facts, make a new ContexteNommage and call PlanifieRenommage again: no file is read again.
//
// How a plan is applied: RenommeFichiers (engine/batch_rename) builds the plan of its request
// and applies it, entry after entry: the questions, the undo files, the renames; from the first
// rename that did not go as planned (a rename the system refused, a name taken meanwhile), each
// entry is checked again when its turn comes against what the earlier renames really did. A dry run
// is the plan itself, shown. Nothing here writes, asks a question, shows a message or takes a lock.

#include "engine/file_facts.h"
#include "engine/file_groups.h"
#include "engine/new_name.h"
#include "engine/sort_orders.h"
#include "support/name_index.h"
#include "support/native_name.h"
#include "support/rare_text.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace kalvimbra {

enum class IssueFichier : quint8 {
    Renomme,         // "A -> B.EXT"
    DejaSelonModele, // "B déjà selon le modèle."
    ExisteDeja,      // "B existe déjà !"
    NonTrouve,       // "A non trouvé !"
    GardeSansDate,   // "A garde son nom : pas de date de prise de vue."
    Refuse,          // "A n'a pas pu être renommé : <reason>"
    NonTraite,       // the run stopped before this file
};

// What is read of a folder for a plan, and kept while only the template or its options change.
struct FaitsPlan {
    CheminNatif dossier;                   // as the file system is given it
    std::vector<NomNatif> fichiers;        // the listed names, in the list's order
    std::vector<FaitsListe> faits;         // at each file's place in the list
    std::vector<qsizetype> ordre;          // the places in the list, in the order of numbering
    TriFichiers tri = TriFichiers::ParNom; // the sort they were read for
    std::vector<NomNatif> nomsDuDossier;   // every name of the folder, files or not
    qsizetype longueurMaximale = 0;        // of a name, in bytes; 0 when the system sets none
    QStringList messagesFaits; // the shot-date messages of the sort by shot date, in list order
    QString erreur;            // why the folder could not be read; nothing else is read then
    // The groups of the files associated, in the order of numbering (that of their main files);
    // empty when each listed file is renamed on its own (none has a companion).
    std::vector<GroupeFichiers> groupes;
    bool ok() const { return erreur.isEmpty(); }
};

// Reads the facts of `fichiers` in `dossier` through contexte.systeme, on `fils` threads, and
// sorts them by `tri`: equal keys keep the list's order. `montre`, when given, is called on the
// calling thread with each shot-date message of the sort by shot date, at the moment a reading
// of one file after another would come to it (a run shows them then). contexte.dialogues is not
// used.
FaitsPlan LitFaitsPlan(const ContexteNommage& contexte, const CheminNatif& dossier,
                       const std::vector<NomNatif>& fichiers, TriFichiers tri, int fils,
                       const std::function<void(const QString&)>& montre = {});

// The groups of `faits`' listed files (engine/file_groups), in the order of numbering: their
// sidecars looked for among the folder's names, each one the list leaves out asked of `systeme`.
// Nothing when the folder could not be read.
void RegroupeFaits(FaitsPlan& faits, LectureFichiers& systeme);
// Whether the file system of `dossier` takes names that differ by case alone for one name, asked
// with the first of `fichiers` that has an ASCII letter (false when none has).
bool CasseIgnoreeDans(LectureFichiers& systeme, const CheminNatif& dossier,
                      const std::vector<NomNatif>& fichiers);

// The running number's place (rang) of each listed file, at its place in the list: that of its
// group where there are groups.
std::vector<qint32> RangsDesFichiers(const FaitsPlan& faits);

// The positions of the files in the order of numbering: ascending keys, case ignored; equal keys
// in the list's order.
std::vector<qsizetype> OrdreDeNumerotation(const std::vector<FaitsListe>& faits);

// A plan holds one per file, so that its small members share one word and its texts that most
// files leave empty (TexteRare) are one pointer each: 168 bytes an entry.
struct EntreePlan {
    qsizetype position = 0;
    qint32 rang = 0;
    qint32 membre = 0;
    qint32 prolonge = -1;
    IssueFichier issue = IssueFichier::NonTraite;
    bool existe : 1 = false;   // its facts could be read: it was there
    bool arrete : 1 = false;   // its name could not be made for a reason that stops the run
    bool tropLong : 1 = false; // refused: the new name is longer than the file system takes
    // The template's base name is kept in `nouveau` alone, the first new name, which reads back
    // as that base and the extension (genere.nom is then empty): one text a file.
    bool baseDansNouveau : 1 = false;
    NomNatif ancien;
    NomNatif nouveau;
    NomGenere genere; // the template's answer, without a Doublon suffix
    // The new base name judged where a Doublon suffix made it other than genere's (base() gives
    // the one judged).
    TexteRare nouvelleBase;
    // The shot-date message its facts call for, when its name shows the shot date and the sort
    // by shot date has not shown it already (once per file, and only where the date matters).
    TexteRare messageLu;
    // The report line of a verdict other than Renomme (that one is made when it is shown, from
    // the names: a run of 100,000 files holds no line per file).
    TexteRare ligne;
    TexteRare message;

    // The new base name judged: genere's, or with its Doublon suffix (`extension`: the case of
    // the extensions of the new names).
    QString base(CasseExtension extension) const;
    // The report line of its verdict: `ligne`, or for a file to be renamed "A -> B.EXT"; empty
    // for a file not reached.
    QString ligneRapport() const;
};

// "A -> B.EXT": the report line of a file renamed.
QString LigneRenomme(const NomNatif& ancien, const NomNatif& nouveau);

struct OptionsPlan {
    bool avecAnnulation = false; // the run writes the undo files: their names are not free
    CasseExtension extension = CasseExtension::Majuscules; // of the new names' extensions
};

struct PlanRenommage {
    std::vector<EntreePlan> entrees; // in the order of numbering
    QStringList messagesFaits;       // as FaitsPlan::messagesFaits
    QString erreur; // the message that stops the run at the entry marked `arrete`; the entries
                    // after it are NonTraite

    // Every message the run shows, in its order: the facts' messages, then each entry's message
    // at its turn, and the error that stops it.
    QStringList messages() const;
};

// What the collision rules look at: the folder's names (case ignored) as the renames before
// leave them, the longest name its file system takes and the undo files' names.
class EtatNoms {
public:
    EtatNoms(const FaitsPlan& faits, const OptionsPlan& options);

    // The name made again with a Doublon suffix ("-2", "-3"...), for the entry being judged.
    using AvecDoublon = std::function<NomGenere(const QString& doublon)>;

    // Settles one entry whose ancien, existe, genere and messageLu are set: its issue, nouveau,
    // ligne, message and arrete. For a template with a Doublon variable whose first name is
    // taken by another file, the name takes the first suffix that no name of the folder holds
    // (made by `avecDoublon`; each first name goes on from the suffix its last file took), and
    // nouvelleBase becomes that name. Changes nothing of the folder's names.
    void juge(EntreePlan& entree, const AvecDoublon& avecDoublon = {});
    // Settles a group: its main file as juge does (a Doublon suffix taken only where every
    // member's name with it is free), then each companion, named with the main file's new base
    // and its own extension. The group is renamed only if every member can be: one that cannot
    // (its name taken, invalid, too long) keeps its line and the others are refused. A group of
    // one is juge's. Changes nothing of the folder's names. `nouveauFait`: the main file's
    // `nouveau` holds already NouveauNomDe's name, made ahead (on the pool, with the names).
    void jugeGroupe(std::span<EntreePlan> groupe, const AvecDoublon& avecDoublon = {},
                    bool nouveauFait = false);

    bool occupe(const NomNatif& nom) const { return index_.occupe(nom); }
    void ajoute(const NomNatif& nom);
    void renomme(const NomNatif& ancien, const NomNatif& nouveau);

private:
    void prendDoublon(EntreePlan& entree, const AvecDoublon& avecDoublon,
                      std::span<const EntreePlan> groupe);
    bool libre(const NomNatif& nouveau, const NomNatif& ancien) const;
    void jugePrincipal(EntreePlan& entree, const AvecDoublon& avecDoublon,
                       std::span<const EntreePlan> groupe, bool nouveauFait = false);
    void jugeCompagnon(EntreePlan& compagnon);

    IndexNoms index_;
    IndexNoms nomsAnnulation_;
    bool avecAnnulation_ = false;
    CasseExtension extension_ = CasseExtension::Majuscules;
    qsizetype longueurMaximale_ = 0;
    std::unordered_map<QString, qint64> doublonsSuivants_; // first name, upper-cased -> suffix
};

// The Doublon names of a plan's entries: their names made again from their facts.
class AvecDoublonDe {
public:
    AvecDoublonDe(const ContexteNommage& contexte, const FaitsPlan& faits);
    EtatNoms::AvecDoublon pour(const EntreePlan& entree) const;

private:
    const ContexteNommage contexte_; // ContexteDuPlan's
    const FaitsPlan& faits_;
    QString Repert_;
};

// The new names of a group's members for the main file's new base `base`, in the group's order
// (a member's own extension in the case `extension` gives; NAME.EXT.xmp after NAME.EXT's new
// name, its own end kept as it is).
std::vector<NomNatif> NomsDuGroupe(const QString& base, std::span<const EntreePlan> groupe,
                                   CasseExtension extension);

// The new name that an entry's `genere` gives it, before any Doublon suffix: genere's base and the
// file's own extension in the case `extension` gives.
NomNatif NouveauNomDe(const EntreePlan& entree, CasseExtension extension);

// "B existe déjà !": a main file's line names its new base, a companion's its whole new name.
QString LigneExisteDeja(const EntreePlan& entree, CasseExtension extension);

// The line of a group's member that keeps its name because `bloquant`, another member, cannot
// be renamed: at the plan ("n'a pas pu être renommé"), or once put back at the run ("a repris
// son nom"). It ends with what became of `bloquant`: gone (`NonTrouve`, "qui est introuvable"),
// or there under its old name ("qui garde son nom").
QString LigneMembreBloque(const NomNatif& ancien, const NomNatif& bloquant,
                          IssueFichier issueBloquant, bool remis);

// The context a plan names its files with: `contexte`, its running numbers as wide as the last
// one, which is the last group's where there are groups (a pair of files takes one number).
ContexteNommage ContexteDuPlan(const ContexteNommage& contexte, const FaitsPlan& faits);

// The group of a plan's entries that starts at `debut` (a main file and the companions that
// follow it, or a file on its own); its end is the next group's start.
std::span<EntreePlan> GroupeA(std::vector<EntreePlan>& entrees, std::size_t debut);

// The plan of `faits` with the template and options of `contexte` (whose nombreFichiersListe
// gives the width of the numbers); the names made on `fils` threads. Reads nothing.
PlanRenommage PlanifieRenommage(const ContexteNommage& contexte, const FaitsPlan& faits,
                                const OptionsPlan& options, int fils);
// Its two halves, for a run that lets go of the facts between them: the entries with their new
// names, made on `fils` threads from `faits`; then the collisions settled on `etat`, the folder's
// names before any rename (EtatNoms(faits, options)), with `doublons` for a Doublon name.
PlanRenommage NommeLePlan(const ContexteNommage& contexte, const FaitsPlan& faits,
                          const OptionsPlan& options, int fils);
void JugeLePlan(PlanRenommage& plan, EtatNoms etat, const AvecDoublonDe& doublons);

} // namespace kalvimbra
