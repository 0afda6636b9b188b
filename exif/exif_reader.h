// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// clsEXIF, the EXIF reader: given a picture file, it reads the file's first 4096 bytes, tells its
// container by them (exif/containers.h), has the container's reader find the TIFF structure,
// walks IFD0 and the Exif sub-IFD and keeps one decoded entry per IFD entry; then it answers tag
// queries. In a JPEG, and in any file whose container is not recognised, the EXIF block is
// wherever "Exif" and a zero byte first occur in the first 4096 bytes.
//
// Most photos need nothing more. A JPEG file is read further only when the reading of the 4096
// bytes runs into their end (the TIFF header, an IFD, or a value that the reading decodes lies
// past them) or finds no block: the reading is then made again on the whole APP1 Exif segment
// (exif/exif_segment.h), if the file's markers lead to one that reaches past the window. Every
// answer that the 4096 bytes give without running into their end stays as it is.
//
//   window:  ... "Exif" 00 ?? | H: "II"/"MM"  42  offset of IFD0 | ... IFD0 ... Exif sub-IFD ...
//   IFD:     count (2 bytes), then count entries of 12 bytes:
//            tag (2) | data type (2) | count (4) | value, or offset of the value from H (4)
//
// The reader never throws and never reads outside its window; every failure is a status
// (StatutLecture): read, no EXIF block, failure. Its answers where the format leaves a choice:
// - The window of a file shorter than 4096 bytes holds the file's bytes only.
// - A value past the window is cut to the bytes inside it, possibly none (an ASCII text keeps its
//   start), when nothing more can be read.
// - A fault confined to one entry's value (its bytes lying past the window, a division by zero,
//   a power that overflows, a ComponentsConfiguration byte above 6, a rational list with a
//   denominator 0) gives that entry the Text "?" (no display rule applies to it) and its Number
//   the raw value field; the reading goes on.
// - A special rational (XResolution, ExposureTime, ApertureValue, ShutterSpeedValue, ...) whose
//   denominator is 0 is such a fault: "?", as 1/0 has no value to show.
// - Faults of the structure end the reading with status 2: an IFD's count or entries past the
//   window, a data type above 12, a count, a value size or (for a value stored at an offset) a
//   value offset of 2^31 or more, a header past the window, an Exif sub-IFD offset outside the
//   32-bit range.
// - Number patterns round halves away from zero; a value that rounds to zero is written without
//   "-" ("0.0", not "-0.0"). Results that are infinite or undefined are entry faults.
// - MetaInfo converts Number with halves going to the even neighbour, saturated to the qint32
//   limits (a raw field of 2^31 or more gives 2147483647); its Text stays exact.
// - Before any reading the status is 0 with no entries: MetaInfo gives "?" and 0, ListInfo "".

#include "exif/containers.h"
#include "exif/exif_segment.h"
#include "exif/exif_tags.h"
#include "support/byte_source.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kalvimbra {

class IniFile;
namespace exif {
class PlagesFichier;
}

// How the last reading ended; ReadStatus() gives the same as the number 0, 1 or 2.
enum class StatutLecture : quint8 {
    Lu = 0,       // a block was found and its structure read
    SansExif = 1, // no EXIF block (or a file that could not be opened)
    Echec = 2,    // a missing or empty file, or a structure that cannot be read
};

struct ExifEntry {
    qint32 TagID = 0;    // 0 to 65535
    QString TagName;     // catalogue name, or "Tag #" and the number
    qint32 DataType = 0; // TIFF data type code, 0 to 12
    qint32 Count = 0;    // number of values
    double Number = 0;   // the raw value-or-offset field; the quotient for single rationals
    QString Text;        // the display text, after the rules of exif.ini
};

// The members marked "(kept/)" are defined in kept/exif_reader_members.cpp: no program calls
// them (the programs read a file once, already open: setImageSource, ReadTags over a
// SourceOctets), and only the tests, the fuzz targets and the benchmark link them.
class clsEXIF {
public:
    static constexpr qint64 TailleFenetre = exif::TailleFenetre;

    clsEXIF(); // IniPath: the data folder's "exif.ini"
    // The display rules are read from the file at each reading that needs them (kept/).
    explicit clsEXIF(const QString& iniPath);
    // The display rules already read, once for a whole run or command (IniPath is then empty).
    explicit clsEXIF(std::shared_ptr<const IniFile> reglesAffichage);

    QString ImageFile() const; // (kept/)
    // Stores the path, then reads the file's first 4096 bytes in one read and decodes them (and
    // the rest of its Exif segment where they do not suffice, see above) (kept/).
    void setImageFile(const QString& chemin);
    // The same reading on the bytes of a file already in memory; ImageFile() becomes `nom`
    // (kept/).
    void setImageBytes(const QString& nom, QByteArrayView fichier);
    // The same reading on a file already open.
    void setImageSource(const QString& nom, SourceOctets& fichier);
    bool IntelByteAlignment() const;
    qint32 MetaInfo(qint32 tag, QString& valeur) const;
    // setImageBytes(nom, fichier) then MetaInfo(tag, valeur), decoding only the entries the answer
    // depends on: the status of a reading rests on the structure and on the final text of IFD0's
    // ExifOffset entries alone (value faults stay inside their entry), so the other entries are
    // only checked, not decoded. The status, the byte order, the text and the number are those
    // of the full reading; Entries() then holds only the entries decoded (the ExifOffset entries
    // of IFD0 and the first entry of `tag`), so that MetaInfo(tag) still answers alike (kept/).
    qint32 MetaInfoSeul(const QString& nom, QByteArrayView fichier, qint32 tag, QString& valeur);
    // The reading of MetaInfoSeul for several tags at once, on a file whose first bytes were read
    // (`debutFichier`, at most 4096 are used) and whose further bytes `suite` reads when the
    // answers need them: afterwards MetaInfo of each of `tags` answers as after setImageFile. The
    // file's size is not known this way: a JPEG's reading does not need it, a container that
    // bounds its boxes by the file's end may answer otherwise; give the open file instead
    // (kept/).
    void ReadTags(const QString& nom, QByteArrayView debutFichier, const exif::LectureDebut& suite,
                  std::initializer_list<qint32> tags);
    // The same on a file already open, whose first bytes (at most 4096) were read from it
    // (kept/).
    void ReadTags(const QString& nom, QByteArrayView debutFichier, SourceOctets& fichier,
                  std::initializer_list<qint32> tags);
    // The same for a list of tags made at run time (a whole reading when it holds more than 64).
    void ReadTags(const QString& nom, QByteArrayView debutFichier, SourceOctets& fichier,
                  std::span<const qint32> tags);
    QString GetTagName(qint32 tag) const;
    QString ListInfo() const; // (kept/)

