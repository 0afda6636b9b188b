// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fake_file_system.h"

#include "kept/memory_byte_source.h"
#include "support/system_reason.h"

#include <cerrno>

namespace kalvimbra::test {

namespace {

// The fake's appending file: every line goes to the file's content at once.
class FichierAjoutFactice : public FichierAjout {
public:
    // Keeps a reference to the fake, so the fake must outlive the appending file. Only the folder
    // and the name are stored, and each call looks the file up again.
    FichierAjoutFactice(SystemeFichiersFactice& systeme, QString dossier, NomNatif nom)
        : systeme_(systeme), dossier_(std::move(dossier)), nom_(std::move(nom)) {}

    // Rewrites the whole entry as old content plus the new bytes: a file holding "ab" that is
    // given "cd" holds "abcd" at once. If the entry was removed meanwhile, it comes back with the
    // new bytes alone.
    Resultat ajoute(QByteArrayView octets) override {
        systeme_.journal.push_back(QStringLiteral("ajoute ") + nom_.texte());
        // Checked after the journal line and before the write: a failed append is still counted,
        // and the content stays as it was.
        if (std::optional<Resultat> echec = systeme_.echecPour(OperationFichier::Ajoute, nom_))
            return *echec;
        systeme_.ajouteFichier(dossier_, nom_,
                               systeme_.contenu(dossier_, nom_) + octets.toByteArray());
        return Resultat::succes();
    }

    // Has nothing to flush, since ajoute has already stored its bytes. An injected failure here
    // therefore leaves the appended content in place.
    Resultat ferme() override {
        systeme_.journal.push_back(QStringLiteral("ferme ") + nom_.texte());
        if (std::optional<Resultat> echec = systeme_.echecPour(OperationFichier::Ferme, nom_))
            return *echec;
        return Resultat::succes();
    }

private:
    SystemeFichiersFactice& systeme_;
    QString dossier_;
    NomNatif nom_;
};

// The fake's opened file: its content when it was opened, each read journaled.
class SourceOctetsFactice : public SourceOctets {
public:
    // The content comes in by value. QByteArray shares its data until one side changes, so a later
    // write to the entry detaches and leaves these bytes alone.
    SourceOctetsFactice(SystemeFichiersFactice& systeme, NomNatif nom, QByteArray contenu)
        : systeme_(systeme), nom_(std::move(nom)), contenu_(std::move(contenu)) {}

    qint64 taille() const override { return contenu_.taille(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        systeme_.journal.push_back(QStringLiteral("litOctets ") + nom_.texte());
        // The injected reason is dropped, as this call can only return bytes: a failed read looks
        // like an empty one.
        if (systeme_.echecPour(OperationFichier::LitOctets, nom_))
            return {};
        return contenu_.lit(position, nombre);
    }

private:
    SystemeFichiersFactice& systeme_;
    NomNatif nom_;
    SourceOctetsMemoire contenu_;
};

// The fake's held name: its lock is an entry of the file system's table while it lives.
class FichierTenuFactice : public FichierTenu {
public:
    // A file that exists is locked from construction on. For an absent one there is nothing to
    // lock yet, and vide takes the lock when it makes the file.
    FichierTenuFactice(SystemeFichiersFactice& systeme, QString dossier, NomNatif nom, bool present,
                       bool exclusif)
        : systeme_(systeme), dossier_(std::move(dossier)), nom_(std::move(nom)), present_(present),
          exclusif_(exclusif) {
        if (present_)
            prendVerrou();
    }
    // Gives back only a lock that this object took, so letting go of an absent name cannot disturb
    // another holder's entry.
    ~FichierTenuFactice() override {
        if (verrouille_)
            rendVerrou();
    }

    // The answer as of the taking of the name: it stays false even after vide has made the file.
    bool present() const override { return present_; }

