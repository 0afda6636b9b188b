// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/folder_listing.h"

#include "support/folder_entries_posix.h"
#include "support/system_reason.h"
#include "support/text.h"

#include <QFile>
#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kalvimbra {

namespace {

// Position after the character at `position`: a surrogate pair counts as one character.
qsizetype Apres(QStringView texte, qsizetype position) {
    if (texte[position].isHighSurrogate() && position + 1 < texte.size() &&
        texte[position + 1].isLowSurrogate())
        return position + 2;
    return position + 1;
}

// Greedy wildcard match: on a mismatch only the last "*" is retried one character further, so
// the work stays within name length times pattern length, whatever the pattern.
bool CorrespondMotif(QStringView motif, QStringView nom) {
    qsizetype m = 0, n = 0;
    qsizetype apresEtoile = -1, reprise = 0;
    while (n < nom.size()) {
        if (m < motif.size() && motif[m] == u'*') {
            apresEtoile = ++m;
            reprise = n;
        } else if (m < motif.size() && motif[m] == u'?') {
            ++m;
            n = Apres(nom, n);
        } else if (m < motif.size() && motif[m] == nom[n]) {
            ++m;
            ++n;
        } else if (apresEtoile >= 0) {
            m = apresEtoile;
            n = reprise = Apres(nom, reprise);
        } else {
            return false;
        }
    }
    while (m < motif.size() && motif[m] == u'*')
        ++m;
    return m == motif.size();
}

#ifdef Q_OS_UNIX
struct Entree {
    QString cle; // the name upper-cased
    NomNatif nom;
};

// The entry is of this kind (S_IFREG, S_IFDIR), links followed.
bool EstDuGenre(int dossierFd, const dirent& entree, unsigned char type, mode_t genre) {
    if (entree.d_type == type)
        return true;
    if (entree.d_type != DT_UNKNOWN && entree.d_type != DT_LNK)
        return false;
    struct stat etat;
    return fstatat(dossierFd, entree.d_name, &etat, 0) == 0 && (etat.st_mode & S_IFMT) == genre;
}

bool EstFichierOrdinaire(int dossierFd, const dirent& entree) {
    return EstDuGenre(dossierFd, entree, DT_REG, S_IFREG);
}

// Calls `chaque` with the open folder's descriptor and every entry but "." and ".."; 0 on
// success, otherwise the error number.
template <class Chaque> int ParcourtDossier(const CheminNatif& dossier, Chaque&& chaque) {
    const int fd = open(dossier.natif(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* flux = fdopendir(fd);
    if (!flux) {
        const int code = errno;
        close(fd);
        return code;
    }
    const int code =
        LitEntreesDossier(flux, [&](const dirent& entree) { chaque(dirfd(flux), entree); });
    closedir(flux);
    return code;
}

// The names in order of their upper-cased text, ties settled by their bytes so the order is total.
std::vector<NomNatif> TrieEntrees(std::vector<Entree>& entrees) {
    std::sort(entrees.begin(), entrees.end(), [](const Entree& a, const Entree& b) {
        if (const int ordre = a.cle.compare(b.cle); ordre != 0)
            return ordre < 0;
        return a.nom.octets < b.nom.octets;
    });
    std::vector<NomNatif> noms;
    noms.reserve(entrees.size());
    for (Entree& entree : entrees)
        noms.push_back(std::move(entree.nom));
    return noms;
}
#endif

} // namespace

FiltreFichiers::FiltreFichiers(const QString& filtre) {
    for (const QString& morceau : filtre.split(u';')) {
        const QString motif = morceau.trimmed();
        if (!motif.isEmpty())
            motifs_.push_back(MajusculesSimples(motif));
    }
}

bool FiltreFichiers::correspondNomPlie(QStringView nomPlie) const {
    if (motifs_.empty())
        return true;
    return std::any_of(motifs_.begin(), motifs_.end(),
                       [&](const QString& motif) { return CorrespondMotif(motif, nomPlie); });
}

#ifdef Q_OS_UNIX
// Raw names from readdir: QDir drops names that are not valid UTF-8. The entry type spares a
// stat for every plain file; links and unknown types are looked up, following links.
std::vector<NomNatif> ListeFichiers(const CheminNatif& dossier, const QString& filtre, bool* ok,
                                    QString* raison) {
    if (ok)
        *ok = false;
    const auto echec = [raison](int code) {
        if (raison)
            *raison = RaisonSysteme(code);
        return std::vector<NomNatif>();
    };
    const FiltreFichiers filtreFichiers(filtre);
    std::vector<Entree> entrees;
    const int code = ParcourtDossier(dossier, [&](int dossierFd, const dirent& entree) {
        if (entree.d_name[0] == '.')
            return; // hidden
        if (entree.d_type != DT_REG && entree.d_type != DT_UNKNOWN && entree.d_type != DT_LNK)
            return;
        const QByteArray octets(entree.d_name);
        QString cle = MajusculesSimples(TexteDepuisOctets(octets));
        if (filtreFichiers.correspondNomPlie(cle) && EstFichierOrdinaire(dossierFd, entree))
            entrees.push_back({std::move(cle), {octets}});
    });
    if (code != 0)
        return echec(code);
    std::vector<NomNatif> noms = TrieEntrees(entrees);
    if (ok)
        *ok = true;
    return noms;
}

std::vector<NomNatif> ListeSousDossiers(const CheminNatif& dossier, bool* ok, QString* raison) {
    if (ok)
        *ok = false;
    std::vector<Entree> entrees;
    const int code = ParcourtDossier(dossier, [&](int dossierFd, const dirent& entree) {
        if (entree.d_name[0] != '.' && EstDuGenre(dossierFd, entree, DT_DIR, S_IFDIR)) {
            const QByteArray octets(entree.d_name);
            entrees.push_back({MajusculesSimples(TexteDepuisOctets(octets)), {octets}});
        }
    });
    if (code != 0) {
        if (raison)
            *raison = RaisonSysteme(code);
        return {};
    }
    if (ok)
        *ok = true;
    return TrieEntrees(entrees);
}

#endif

} // namespace kalvimbra
