// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rename command: every listed file of the folder renamed by the template, in the chosen
// order, with a report line per file and, on request, the undo scripts. Never overwrites or
// deletes a file. It applies the run's plan (engine/rename_plan); a dry run is that plan shown.

#include "engine/dialogs.h"
#include "engine/file_facts.h"
#include "engine/rename_plan.h"
#include "engine/renaming.h"
#include "engine/report_lines.h"
#include "engine/sort_orders.h"
#include "support/file_system.h"
#include "support/native_name.h"

#include <QStringList>
#include <vector>

namespace kalvimbra {

struct DemandeRenommage {
    CheminNatif dossier;            // the folder of the file list
    std::vector<NomNatif> fichiers; // the listed names, in the list's order
    ReglagesModele reglages;        // the template and its options
    TriFichiers tri = TriFichiers::ParNom;
    bool fichierAnnulation = false; // "Créer un fichier BAT permettant d'annuler les modifications"
    // "Renommer aussi les fichiers associés (RAW, JPG, XMP, vidéo Live Photo…)": the files of one
    // picture renamed together, with one number (engine/file_groups).
    bool fichiersAssocies = true;
    // Dry run: the plan of the run, shown as its report; nothing renamed or written, no question,
    // no message box, no lock.
    bool simulation = false;
    CheminNatif cheminExifIni; // the EXIF display rules; the data folder's when empty
    // The catalogue, when the front end has read it already (to judge the template before the
    // run); otherwise the run reads reglages.CheminParametres once, at its start.
    std::shared_ptr<const Catalogue> catalogue;
    int filsLecture = 0; // threads that read the files' facts; 0: NombreFilsLecture's choice
    // The report lines kept in the result (ResultatRenommage::rapport); a front end that shows
    // each line as the progression gives it, and reads the result for nothing else, leaves them
    // out: 50 bytes a file.
    bool gardeRapport = true;
};

struct ResultatFichier {
    NomNatif ancien;
    NomNatif nouveau; // empty unless a new name was computed
    IssueFichier issue = IssueFichier::NonTraite;
};

// A listed file's shot date as its new name used it, and where it came from (Aucune: the
// fallback date, or a file not there).
struct ClicheFichier {
    ChampsDateHeure cliche;
    SourceDateCliche source = SourceDateCliche::Aucune;
};

struct ResultatRenommage {
    bool lance = false;      // false: stopped before anything (empty list, No, undo files unusable)
    bool interrompu = false; // stopped by the user or by an undo file that could not be written
    LignesRapport rapport; // the report lines, in processing order (DemandeRenommage::gardeRapport)
    std::vector<ResultatFichier> fichiers; // in processing order
    QString fichierAnnulation;             // full path of the script named to the user, if any
    // Where the folder is now, when it was moved during the run (which went on in it).
    CheminNatif dossierDeplace;
    // The folder was removed during the run (what is at its path now is another folder).
    bool dossierSupprime = false;
    bool annulationRemplacee = false; // the undo files replaced those of an earlier run
    // Each listed file's shot date, at its index in DemandeRenommage::fichiers, read at the start
    // of the run (empty when it did not start).
    std::vector<ClicheFichier> cliches;
    // A dry run: the messages the run would show, in their order (the dry run shows none
    // itself); when it could not start (`lance` false), the first is why.
    QStringList messages;
};

// The run of `demande`: its plan applied. A dry run (`simulation`) asks nothing and shows nothing
// through `dialogues`: it gives each report line and each message to `progression`
// (ligneRapport, messageSimulation), in the order the run would show them.
ResultatRenommage RenommeFichiers(const DemandeRenommage& demande, Dialogues& dialogues,
                                  Progression& progression, SystemeFichiers& systeme);

// The line that tells how many files a stopped run left as they were ("Renommage arrêté : 2
// fichiers non traités."); empty when the run left none.
QString LigneArret(const ResultatRenommage& resultat);

} // namespace kalvimbra