    // Reads what the entry holds now, unlike SourceOctetsFactice, which keeps the content from its
    // opening. No injected failure applies here, and a missing file gives no bytes.
    QByteArray lit(qsizetype taille) override {
        systeme_.journal.push_back(QStringLiteral("lit ") + nom_.texte());
        return systeme_.contenu(dossier_, nom_).left(taille);
    }

    // Empties the held file, or makes it if the name was free, and returns a file to append to. On
    // each failure it sets erreur, returns null and leaves the entry unchanged.
    std::unique_ptr<FichierAjout> vide(bool executable, Resultat& erreur) override {
        systeme_.journal.push_back(QStringLiteral("vide ") + nom_.texte());
        // Shares its operation with creeFichierAjout, so one injected CreeFichierAjout failure
        // hits whichever of the two is called first.
        if (std::optional<Resultat> echec =
                systeme_.echecPour(OperationFichier::CreeFichierAjout, nom_)) {
            erreur = *echec;
            return nullptr;
        }
        const FichierFactice* present = systeme_.fichier(dossier_, nom_);
        if (present && present->estDossier) {
            erreur = EchecSysteme(EISDIR);
            return nullptr;
        }
        // The name was free when taken, so no lock was made, yet an entry stands there now.
        // Emptying it would destroy another's content.
        if (present && !verrouille_) {
            // Made by someone else since it was taken.
            const auto verrou = systeme_.verrous.find({cle(), nom_.octets});
            // Tells apart a newcomer that someone holds (EWOULDBLOCK) from one that merely exists
            // (EEXIST).
            const bool tenu = verrou != systeme_.verrous.end() && verrou->second != 0;
            erreur = tenu ? Resultat{EWOULDBLOCK, QStringLiteral("un autre programme tient ce "
                                                                 "fichier")}
                          : EchecSysteme(EEXIST);
            return nullptr;
        }
        // The content argument defaults to empty, which is what truncates an existing file. Its
        // dates are kept.
        systeme_.ajouteFichier(dossier_, nom_).executable = executable;
        // Locks only the first time: a second vide on a shared lock would raise the count to 2,
        // while the destructor gives back just 1.
        if (!verrouille_)
            prendVerrou();
        erreur = Resultat::succes();
        return std::make_unique<FichierAjoutFactice>(systeme_, dossier_, nom_);
    }

private:
    QString cle() const { return dossier_; }

    void prendVerrou() {
        // operator[] starts a missing entry at 0, so the first shared holder makes it 1 and the
        // second 2. An exclusive holder sets -1.
        int& etat = systeme_.verrous[{cle(), nom_.octets}];
        etat = exclusif_ ? -1 : etat + 1;
        verrouille_ = true;
    }

    // Takes one holder off: 2 becomes 1, while 1 and -1 remove the entry. No zero is left behind,
    // which matters because tiensFichier refuses an exclusive hold on sight of an entry.
    void rendVerrou() {
        const auto verrou = systeme_.verrous.find({cle(), nom_.octets});
        // The table is public, so a test may have removed the entry already.
        if (verrou == systeme_.verrous.end())
            return;
        if (verrou->second > 1)
            --verrou->second;
        else
            systeme_.verrous.erase(verrou);
    }