    StatutLecture Statut() const;
    // The status as clsEXIF's number: 0 read, 1 no EXIF block, 2 failure.
    quint8 ReadStatus() const { return quint8(Statut()); }
    // The container that the last reading recognised (JPEG before any reading) (kept/).
    exif::Conteneur Container() const;
    QString IniPath() const;
    // The entries of the last reading that found a block, in reading order: IFD0, then the Exif
    // sub-IFD (the first entry is index 1 of the table that MetaInfo and ListInfo scan).
    const std::vector<ExifEntry>& Entries() const;

    static constexpr std::array<qint32, 13> TypeSizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    static constexpr std::array<QStringView, 7> ComponentNames{u"",  u"Y", u"Cb", u"Cr",
                                                               u"R", u"G", u"B"};

private:
    struct Lecture;
    // A decoding never fails the reading: the structure is checked before (ValueBytes).
    enum class Decodage { Lu, ValeurFautive };

    StatutLecture ReadMetaInfo(const QString& chemin); // setImageFile's reading (kept/)
    // The reading of a file: its first bytes (`debutFichier`), then, where they do not suffice,
    // its Exif segment read with `suite`. `seulTags`: decode only what MetaInfo of these tags
    // needs (see MetaInfoSeul); every entry when empty.
    StatutLecture ReadFile(QByteArrayView debutFichier, SourceOctets& fichier,
                           std::span<const qint32> seulTags = {});
    // The structure that the container's reader found.
    StatutLecture ReadBlock(const exif::BlocTiff& bloc, SourceOctets& fichier,
                            std::span<const qint32> seulTags);
    // A block of two structures in memory (exif::BlocTiff::suite): the second's entries, after
    // the first's of the tags it lacks; the second's status.
    StatutLecture ReadTwoBlocks(const exif::BlocTiff& bloc, std::span<const qint32> seulTags);
    // One reading of the window; `finAtteinte` tells whether it ran into the window's end.
    StatutLecture ReadWindow(QByteArrayView fenetre, std::span<const qint32> seulTags,
                             bool& finAtteinte);
    // The TIFF structure whose header is at H in `fenetre`, or in the file that `plages` reads.
    StatutLecture ReadTiff(QByteArrayView fenetre, exif::PlagesFichier* plages, qint64 H,
                           std::span<const qint32> seulTags, bool& finAtteinte);
    bool ReadIFD(Lecture& lecture, qint64 offset, std::optional<qint32> tagCherche,
                 qint32& resultat);
    // False for a fault of the structure: a value size or (for a value at an offset) an offset
    // of 2^31 or more.
    static bool ValueFits(qint32 type, qint32 nombre, quint32 champ);
    // The bytes of an entry's value that a structure read from the file may take (file_ranges.h),
    // taken for every entry, decoded or not; 0 for a structure in memory.
    static qint64 ValueReserve(Lecture& lecture, qint32 type, qint32 nombre);
    // The value bytes of an entry (those read); nothing for a fault of the structure.
    std::optional<QByteArrayView> ValueBytes(const Lecture& lecture, qint32 type, qint32 nombre,
                                             quint32 champ, QByteArrayView champEntree,
                                             qint64 reserve) const;
    Decodage DecodeTagValue(Lecture& lecture, ExifEntry& entree, QByteArrayView valeur) const;
    Decodage DecodeRational(Lecture& lecture, ExifEntry& entree, QByteArrayView valeur,
                            bool signe) const;
    Decodage DecodeUndefined(Lecture& lecture, ExifEntry& entree, QByteArrayView valeur) const;
    void ApplyDisplayRules(Lecture& lecture, ExifEntry& entree) const;
    std::optional<quint64> ReadUnsigned(QByteArrayView octets, qint64 position, int n) const;
    // ReadUnsigned of 2 and 4 bytes known to lie inside the window.
    quint32 Lit16(const uchar* octets) const;
    quint32 Lit32(const uchar* octets) const;
    std::optional<qint64> ReadSigned(QByteArrayView octets, qint64 position, int n) const;
    std::optional<QString> ReadRational(QByteArrayView huitOctets, double& nombre) const;
    std::optional<QString> ReadSignedRational(QByteArrayView huitOctets, double& nombre) const;
    static QString PrintableText(QStringView texte);
    static QString GetIniValue(const IniFile& fichier, QStringView section, QStringView cle,
                               const QString& defaut);

    QString m_imageFile;
    bool m_intelByteAlignment = false;
    QString m_iniPath;
    std::shared_ptr<const IniFile> m_reglesAffichage; // read from m_iniPath when null
    StatutLecture m_readStatus = StatutLecture::Lu;
    exif::Conteneur m_conteneur = exif::Conteneur::Jpeg;
    std::vector<ExifEntry> m_entries;
};

} // namespace kalvimbra
