// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_groups.h"

#include "engine/undo_script.h"
#include "support/text.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <string_view>

namespace kalvimbra {

namespace {

// What a file is to its group, by its extension: the lower ranks make the main file.
enum class Sorte { Brut, Photo, Video, Autre };

constexpr std::array<std::string_view, 31> kBruts = {
    "3fr", "ari", "arw", "bay", "cr2", "cr3", "crw", "dcr", "dcs", "dng", "erf",
    "fff", "iiq", "k25", "kdc", "mef", "mos", "mrw", "nef", "nrw", "orf", "pef",
    "ptx", "raf", "raw", "rw2", "rwl", "sr2", "srf", "srw", "x3f"};
constexpr std::array<std::string_view, 15> kPhotos = {"jpg",  "jpeg", "jpe",  "jfif", "heic",
                                                      "heif", "hif",  "avif", "webp", "png",
                                                      "tif",  "tiff", "jxl",  "gif",  "bmp"};
constexpr std::array<std::string_view, 9> kVideos = {"mov", "mp4", "m4v",  "3gp", "3g2",
                                                     "avi", "mts", "m2ts", "mkv"};
// STEM.EXT: named like the group's members.
constexpr std::array<std::string_view, 6> kAnnexesDuNom = {"xmp", "pp3", "dop",
                                                           "aae", "thm", "wav"};
// NAME.EXT.EXT2: the whole name of a member, then its own extension.
constexpr std::array<std::string_view, 4> kAnnexesDuFichier = {"xmp", "pp3", "dop", "json"};

// The extension after the last point, in lower case (extensions that matter are ASCII); empty
// when the name has none, or nothing before it.
QByteArray Extension(const QByteArray& nom) {
    const qsizetype point = nom.lastIndexOf('.');
    if (point <= 0 || point == nom.size() - 1)
        return {};
    return nom.sliced(point + 1).toLower();
}

QByteArray Radical(const QByteArray& nom) {
    return nom.left(nom.lastIndexOf('.'));
}

template <std::size_t N>
bool Parmi(const std::array<std::string_view, N>& liste, const QByteArray& extension) {
    const std::string_view cherche(extension.constData(), std::size_t(extension.size()));
    return std::find(liste.begin(), liste.end(), cherche) != liste.end();
}

Sorte SorteDe(const QByteArray& extension) {
    if (Parmi(kBruts, extension))
        return Sorte::Brut;
    if (Parmi(kPhotos, extension))
        return Sorte::Photo;
    if (Parmi(kVideos, extension))
        return Sorte::Video;
    return Sorte::Autre;
}

bool EstNomAnnulation(const QByteArray& nom) {
    const QByteArray plie = nom.toLower();
    return plie == QByteArray(NomAnnulationSh).toLower() ||
           plie == QByteArray(NomAnnulationBat).toLower();
}

bool AUneExtension(const GroupeFichiers& groupe, const QByteArray& extension, qint32 prolonge) {
    return std::any_of(groupe.membres.begin(), groupe.membres.end(), [&](const MembreGroupe& m) {
        return m.prolonge == prolonge && Extension(m.nom.octets) == extension;
    });
}

// The main file first (the lowest Sorte, the first listed among equals), then the others in the
// list's order.
void PlaceLePrincipal(GroupeFichiers& groupe) {
    auto& membres = groupe.membres;
    const auto principal =
        std::min_element(membres.begin(), membres.end(), [](const auto& a, const auto& b) {
            return SorteDe(Extension(a.nom.octets)) < SorteDe(Extension(b.nom.octets));
        });
    std::rotate(membres.begin(), principal, principal + 1);
}

// A sidecar of the folder, and what it may join: the group of that stem (STEM.xmp), the member
// of that name (NAME.EXT.xmp).
struct Annexe {
    NomNatif nom;
    QByteArray extension;
    QByteArray radical;
};

} // namespace

namespace {

// A sidecar's extension, case ignored, without making a text of it.
bool ExtensionDAnnexe(const QByteArray& nom) {
    const qsizetype point = nom.lastIndexOf('.');
    const qsizetype longueur = nom.size() - point - 1;
    if (point <= 0 || longueur < 3 || longueur > 4)
        return false;
    std::array<char, 4> minuscules{};
    for (std::size_t index = 0; index < std::size_t(longueur) && index < minuscules.size();
         ++index) {
        const char octet = nom[point + 1 + qsizetype(index)];
        minuscules[index] = octet >= 'A' && octet <= 'Z' ? char(octet - 'A' + 'a') : octet;
    }
    const std::string_view extension(minuscules.data(), std::size_t(longueur));
    const auto parmi = [&extension](const auto& liste) {
        return std::find(liste.begin(), liste.end(), extension) != liste.end();
    };
    return parmi(kAnnexesDuNom) || parmi(kAnnexesDuFichier);
}

// The hash of the stem as RegroupeFichiers compares it with case ignored: an ASCII stem's upper
// case folded here, any other by its text.
std::size_t HashRadicalPlie(QByteArrayView radical) {
    if (!EstAscii(radical))
        return qHash(OctetsDepuisTexte(MajusculesSimples(TexteDepuisOctets(radical))));
    QVarLengthArray<char, 256> plie(radical.size());
    for (qsizetype index = 0; index < radical.size(); ++index) {
        const char octet = radical[index];
        plie[index] = octet >= 'a' && octet <= 'z' ? char(octet - 'a' + 'A') : octet;
    }
    return qHash(QByteArrayView(plie.constData(), plie.size()));
}

} // namespace

bool GroupesPossibles(const std::vector<NomNatif>& fichiers,
                      const std::vector<NomNatif>& nomsDuDossier) {
    const auto annexe = [](const NomNatif& nom) { return ExtensionDAnnexe(nom.octets); };
    if (std::any_of(nomsDuDossier.begin(), nomsDuDossier.end(), annexe) ||
        std::any_of(fichiers.begin(), fichiers.end(), annexe))
        return true;
    std::vector<std::size_t> hashes;
    hashes.reserve(fichiers.size());
    for (const NomNatif& nom : fichiers) {
        // A name without an extension is a group of its own.
        const qsizetype point = nom.octets.lastIndexOf('.');
        if (point > 0 && point < nom.octets.size() - 1)
            hashes.push_back(HashRadicalPlie(QByteArrayView(nom.octets).first(point)));
    }
    std::sort(hashes.begin(), hashes.end());
    return std::adjacent_find(hashes.begin(), hashes.end()) != hashes.end();
}

std::vector<GroupeFichiers>
RegroupeFichiers(const std::vector<NomNatif>& fichiers, const std::vector<bool>& presents,
                 const std::vector<NomNatif>& nomsDuDossier,
                 const std::function<bool(const NomNatif&)>& estFichierOrdinaire,
                 bool casseIgnoree) {
    const qsizetype nombre = qsizetype(fichiers.size());
    // Names as the file system compares them.
    auto cle = [casseIgnoree](const QByteArray& nom) {
        return casseIgnoree ? OctetsDepuisTexte(MajusculesSimples(TexteDepuisOctets(nom))) : nom;
    };
    auto present = [&](qsizetype position) {
        return std::size_t(position) < presents.size() && presents[std::size_t(position)];
    };
    // The listed names that can take part in a group: there, listed once, no undo file.
    QHash<QByteArray, qsizetype> listes;
    listes.reserve(nombre);
    std::vector<bool> seul(fichiers.size(), true); // a group of its own
    for (qsizetype position = 0; position < nombre; ++position) {
        const QByteArray& nom = fichiers[std::size_t(position)].octets;
        if (!present(position) || EstNomAnnulation(nom) || listes.contains(cle(nom)))
            continue;
        listes.insert(cle(nom), position);
        seul[std::size_t(position)] = false;
    }

    // The listed files by stem, a listed NAME.EXT.xmp of a listed NAME.EXT left for later.
    std::vector<GroupeFichiers> groupes;
    std::vector<qsizetype> groupeDe(fichiers.size(), -1);
    QHash<QByteArray, qsizetype> groupeDuRadical;
    groupeDuRadical.reserve(listes.size());
    for (qsizetype position = 0; position < nombre; ++position) {
        if (seul[std::size_t(position)])
            continue;
        const QByteArray& nom = fichiers[std::size_t(position)].octets;
        const QByteArray extension = Extension(nom);
        if (extension.isEmpty()) {
            seul[std::size_t(position)] = true;
            continue;
        }
        if (Parmi(kAnnexesDuFichier, extension) && listes.contains(cle(Radical(nom))))
            continue;
        const QByteArray radical = cle(Radical(nom));
        const auto trouve = groupeDuRadical.constFind(radical);
        if (trouve != groupeDuRadical.cend() &&
            !AUneExtension(groupes[std::size_t(*trouve)], extension, -1)) {
            groupes[std::size_t(*trouve)].membres.push_back({{nom}, position, -1});
            groupeDe[std::size_t(position)] = *trouve;
            continue;
        }
        if (trouve != groupeDuRadical.cend()) {
            seul[std::size_t(position)] = true; // a second file of that extension
            continue;
        }
        groupeDuRadical.insert(radical, qsizetype(groupes.size()));
        groupeDe[std::size_t(position)] = qsizetype(groupes.size());
        groupes.push_back({{{{nom}, position, -1}}});
    }
    for (GroupeFichiers& groupe : groupes)
        PlaceLePrincipal(groupe);

    // The sidecars of the folder (listed or not) that a stem or a member's name asks for, in the
    // order of their names so that the groups do not depend on the folder's listing order.
    QHash<QByteArray, qsizetype> membreDuNom; // a member's name -> its group
    membreDuNom.reserve(listes.size());
    for (const GroupeFichiers& groupe : groupes) {
        for (const MembreGroupe& membre : groupe.membres)
            membreDuNom.insert(cle(membre.nom.octets), groupeDe[std::size_t(membre.position)]);
    }
    std::vector<Annexe> annexes;
    for (const NomNatif& nom : nomsDuDossier) {
        const QByteArray extension = Extension(nom.octets);
        if (extension.isEmpty() || EstNomAnnulation(nom.octets))
            continue;
        const QByteArray radical = cle(Radical(nom.octets));
        const bool duNom = Parmi(kAnnexesDuNom, extension) && groupeDuRadical.contains(radical);
        const bool duFichier = Parmi(kAnnexesDuFichier, extension) && membreDuNom.contains(radical);
        if (duNom || duFichier)
            annexes.push_back({nom, extension, radical});
    }
    QSet<QByteArray> prises;
    std::sort(annexes.begin(), annexes.end(),
              [](const Annexe& a, const Annexe& b) { return a.nom.octets < b.nom.octets; });
    // NAME.EXT.xmp before STEM.xmp where one name is both (a stem with a point in it).
    for (const bool duFichier : {true, false}) {
        for (const Annexe& annexe : annexes) {
            const QByteArray nom = cle(annexe.nom.octets);
            const auto liste = listes.constFind(nom);
            const qsizetype position = liste == listes.cend() ? -1 : *liste;
            if ((position >= 0 && groupeDe[std::size_t(position)] >= 0) || prises.contains(nom))
                continue; // a member already
            qsizetype index = -1;
            qint32 prolonge = -1;
            if (duFichier) {
                const auto membre = membreDuNom.constFind(annexe.radical);
                if (!Parmi(kAnnexesDuFichier, annexe.extension) || membre == membreDuNom.cend())
                    continue;
                index = *membre;
                const auto& membres = groupes[std::size_t(index)].membres;
                for (std::size_t k = 0; k < membres.size(); ++k) {
                    if (cle(membres[k].nom.octets) == annexe.radical)
                        prolonge = qint32(k);
                }
            } else {
                const auto groupe = groupeDuRadical.constFind(annexe.radical);
                if (!Parmi(kAnnexesDuNom, annexe.extension) || groupe == groupeDuRadical.cend())
                    continue;
                index = *groupe;
            }
            GroupeFichiers& groupe = groupes[std::size_t(index)];
            if (AUneExtension(groupe, annexe.extension, prolonge))
                continue;
            if (position < 0 && !estFichierOrdinaire(annexe.nom))
                continue;
            groupe.membres.push_back({annexe.nom, position, prolonge});
            prises.insert(nom);
            if (position >= 0)
                groupeDe[std::size_t(position)] = index;
        }
    }

    // Every other listed file on its own, at its place among the groups in the list's order.
    for (qsizetype position = 0; position < nombre; ++position) {
        if (groupeDe[std::size_t(position)] < 0)
            groupes.push_back({{{fichiers[std::size_t(position)], position, -1}}});
    }
    std::stable_sort(groupes.begin(), groupes.end(),
                     [](const GroupeFichiers& a, const GroupeFichiers& b) {
                         return a.membres.front().position < b.membres.front().position;
                     });
    return groupes;
}

} // namespace kalvimbra