    SystemeFichiersFactice& systeme_;
    QString dossier_;
    NomNatif nom_;
    bool present_;
    bool exclusif_;
    bool verrouille_ = false;
};

} // namespace

Resultat ResultatIntrouvable() {
    return EchecSysteme(ENOENT);
}
Resultat ResultatExisteDeja() {
    return EchecSysteme(EEXIST);
}
// No operation of the fake gives this reason by itself; it can be handed to injecteEchec, as can
// ResultatDisquePlein.
Resultat ResultatAccesRefuse() {
    return EchecSysteme(EACCES);
}
Resultat ResultatDisquePlein() {
    return EchecSysteme(ENOSPC);
}

// Uses find, not operator[], so that asking about an unknown folder does not create it:
// nomsDuDossier relies on the difference.
SystemeFichiersFactice::Dossier* SystemeFichiersFactice::dossier(const QString& chemin) {
    const auto trouve = dossiers_.find(chemin);
    return trouve == dossiers_.end() ? nullptr : &trouve->second;
}

const SystemeFichiersFactice::Dossier*
SystemeFichiersFactice::dossier(const QString& chemin) const {
    const auto trouve = dossiers_.find(chemin);
    return trouve == dossiers_.end() ? nullptr : &trouve->second;
}

// Makes the folder too if it is new. The returned reference stays valid while other entries come
// and go, because std::map does not move its elements.
FichierFactice& SystemeFichiersFactice::ajouteFichier(const QString& dossier, const NomNatif& nom,
                                                      const QByteArray& contenu) {
    FichierFactice& fichier = dossiers_[dossier][nom.octets];
    // Only the content and the folder mark are reset: an existing entry keeps its dates and its
    // executable flag.
    fichier.contenu = contenu;
    fichier.estDossier = false;
    return fichier;
}

FichierFactice& SystemeFichiersFactice::ajouteFichier(const QString& dossier, const QString& nom,
                                                      const QByteArray& contenu) {
    return ajouteFichier(dossier, NomNatif::depuisTexte(nom), contenu);
}

void SystemeFichiersFactice::ajouteDossier(const QString& dossier, const NomNatif& nom) {
    // Marks an entry inside the parent and nothing more. The new folder's own path does not become
    // a key, so nomsDuDossier on it fails until a file is added there.
    dossiers_[dossier][nom.octets].estDossier = true;
}

// An unknown folder or name is ignored. The folder itself stays known once emptied, so listing it
// then succeeds with no names.
void SystemeFichiersFactice::retire(const QString& chemin, const NomNatif& nom) {
    if (Dossier* trouve = dossier(chemin))
        trouve->erase(nom.octets);
}

// True for folders as well as files.
bool SystemeFichiersFactice::contient(const QString& chemin, const NomNatif& nom) const {
    return fichier(chemin, nom) != nullptr;
}

// Null for an unknown folder and for an unknown name alike. The pointer is borrowed from the map
// and dies with the entry.
const FichierFactice* SystemeFichiersFactice::fichier(const QString& chemin,
                                                      const NomNatif& nom) const {
    const Dossier* trouve = dossier(chemin);
    if (!trouve)
        return nullptr;
    const auto entree = trouve->find(nom.octets);
    return entree == trouve->end() ? nullptr : &entree->second;
}

// An empty result means either an empty file or no file; use contient to tell them apart.
QByteArray SystemeFichiersFactice::contenu(const QString& chemin, const NomNatif& nom) const {
    const FichierFactice* trouve = fichier(chemin, nom);
    return trouve ? trouve->contenu : QByteArray();
}

std::vector<NomNatif> SystemeFichiersFactice::noms(const QString& chemin) const {
    std::vector<NomNatif> resultat;
    if (const Dossier* trouve = dossier(chemin)) {
        for (const auto& [nom, fichier] : *trouve)
            resultat.push_back({nom});
    }
    return resultat;
}

// A multiset, so two files with equal contents count twice and the loss of one shows.
std::multiset<QByteArray> SystemeFichiersFactice::contenus(const QString& chemin) const {
    std::multiset<QByteArray> resultat;
    if (const Dossier* trouve = dossier(chemin)) {
        for (const auto& [nom, fichier] : *trouve) {
            if (!fichier.estDossier)
                resultat.insert(fichier.contenu);
        }
    }
    return resultat;
}

// Failures are kept in the order they were injected, and echecPour lets the first that matches
// decide.
void SystemeFichiersFactice::injecteEchec(OperationFichier operation, Resultat resultat,
                                          std::optional<NomNatif> nom, int fois, int sauter) {
    echecs_.push_back({operation, std::move(nom), std::move(resultat), fois, sauter});
}

// Each call uses up one step of the first matching failure. With sauter 2 and fois 1, two calls
// succeed, the third fails and the entry goes, so the fourth succeeds.
std::optional<Resultat> SystemeFichiersFactice::echecPour(OperationFichier operation,
                                                          const NomNatif& nom) {
    for (auto echec = echecs_.begin(); echec != echecs_.end(); ++echec) {
        if (echec->operation != operation || (echec->nom && *echec->nom != nom))
            continue;
        // Returns at once instead of trying later entries: a failure still counting its skips
        // hides those injected after it for the same calls.
        if (echec->sauter > 0) {
            --echec->sauter;
            return std::nullopt;
        }
        // Copied before the erase below, which destroys the entry it comes from.
        Resultat resultat = echec->resultat;
        // Only a positive count runs down, so -1 never reaches 0 and the entry stays for good.
        if (echec->fois > 0 && --echec->fois == 0)
            echecs_.erase(echec);
        return resultat;
    }
    return std::nullopt;
}

// A plain prefix test: "lit" also counts the "litDebut" and "litOctets" lines, while "lit " with
// its space does not.
int SystemeFichiersFactice::appels(const QString& debutLigne) const {
    int nombre = 0;
    for (const QString& ligne : journal)
        nombre += ligne.startsWith(debutLigne) ? 1 : 0;
    return nombre;
}

bool SystemeFichiersFactice::existe(const CheminNatif& dossierNatif, const NomNatif& nom) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("existe ") + nom.texte());
    return contient(chemin, nom);
}

