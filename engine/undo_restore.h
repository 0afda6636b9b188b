#pragma once

// The names of the last run put back from the folder's "Annuler renommage.sh" without a shell:
// the script is read by a strict parser of exactly the lines the program writes (anything else
// refuses before any change), then every registered rename is undone from the last to the first
// with the rename that never replaces anything, as the script itself would.

#include "support/file_system.h"
#include "support/native_name.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace kalvimbra {

// One registration of the script: a rename of `ancien` to `nouveau`, or a reservation
// `nouveau` made for the rename of `ancien`.
struct RenommageEnregistre {
    NomNatif nouveau;
    NomNatif ancien;
    bool operator==(const RenommageEnregistre&) const = default;
};

struct EnregistrementsAnnulation {
    std::vector<RenommageEnregistre> renommages;   // in the order of the run, forgotten ones out
    std::vector<RenommageEnregistre> reservations; // in the order of the run
    bool complet = false;                          // the run wrote its closing line
};

// The registrations of a script, or (ok false) the French reason for refusing it.
struct LectureAnnulation {
    bool ok = false;
    QString erreur;
    EnregistrementsAnnulation enregistrements;
};

// Accepts exactly DebutAnnulationSh() followed by whole lines that LigneAnnulationSh,
// LigneReservationSh and OubliDerniereLigneSh give for plain names (EstNomSimple), and at most
// one FinAnnulationSh() at the very end.
LectureAnnulation LitScriptAnnulation(QByteArrayView script);

struct ResultatRestauration {
    bool lu = false; // the script was read and accepted; otherwise `erreur`, and nothing changed
    QString erreur;
    QStringList lignes;      // one per file, in the script's words, then the closing line
    bool tousRendus = false; // every name came back (or would, in a dry run)
};

// Undoes the last run in `dossier`. With `simulation`, changes nothing and gives the lines the
// real undo would give. Both undo files are removed only when every name came back.
ResultatRestauration RestaureNoms(SystemeFichiers& systeme, const QString& dossier,
                                  bool simulation);

} // namespace kalvimbra
