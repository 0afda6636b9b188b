// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An in-memory SystemeFichiers for the engine's tests: folders of files with contents and dates,
// failures injected per operation, a hook before each rename (to make a target appear in a race),
// and a journal of every call.

#include "support/file_system.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kalvimbra::test {

enum class OperationFichier {
    Renomme,
    Reserve, // the empty file that reserves a new name, where reservations are on
    Tiens,
    Dates,
    LitDebut,
    Ouvre,     // the opening of a file for reads at any position
    LitOctets, // one read of an opened file
    CreeFichierAjout,
    Ajoute,
    Ferme,
    NomsDuDossier
};

struct FichierFactice {
    QByteArray contenu;
    QDateTime modification = QDateTime(QDate(2003, 12, 1), QTime(15, 50));
    QDateTime creation = QDateTime(QDate(2003, 11, 30), QTime(10, 0));
    bool estDossier = false;
    bool executable = false;
};

class SystemeFichiersFactice : public SystemeFichiers {
public:
    // Folders are keys, taken as given (the engine names its folder one way): "/photos" and
    // "/photos/" are two folders. Names are exact bytes.
    FichierFactice& ajouteFichier(const QString& dossier, const NomNatif& nom,
                                  const QByteArray& contenu = {});
    FichierFactice& ajouteFichier(const QString& dossier, const QString& nom,
                                  const QByteArray& contenu = {});
    void ajouteDossier(const QString& dossier, const NomNatif& nom);
    void retire(const QString& dossier, const NomNatif& nom);

    bool contient(const QString& dossier, const NomNatif& nom) const;
    const FichierFactice* fichier(const QString& dossier, const NomNatif& nom) const;
    QByteArray contenu(const QString& dossier, const NomNatif& nom) const;
    std::vector<NomNatif> noms(const QString& dossier) const;         // sorted by bytes
    std::multiset<QByteArray> contenus(const QString& dossier) const; // of the files, not folders

    // The calls of `operation` (on `nom`, or on any name when none is given) fail with
    // `resultat` `fois` times (-1: always), after `sauter` calls that succeed. For LitDebut and
    // LitOctets a failure gives no bytes, for Ouvre no file, for Dates a DatesFichier that is not
    // ok, for NomsDuDossier no names.
    void injecteEchec(OperationFichier operation, Resultat resultat,
                      std::optional<NomNatif> nom = std::nullopt, int fois = 1, int sauter = 0);

    // Called at each rename before anything is checked; it may add or remove files.
    std::function<void(const QString& dossier, const NomNatif& ancien, const NomNatif& nouveau)>
        avantRenommage;

    // Renames as a file system without no-replace rename or hard links: the new name reserved
    // by an empty file (after the caller's AvantReservation), then the file renamed onto it.
    bool avecReservation = false;
    // Called once the reservation is made, before the rename onto it: what the folder holds
    // then is what a process killed at that instant leaves.
    std::function<void(const QString& dossier, const NomNatif& nouveau)> apresReservation;

    // What longueurMaximaleNom answers.
    qsizetype longueurMaximale = 255;

    // The locks that tiensFichier holds, by folder and name: a count of shared holders, -1 for
    // an exclusive one.
    std::map<std::pair<QString, QByteArray>, int> verrous;

    // Every call in order: "renomme A -> B", "dates N", "litDebut N", "ouvre N", "litOctets N"
    // (each read of an opened file), "cree N", "ajoute N",
    // "ferme N", "existe N", "noms D", "reserve N", "tiens N", "vide N" (names as text).
    std::vector<QString> journal;
    int appels(const QString& debutLigne) const; // journal lines that begin with the text

    bool existe(const CheminNatif& dossier, const NomNatif& nom) override;
    Resultat renommeSansEcraser(const CheminNatif& dossier, const NomNatif& ancien,
                                const NomNatif& nouveau,
                                const AvantReservation& avantReservation = {}) override;
    std::unique_ptr<FichierTenu> tiensFichier(const CheminNatif& dossier, const NomNatif& nom,
                                              bool exclusif, Resultat& erreur) override;
    qsizetype longueurMaximaleNom(const CheminNatif& dossier) override;
    DatesFichier dates(const CheminNatif& dossier, const NomNatif& nom) override;
    QByteArray litDebut(const CheminNatif& dossier, const NomNatif& nom, qsizetype taille) override;
    // The file's content when it is opened: a later change of the file is not seen.
    std::unique_ptr<SourceOctets> ouvre(const CheminNatif& dossier, const NomNatif& nom) override;
    std::unique_ptr<FichierAjout> creeFichierAjout(const CheminNatif& dossier, const NomNatif& nom,
                                                   bool executable, Resultat& erreur) override;
    std::vector<NomNatif> nomsDuDossier(const CheminNatif& dossier, Resultat& erreur) override;

    // For the appending file: the injected failure of Ajoute or Ferme, if any, and the journal.
    std::optional<Resultat> echecPour(OperationFichier operation, const NomNatif& nom);

private:
    struct Echec {
        OperationFichier operation;
        std::optional<NomNatif> nom;
        Resultat resultat;
        int fois;
        int sauter;
    };
    using Dossier = std::map<QByteArray, FichierFactice>;

    Dossier* dossier(const QString& chemin);
    const Dossier* dossier(const QString& chemin) const;

    std::map<QString, Dossier> dossiers_;
    std::vector<Echec> echecs_;
};

// The reasons the fake gives, as the machine's file system words them.
Resultat ResultatIntrouvable();
Resultat ResultatExisteDeja();
Resultat ResultatAccesRefuse();
Resultat ResultatDisquePlein();

} // namespace kalvimbra::test