// Follows a fixed order: journal, hook, injected failure, then the checks on both names. A refused
// rename leaves the old name in place.
Resultat SystemeFichiersFactice::renommeSansEcraser(const CheminNatif& dossierNatif,
                                                    const NomNatif& ancien, const NomNatif& nouveau,
                                                    const AvantReservation& avantReservation) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("renomme %1 -> %2").arg(ancien.texte(), nouveau.texte()));
    // Runs before the folder is looked up, so that a target or even a folder the hook adds is seen
    // by the checks below.
    if (avantRenommage)
        avantRenommage(chemin, ancien, nouveau);
    if (std::optional<Resultat> echec = echecPour(OperationFichier::Renomme, ancien))
        return *echec;
    Dossier* trouve = dossier(chemin);
    if (!trouve || !trouve->count(ancien.octets))
        return ResultatIntrouvable();
    // Also refuses a rename of a name onto itself, since that name is present.
    if (trouve->count(nouveau.octets))
        return ResultatExisteDeja();
    if (avecReservation) {
        // The caller can still refuse here, before the empty file exists, so a cancelled rename
        // leaves nothing to clean up.
        if (avantReservation && !avantReservation())
            return EchecSysteme(ECANCELED);
        journal.push_back(QStringLiteral("reserve ") + nouveau.texte());
        // Looked up by the new name, whereas the Renomme failure goes by the old one.
        if (std::optional<Resultat> echec = echecPour(OperationFichier::Reserve, nouveau))
            return *echec;
        (*trouve)[nouveau.octets] = FichierFactice{};
        // At this point the folder holds both the old file, intact, and the empty one under the
        // new name.
        if (apresReservation)
            apresReservation(chemin, nouveau);
        // The reservation must go first: std::map does not insert a node whose key is taken, and
        // the renamed file would be lost.
        trouve->erase(nouveau.octets);
    }
    // Moves the map node under its new key, so content, dates and flags follow without a copy.
    auto noeud = trouve->extract(ancien.octets);
    noeud.key() = nouveau.octets;
    trouve->insert(std::move(noeud));
    return Resultat::succes();
}

// An injected failure and a missing name both give a default DatesFichier. Folders have dates too.
DatesFichier SystemeFichiersFactice::dates(const CheminNatif& dossierNatif, const NomNatif& nom) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("dates ") + nom.texte());
    if (echecPour(OperationFichier::Dates, nom))
        return {};
    const FichierFactice* trouve = fichier(chemin, nom);
    if (!trouve)
        return {};
    return {true, trouve->modification, trouve->creation};
}

