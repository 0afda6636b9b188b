// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/exif_reader.h"

#include "exif/container_readers.h"
#include "exif/file_ranges.h"
#include "exif/number_patterns.h"
#include "support/files.h"
#include "support/ini_file.h"
#include "support/program_folder.h"

#include <algorithm>
#include <iterator>

namespace kalvimbra {

namespace {

// The data folder does not move while the program runs; looking it up costs a few stats, which
// the engine would otherwise pay for every photo.
const QString& cheminIniParDefaut() {
    static const QString chemin = DossierDonnees() + NomFichierExifIni;
    return chemin;
}

} // namespace

clsEXIF::clsEXIF() : m_iniPath(cheminIniParDefaut()) {}

clsEXIF::clsEXIF(std::shared_ptr<const IniFile> reglesAffichage)
    : m_reglesAffichage(std::move(reglesAffichage)) {
    // A null m_reglesAffichage means that the rules are read from m_iniPath, which this
    // constructor leaves empty, so a null argument becomes an empty rule set instead.
    if (!m_reglesAffichage)
        m_reglesAffichage = std::make_shared<const IniFile>();
}

void clsEXIF::setImageSource(const QString& nom, SourceOctets& fichier) {
    m_imageFile = nom;
    // The source's read or an allocation may throw. Catching everything here turns that into a
    // status, whatever m_entries holds by then.
    try {
        const QByteArray debut = fichier.lit(0, TailleFenetre);
        m_readStatus = ReadFile(debut, fichier);
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
}

void clsEXIF::ReadTags(const QString& nom, QByteArrayView debutFichier, SourceOctets& fichier,
                       std::span<const qint32> tags) {
    // The reading keeps one bit per asked tag; an empty list decodes every entry.
    if (tags.size() > 64)
        tags = {};
    m_imageFile = nom;
    try {
        m_readStatus = ReadFile(debutFichier, fichier, tags);
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
}

bool clsEXIF::IntelByteAlignment() const {
    return m_intelByteAlignment;
}

qint32 clsEXIF::MetaInfo(qint32 tag, QString& valeur) const {
    // The status is tested before the entries because a failed reading can leave some behind:
    // ReadFile returns Echec on empty input without touching m_entries.
    if (m_readStatus == StatutLecture::Lu) {
        for (const ExifEntry& entree : m_entries) {
            if (entree.TagID == tag) {
                valeur = entree.Text;
                return exif::ArrondiPairSature(entree.Number);
            }
        }
    }
    valeur = QStringLiteral("?");
    return 0;
}

QString clsEXIF::GetTagName(qint32 tag) const {
    // fromRawData copies no characters: the returned string points into the catalogue, which must
    // outlive it.
    for (const ExifTagName& ligne : ExifTagCatalogue)
        if (ligne.id == tag)
            return QString::fromRawData(ligne.name.data(), ligne.name.size());
    return QStringLiteral("Tag #") + QString::number(tag);
}

StatutLecture clsEXIF::Statut() const {
    return m_readStatus;
}

QString clsEXIF::IniPath() const {
    return m_iniPath;
}

const std::vector<ExifEntry>& clsEXIF::Entries() const {
    return m_entries;
}

StatutLecture clsEXIF::ReadFile(QByteArrayView debutFichier, SourceOctets& fichier,
                                std::span<const qint32> seulTags) {
    // ReadTags may be handed more than the window. 10000 bytes are cut to 4096 and 300 stay 300,
    // since first() must not be asked for more than the view holds.
    const QByteArrayView debut =
        debutFichier.first(std::min(debutFichier.size(), qsizetype(TailleFenetre)));
    if (debut.isEmpty())
        return StatutLecture::Echec; // "File not found."
    const exif::LecteurConteneur& lecteur = exif::LecteurPour(debut);
    // Set before the block is read, so the container is known even when that reading fails or
    // throws.
    m_conteneur = lecteur.genre;
    return ReadBlock(lecteur.blocTiff(debut, fichier), fichier, seulTags);
}

StatutLecture clsEXIF::ReadBlock(const exif::BlocTiff& bloc, SourceOctets& fichier,
                                 std::span<const qint32> seulTags) {
    if (!bloc.suite.isEmpty())
        return ReadTwoBlocks(bloc, seulTags);
    bool finAtteinte = false;
    StatutLecture statut = StatutLecture::SansExif;
    if (bloc.entete && bloc.dansLeFichier) {
        exif::PlagesFichier plages(fichier, bloc.octets);
        statut = ReadTiff({}, &plages, *bloc.entete, seulTags, finAtteinte);
    } else if (bloc.entete) {
        statut = ReadTiff(bloc.octets, nullptr, *bloc.entete, seulTags, finAtteinte);
    }
    // Reading further can help only if no block was found or the window's end was reached. A
    // failure met inside the window is final, while a successful reading that ran into the end is
    // made again.
    if (!bloc.debutJpeg || (statut != StatutLecture::SansExif && !finAtteinte))
        return statut;
    // A JPEG whose first bytes do not hold its whole block: the APP1 Exif segment, read alone.
    const qint64 debutJpeg = *bloc.debutJpeg;
    // Positions passed to the callback count from the start of the JPEG, which need not be the
    // start of the file: with debutJpeg at 160, position 4096 is read at 4256.
    const std::optional<QByteArray> segment =
        exif::SegmentExifAuDela(bloc.octets, [&](qint64 position, qint64 nombreOctets) {
            return fichier.lit(debutJpeg + position, qsizetype(nombreOctets));
        });
    if (!segment)
        return statut;
    return ReadWindow(*segment, seulTags, finAtteinte);
}

StatutLecture clsEXIF::ReadTwoBlocks(const exif::BlocTiff& bloc, std::span<const qint32> seulTags) {
    bool finAtteinte = false;
    std::vector<ExifEntry> premieres;
    if (bloc.entete) {
        ReadTiff(bloc.octets, nullptr, *bloc.entete, seulTags, finAtteinte);
        premieres = std::move(m_entries); // each entry read was checked, whatever the status
    }
    const exif::BlocTiff suite = exif::BlocEnMemoire(bloc.suite);
    // Needed even after the move: without a first header m_entries still holds the previous
    // reading's entries, and without a second one ReadTiff is not called.
    m_entries.clear();
    const StatutLecture statut =
        suite.entete ? ReadTiff(suite.octets, nullptr, *suite.entete, seulTags, finAtteinte)
                     : StatutLecture::SansExif;
    std::vector<qint32> tagsSuite;
    tagsSuite.reserve(m_entries.size());
    for (const ExifEntry& entree : m_entries)
        tagsSuite.push_back(entree.TagID);
    // binary_search needs sorted tags. The sort works on a copy because m_entries must keep its
    // reading order, on which MetaInfo's first match depends.
    std::sort(tagsSuite.begin(), tagsSuite.end());
    // The second block wins for a tag present in both: first 271 and 36867, second 36867, leaves
    // only 271 from the first.
    std::erase_if(premieres, [&](const ExifEntry& premiere) {
        return std::binary_search(tagsSuite.begin(), tagsSuite.end(), premiere.TagID);
    });
    m_entries.insert(m_entries.begin(), std::make_move_iterator(premieres.begin()),
                     std::make_move_iterator(premieres.end()));
    // When the second block has no header or fails, MetaInfo answers "?" even for tags kept from
    // the first.
    return statut;
}

QString clsEXIF::GetIniValue(const IniFile& fichier, QStringView section, QStringView cle,
                             const QString& defaut) {
    const QString valeur = fichier.Value(section, cle);
    // This view points into valeur, so valeur must stay alive and unchanged until the return.
    const QStringView sansBlancs = SansBlancs(valeur);
    if (sansBlancs.isEmpty())
        return defaut;
    // Equal sizes mean nothing was trimmed, so the string is returned as it is; toString()
    // allocates only for a shortened one.
    return sansBlancs.size() == valeur.size() ? valeur : sansBlancs.toString();
}

} // namespace kalvimbra
