#include "engine/undo_files.h"

#include "engine/undo_script.h"
#include "support/files.h"

#include <cerrno>

namespace kalvimbra {

namespace {

const QString kAutreRenommage =
    QStringLiteral("Un autre renommage est en cours dans ce dossier : il tient le fichier %1.\r\n"
                   "Rien n'a été renommé ; relancez le renommage quand il sera terminé.");

// Past this size the script is not searched for reservations (a script of a million renames
// is about 100 MB).
constexpr qsizetype kTailleMaxLue = 256 * 1024 * 1024;

struct Entree {
    bool reservation = false;
    NomNatif nouveau;
    NomNatif ancien;
};

// One word of the script's registration lines: single-quoted parts, each "'" written '\''.
bool LitMotCite(const QByteArray& texte, qsizetype& position, QByteArray& mot) {
    mot.clear();
    bool lu = false;
    while (position < texte.size()) {
        if (texte.at(position) == '\'') {
            const qsizetype fin = texte.indexOf('\'', position + 1);
            if (fin < 0)
                return false;
            mot += texte.mid(position + 1, fin - position - 1);
            position = fin + 1;
        } else if (texte.at(position) == '\\' && position + 1 < texte.size() &&
                   texte.at(position + 1) == '\'') {
            mot += '\'';
            position += 2;
        } else {
            break;
        }
        lu = true;
    }
    return lu;
}

// The entries that the script registers and has not forgotten, in order.
std::vector<Entree> EntreesDuScript(const QByteArray& script) {
    const QByteArray oubli = OubliDerniereLigneSh();
    std::vector<Entree> entrees;
    qsizetype position = 0;
    while (position < script.size()) {
        const QByteArrayView reste = QByteArrayView(script).sliced(position);
        const bool renomme = reste.startsWith("renomme '");
        const bool reserve = reste.startsWith("reserve '");
        if (renomme || reserve) {
            qsizetype curseur = position + 8;
            QByteArray nouveau, ancien;
            if (LitMotCite(script, curseur, nouveau) && curseur < script.size() &&
                script.at(curseur) == ' ' && LitMotCite(script, ++curseur, ancien) &&
                curseur < script.size() && script.at(curseur) == '\n') {
                entrees.push_back({reserve, {nouveau}, {ancien}});
                position = curseur + 1;
                continue;
            }
        } else if (reste.startsWith(oubli) && !entrees.empty()) {
            entrees.pop_back();
        }
        const qsizetype finLigne = script.indexOf('\n', position);
        position = finLigne < 0 ? script.size() : finLigne + 1;
    }
    return entrees;
}

} // namespace

FichiersAnnulation::FichiersAnnulation(SystemeFichiers& systeme, QString dossier)
    : systeme_(systeme), dossier_(std::move(dossier)) {
    if (ScriptPosixDisponible)
        fichiers_.push_back({NomNatif::depuisTexte(NomAnnulationSh), true, nullptr, nullptr});
    fichiers_.push_back({NomNatif::depuisTexte(NomAnnulationBat), false, nullptr, nullptr});
}

std::vector<NomNatif> FichiersAnnulation::noms() const {
    std::vector<NomNatif> noms;
    for (const Fichier& fichier : fichiers_)
        noms.push_back(fichier.nom);
    return noms;
}

QString FichiersAnnulation::cheminNomme() const {
    return chemin(fichiers_.front());
}

bool FichiersAnnulation::tiens(bool exclusif, bool avecAnnulation, QString& message) {
    for (Fichier& fichier : fichiers_) {
        Resultat erreur;
        fichier.tenu = systeme_.tiensFichier(dossier_, fichier.nom, exclusif, erreur);
        if (erreur.code == EWOULDBLOCK) {
            message = kAutreRenommage.arg(chemin(fichier));
            return false;
        }
        if (!fichier.tenu && avecAnnulation) {
            message = QStringLiteral("Impossible de créer le fichier ") + chemin(fichier) + " : " +
                      erreur.raison + ".";
            return false;
        }
    }
    return true;
}

void FichiersAnnulation::relache() {
    for (Fichier& fichier : fichiers_)
        fichier.tenu.reset();
}

bool FichiersAnnulation::existent() const {
    for (const Fichier& fichier : fichiers_) {
        if (fichier.tenu && fichier.tenu->present())
            return true;
    }
    return false;
}

QString FichiersAnnulation::reservationsLaissees() {
    const Fichier& scriptSh = fichiers_.front();
    if (!scriptSh.posix || !scriptSh.tenu || !scriptSh.tenu->present())
        return {};
    const QByteArray script = scriptSh.tenu->lit(kTailleMaxLue);
    // A run that went to its end left no reservation: each became its file or was removed.
    if (script.endsWith(FinAnnulationSh()))
        return {};
    std::vector<Entree> laissees;
    for (Entree& entree : EntreesDuScript(script)) {
        if (entree.reservation && systeme_.existe(dossier_, entree.nouveau) &&
            systeme_.litDebut(dossier_, entree.nouveau, 1).isEmpty() &&
            systeme_.existe(dossier_, entree.ancien))
            laissees.push_back(std::move(entree));
    }
    if (laissees.empty())
        return {};
    const Entree& premiere = laissees.front();
    const QString nomScript = NomAnnulationSh;
    if (laissees.size() == 1)
        return QStringLiteral("Un renommage interrompu a laissé le fichier vide « %1 », qui "
                              "réservait ce nom pour le fichier « %2 » : ce fichier porte "
                              "toujours son nom. « %3 » retire le fichier vide.")
            .arg(premiere.nouveau.texte(), premiere.ancien.texte(), nomScript);
    return QStringLiteral("Un renommage interrompu a laissé %1 fichiers vides qui réservaient un "
                          "nom, dont « %2 » (pour le fichier « %3 ») : ces fichiers portent "
                          "toujours leur nom. « %4 » retire les fichiers vides.")
        .arg(laissees.size())
        .arg(premiere.nouveau.texte(), premiere.ancien.texte(), nomScript);
}

bool FichiersAnnulation::cree(QString& message) {
    if (creees_)
        return true;
    // The batch file first: where one cannot be made, the POSIX script stays as it was.
    for (bool posix : {false, true}) {
        for (Fichier& fichier : fichiers_) {
            if (fichier.posix != posix)
                continue;
            Resultat erreur;
            if (fichier.tenu)
                fichier.flux = fichier.tenu->vide(fichier.posix, erreur);
            else
                erreur = {EBADF, QStringLiteral("fichier non tenu")};
            if (!fichier.flux) {
                message = erreur.code == EWOULDBLOCK
                              ? kAutreRenommage.arg(chemin(fichier))
                              : QStringLiteral("Impossible de créer le fichier ") +
                                    chemin(fichier) + " : " + erreur.raison + ".";
                ferme();
                return false;
            }
        }
    }
    for (Fichier& fichier : fichiers_) {
        const Resultat ecrit =
            fichier.flux->ajoute(fichier.posix ? DebutAnnulationSh() : DebutAnnulationBat());
        if (!ecrit.ok()) {
            message = QStringLiteral("Impossible de créer le fichier ") + chemin(fichier) + " : " +
                      ecrit.raison + ".";
            ferme();
            return false;
        }
    }
    creees_ = true;
    return true;
}

bool FichiersAnnulation::annonceRenommage(const NomNatif& nouveau, const NomNatif& ancien,
                                          QString& message, QString& raison) {
    for (Fichier& fichier : fichiers_)
        fichier.entrees = 0;
    return ajoutePour(true, LigneAnnulationSh(nouveau, ancien), message, raison);
}

bool FichiersAnnulation::annonceReservation(const NomNatif& nouveau, const NomNatif& ancien,
                                            QString& message, QString& raison) {
    return ajoutePour(true, LigneReservationSh(nouveau, ancien), message, raison);
}

bool FichiersAnnulation::confirmeRenommage(const NomNatif& nouveau, const NomNatif& ancien,
                                           QString& message, QString& raison) {
    return ajoutePour(false, LigneAnnulationBat(nouveau, ancien), message, raison);
}

void FichiersAnnulation::oublieDernierRenommage() {
    for (Fichier& fichier : fichiers_) {
        for (; fichier.posix && fichier.flux && fichier.entrees > 0; --fichier.entrees)
            fichier.flux->ajoute(OubliDerniereLigneSh());
        fichier.entrees = 0;
    }
}

bool FichiersAnnulation::termine(QString& message) {
    bool ok = true;
    for (Fichier& fichier : fichiers_) {
        if (!fichier.flux)
            continue;
        Resultat ecrit =
            fichier.flux->ajoute(fichier.posix ? FinAnnulationSh() : FinAnnulationBat());
        const Resultat fermeture = fichier.flux->ferme();
        fichier.flux.reset();
        if (ecrit.ok())
            ecrit = fermeture;
        if (!ecrit.ok() && ok) {
            message = QStringLiteral("Impossible d'écrire dans le fichier ") + chemin(fichier) +
                      " : " + ecrit.raison + ".";
            ok = false;
        }
    }
    return ok;
}

// Appends the line to the POSIX files, or to the others; on failure `raison` and `message` tell
// why.
bool FichiersAnnulation::ajoutePour(bool posix, const QByteArray& ligne, QString& message,
                                    QString& raison) {
    for (Fichier& fichier : fichiers_) {
        if (fichier.posix != posix)
            continue;
        const Resultat ecrit = fichier.flux->ajoute(ligne);
        if (!ecrit.ok()) {
            raison = ecrit.raison;
            message = QStringLiteral("Impossible d'écrire dans le fichier ") + chemin(fichier) +
                      " : " + ecrit.raison + ".\r\nLe renommage a été arrêté.";
            return false;
        }
        if (posix)
            ++fichier.entrees;
    }
    return true;
}

QString FichiersAnnulation::chemin(const Fichier& fichier) const {
    return AjouteSeparateur(dossier_) + fichier.nom.texte();
}

void FichiersAnnulation::ferme() {
    for (Fichier& fichier : fichiers_) {
        if (fichier.flux)
            fichier.flux->ferme();
        fichier.flux.reset();
    }
}

} // namespace kalvimbra