QByteArray SystemeFichiersFactice::litDebut(const CheminNatif& dossierNatif, const NomNatif& nom,
                                            qsizetype taille) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("litDebut ") + nom.texte());
    if (echecPour(OperationFichier::LitDebut, nom))
        return {};
    const FichierFactice* trouve = fichier(chemin, nom);
    if (!trouve || trouve->estDossier)
        return {};
    return trouve->contenu.left(taille);
}

// Null covers a failure, a missing name and a folder alike, with no reason given.
std::unique_ptr<SourceOctets> SystemeFichiersFactice::ouvre(const CheminNatif& dossierNatif,
                                                            const NomNatif& nom) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("ouvre ") + nom.texte());
    if (echecPour(OperationFichier::Ouvre, nom))
        return nullptr;
    const FichierFactice* trouve = fichier(chemin, nom);
    if (!trouve || trouve->estDossier)
        return nullptr;
    return std::make_unique<SourceOctetsFactice>(*this, nom, trouve->contenu);
}

// Starts from an empty file, whether or not one existed, and does not look at verrous: locks bind
// only those who go through tiensFichier.
std::unique_ptr<FichierAjout>
SystemeFichiersFactice::creeFichierAjout(const CheminNatif& dossierNatif, const NomNatif& nom,
                                         bool executable, Resultat& erreur) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("cree ") + nom.texte());
    if (std::optional<Resultat> echec = echecPour(OperationFichier::CreeFichierAjout, nom)) {
        erreur = *echec;
        return nullptr;
    }
    const FichierFactice* present = fichier(chemin, nom);
    if (present && present->estDossier) {
        erreur = EchecSysteme(EISDIR);
        return nullptr;
    }
    ajouteFichier(chemin, nom).executable = executable;
    erreur = Resultat::succes();
    return std::make_unique<FichierAjoutFactice>(*this, chemin, nom);
}

// A free name is a success too: the object comes back without a lock, and the caller learns it
// from present().
std::unique_ptr<FichierTenu> SystemeFichiersFactice::tiensFichier(const CheminNatif& dossierNatif,
                                                                  const NomNatif& nom,
                                                                  bool exclusif, Resultat& erreur) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("tiens ") + nom.texte());
    if (std::optional<Resultat> echec = echecPour(OperationFichier::Tiens, nom)) {
        erreur = *echec;
        return nullptr;
    }
    const FichierFactice* present = fichier(chemin, nom);
    if (present && present->estDossier) {
        erreur = {EISDIR, QStringLiteral("un dossier porte ce nom")};
        return nullptr;
    }
    if (present) {
        const auto verrou = verrous.find({chemin, nom.octets});
        // With two shared holders (2), another shared request passes and an exclusive one is
        // refused. With an exclusive holder (-1) both are refused.
        if (verrou != verrous.end() && (exclusif || verrou->second < 0)) {
            erreur = {EWOULDBLOCK, QStringLiteral("un autre programme tient ce fichier")};
            return nullptr;
        }
    }
    erreur = Resultat::succes();
    // The constructor takes the lock, so the checks above must come first.
    return std::make_unique<FichierTenuFactice>(*this, chemin, nom, present != nullptr, exclusif);
}

qsizetype SystemeFichiersFactice::longueurMaximaleNom(const CheminNatif&) {
    return longueurMaximale;
}

std::vector<NomNatif> SystemeFichiersFactice::nomsDuDossier(const CheminNatif& dossierNatif,
                                                            Resultat& erreur) {
    const QString chemin = dossierNatif.texte();
    journal.push_back(QStringLiteral("noms ") + chemin);
    // Asked with an empty name, so a failure meant for this call should be injected without one.
    if (std::optional<Resultat> echec = echecPour(OperationFichier::NomsDuDossier, {})) {
        erreur = *echec;
        return {};
    }
    // A folder is known once a file or folder was added to it, and stays so after its last entry
    // is removed.
    if (!dossier(chemin)) {
        erreur = ResultatIntrouvable();
        return {};
    }
    erreur = Resultat::succes();
    return noms(chemin);
}

} // namespace kalvimbra::test
