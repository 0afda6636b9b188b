// SPDX-License-Identifier: GPL-3.0-or-later
// The shot date of every container kind: for each, a dry run sorted by shot date of 10,000 files
// of that kind, against a floor that reads the same bytes with bare system calls (open, fstat,
// the reads the reader makes at the positions it makes them, close) and against exiv2 reading the
// same files' DateTimeOriginal, where it is installed.

#include "bench/figures.h"
#include "bench/photo_fixtures.h"
#include "bench/timing.h"

#include "common/bmff_builder.h"
#include "common/container_builder.h"
#include "exif/shot_date.h"
#include "support/file_system.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kalvimbra::bench {

namespace {

using test::ConstructeurExif;
using test::Ifd;
using test::Ordre;

// Each kind of container is one file built in memory, written 10,000 times under numbered names
// into its own folder. The reader first goes over one copy through a recording source; this proves
// that the expected date comes out and gives the list of positions and lengths that the floor then
// replays on every copy. The dry run and exiv2 are timed on the same folder, which is removed
// before the next kind. A single error string links the steps: once it is set, no measure is
// started and the rows carry -1 as their time.
constexpr int kFichiers = 10000;

// A camera's block: IFD0 with make, model and resolution, the sub-IFD with its usual entries.
ConstructeurExif Bloc(Ordre ordre) {
    ConstructeurExif exif(ordre);
    // The three date tags (0x0132, 0x9003, 0x9004) hold the same text, so the date check in
    // MesureConteneurs passes whichever of them the reader settles on.
    exif.ascii(Ifd::Zero, 0x010F, "Camera")
        .ascii(Ifd::Zero, 0x0110, "Model 3000")
        .court(Ifd::Zero, 0x0112, 1)
        .rationnel(Ifd::Zero, 0x011A, 300, 1)
        .rationnel(Ifd::Zero, 0x011B, 300, 1)
        .court(Ifd::Zero, 0x0128, 2)
        .ascii(Ifd::Zero, 0x0132, "2021:03:01 09:30:00")
        .rationnel(Ifd::Exif, 0x829A, 1, 250)
        .rationnel(Ifd::Exif, 0x829D, 28, 10)
        .court(Ifd::Exif, 0x8827, 400)
        .entree(Ifd::Exif, 0x9000, test::type::Undefined, 4, "0231")
        .ascii(Ifd::Exif, 0x9003, "2021:03:01 09:30:00")
        .ascii(Ifd::Exif, 0x9004, "2021:03:01 09:30:00")
        .rationnel(Ifd::Exif, 0x920A, 50, 1)
        .court(Ifd::Exif, 0xA002, 6000)
        .court(Ifd::Exif, 0xA003, 4000);
    return exif;
}

struct Genre {
    // Ends the label of the three report rows of this kind.
    QString nom;
    // Without its dot; it names the folder as well as the files, and reaches the reader through
    // the file name.
    QString extension;
    // The whole content, identical in every copy, so the reads recorded on one copy hold for all
    // of them.
    QByteArray fichier;
};

QByteArray Heic(const ConstructeurExif& exif) {
    test::ReglagesHeif heif;
    // The bare TIFF structure goes in, not the JPEG segment that segment() gives; the other
    // settings keep their defaults.
    heif.tiff = exif.tiff();
    return test::Heif(heif);
}

// CR3's CMT2: a TIFF structure whose IFD0 holds the Exif IFD's tags.
QByteArray ExifCr3() {
    ConstructeurExif exif(Ordre::Intel);
    exif.rationnel(Ifd::Zero, 0x829A, 1, 250)
        .rationnel(Ifd::Zero, 0x829D, 28, 10)
        .court(Ifd::Zero, 0x8827, 400)
        .ascii(Ifd::Zero, 0x9003, "2021:03:01 09:30:00")
        .ascii(Ifd::Zero, 0x9004, "2021:03:01 09:30:00");
    return exif.tiff();
}

// A movie of 48 KB of media data then its moov: the creation date key when given, else the
// movie header's time 2021-03-01 09:30:00 UTC.
QByteArray Film(const char* marque, const QByteArray& creationDate) {
    test::ReglagesFilm film;
    film.marque = marque;
    film.remplissage = 48 * 1024;
    // Set even when the key is given, so both movies carry a header time. The key's clock time and
    // the header's UTC time both read 09:30:00, the text the check expects; the key converted to
    // UTC would read 08:30:00 and be refused.
    film.secondes1904 = test::Secondes1904(QDateTime(QDate(2021, 3, 1), QTime(9, 30), Qt::UTC));
    film.creationDateMeta = creationDate;
    return test::Film(film);
}

std::vector<Genre> Genres() {
    const QByteArray image(48 * 1024, char(0x5A));       // pixels, or compressed image data
    // The filler is wrapped in a box of its own because raw 0x5A bytes after the last box would be
    // taken for a box header with an absurd size.
    const QByteArray libre = test::Boite("free", image); // the rest of an ISO base media file
    ConstructeurExif tiffLoin = Bloc(Ordre::Motorola);
    // Pushes IFD0 behind 49,152 bytes, so the reader has to follow the header's offset to a second
    // place in the file.
    tiffLoin.pixelsAvantIfd0(quint32(image.size()));
    const ConstructeurExif intel = Bloc(Ordre::Intel);
    // The order here is the order of the report's rows. The RW2 signature is given with its
    // length, 4, because it ends in a zero byte that a conversion from a plain C string would
    // drop.
    return {
        {"JPEG", "jpg", PhotoAvecDate(QDateTime(QDate(2021, 3, 1), QTime(9, 30)))},
        {"TIFF, IFD0 behind 48 KB of pixels (NEF, DNG, ...)", "tif", test::FichierTiff(tiffLoin)},
        {"TIFF-based raw, IFD0 first (CR2, ARW, ...)", "cr2", test::FichierTiff(intel) + image},
        {"ORF", "orf", test::FichierTiff(intel, "IIRO") + image},
        {"RW2", "rw2", test::FichierTiff(intel, QByteArray("IIU\0", 4)) + image},
        {"PNG, eXIf after 48 KB of image data", "png",
         test::Png({test::MorceauPng("IDAT", image), test::MorceauPng("eXIf", intel.tiff())})},
        {"WebP, EXIF chunk after the image", "webp",
         test::WebP({{"VP8 ", image}, {"EXIF", intel.tiff()}})},
        {"RAF (its JPEG preview)", "raf",
         test::Raf(test::JpegAvecSegment(intel.segment()), 160) + image},
        {"MRW (its TTW block)", "mrw", test::Mrw(intel.tiff()) + image},
        {"HEIC (meta, then the Exif item in mdat)", "heic", Heic(Bloc(Ordre::Motorola)) + libre},
        {"CR3 (CMT1 and CMT2 in moov)", "cr3",
         test::Cr3(intel.tiff(), ExifCr3(), QByteArray()) + libre},
        {"JPEG XL container (Exif box)", "jxl", test::JpegXl(intel.tiff()) + libre},
        {"MOV, QuickTime creation date key, moov after 48 KB of mdat", "mov",
         Film("qt  ", "2021-03-01T09:30:00+0100")},
        {"MP4, movie header time, moov after 48 KB of mdat", "mp4", Film("isom", {})},
    };
}

// The reads the reader makes of one file, in order.
class SourceNotee final : public SourceOctets {
public:
    explicit SourceNotee(std::unique_ptr<SourceOctets> source) : source_(std::move(source)) {}
    // Not recorded: the floor's fstat stands for the size query.
    qint64 taille() const override { return source_->taille(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        // Notes the length asked, not the length returned, so a read that runs past the end of the
        // file is replayed with the same request.
        lectures.emplace_back(position, nombre);
        return source_->lit(position, nombre);
    }
    std::vector<std::pair<qint64, qsizetype>> lectures;

private:
    std::unique_ptr<SourceOctets> source_;
};

// open, fstat, the reads, close, for each file.
double PlancherLectures(const QString& dossier, const QStringList& noms,
                        const std::vector<std::pair<qint64, qsizetype>>& lectures) {
    // The paths are joined before the clock starts, so that the floor times system calls and not
    // string work.
    std::vector<std::string> chemins;
    for (const QString& nom : noms)
        chemins.push_back((dossier + "/" + nom).toStdString());
    // One buffer serves every read, so it must hold the longest one; the extra byte below keeps it
    // from being empty when the list is.
    qsizetype plusGrande = 0;
    for (const auto& lecture : lectures)
        plusGrande = std::max(plusGrande, lecture.second);
    std::vector<char> tampon(size_t(plusGrande) + 1);
    bool ok = true;
    const double secondes = Chronometre([&] {
        for (const std::string& chemin : chemins) {
            const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat etat;
            // `ok` stands last in each condition, so one failure does not short-circuit the calls
            // for the files that follow.
            ok = fd >= 0 && ::fstat(fd, &etat) == 0 && ok;
            // pread takes the position itself, which saves a seek. A short read is accepted, but 0
            // or -1 spoils the whole floor.
            for (const auto& [position, nombre] : lectures)
                ok = ::pread(fd, tampon.data(), size_t(nombre), off_t(position)) > 0 && ok;
            ok = ::close(fd) == 0 && ok;
        }
    });
    return ok ? secondes : -1;
}

// exiv2 printing the DateTimeOriginal of every file, 2,000 files a call; -1 when it is missing.
double DureeExiv2(const QString& dossier, const QStringList& noms) {
    // Looked up once for the whole program, not once per kind.
    static const QString programme = QStandardPaths::findExecutable("exiv2");
    if (programme.isEmpty())
        return -1;
    std::vector<double> mesures;
    for (int r = 0; r < 3; ++r) {
        mesures.push_back(Chronometre([&] {
            // Batches keep the command line bounded: 10,000 names make 5 processes, whose start is
            // part of the time. The last batch may be shorter, as mid() stops at the end of the
            // list.
            for (qsizetype debut = 0; debut < noms.size(); debut += 2000) {
                QProcess processus;
                processus.setWorkingDirectory(dossier);
                // Discarded output leaves no pipe for this program to drain while it waits.
                processus.setStandardOutputFile(QProcess::nullDevice());
                processus.setStandardErrorFile(QProcess::nullDevice());
                processus.start(programme,
                                QStringList{"-q", "-K", "Exif.Photo.DateTimeOriginal", "-Pv"} +
                                    noms.mid(debut, 2000));
                processus.waitForFinished(-1);
            }
        }));
    }
    return Mediane(mesures);
}

} // namespace

void MesureConteneurs(const ParametresBanc& p, Rapport& rapport) {
    for (const Genre& genre : Genres()) {
        const QString dossier = p.racine + "/conteneur-" + genre.extension;
        QDir().mkpath(dossier);
        QStringList noms;
        // Starts from the catalogue's error: when there is one, the loop below writes no file at
        // all.
        QString erreur = p.erreurCatalogue;
        for (int i = 1; i <= kFichiers && erreur.isEmpty(); ++i) {
            // Padded to five digits: IMG_00001.jpg up to IMG_10000.jpg.
            const QString nom = QString("IMG_%1.%2").arg(i, 5, 10, QChar('0')).arg(genre.extension);
            QFile fichier(dossier + "/" + nom);
            if (!fichier.open(QIODevice::WriteOnly) ||
                fichier.write(genre.fichier) != genre.fichier.size())
                erreur = "impossible d'écrire " + nom;
            noms << nom;
        }
        // What the reader reads of one of them, and the date it finds.
        std::vector<std::pair<qint64, qsizetype>> lectures;
        if (erreur.isEmpty()) {
            // The first copy speaks for all, their contents being equal.
            SourceNotee source(SystemeFichiersLocal().ouvre(CheminNatif::depuisTexte(dossier),
                                                            NomNatif::depuisTexte(noms[0])));
            const TexteCliche date = LitTexteCliche(noms[0], source, nullptr);
            // A wrong date stops the kind here, since timing a reader that misses the date would
            // mean nothing.
            if (date.texte != "2021:03:01 09:30:00")
                erreur = "date lue : « " + date.texte + " »";
            // Copied out because the recording source ends with this block.
            lectures = source.lectures;
        }
        // The sum of the lengths asked, which can exceed the size of a small file; the label says
        // "asked" for that reason.
        qint64 octets = 0;
        for (const auto& lecture : lectures)
            octets += lecture.second;
        std::vector<double> planchers;
        for (int r = 0; r < 5 && erreur.isEmpty(); ++r)
            planchers.push_back(PlancherLectures(dossier, noms, lectures));
        const double plancher = erreur.isEmpty() ? Mediane(planchers) : -1;
        const double simulation =
            erreur.isEmpty() ? DureeSimulation(dossier, noms, p.catalogue, 5, erreur) : -1;
        const double exiv2 = erreur.isEmpty() ? DureeExiv2(dossier, noms) : -1;
        const QString plancherNom = QString("open+fstat+%1 read%2 (%3 bytes asked)+close")
                                        .arg(lectures.size())
                                        .arg(lectures.size() > 1 ? "s" : "")
                                        .arg(octets);
        rapport.lignes.push_back({"floor: the same bytes read, " + genre.nom, kFichiers, plancher,
                                  1.0, plancherNom, erreur});
        // With exiv2 at 3 s and the dry run at 0.5 s the note reads "6.0× faster than exiv2";
        // without an exiv2 time it holds the error, empty when there is none.
        rapport.lignes.push_back(
            {"dry run, shot-date sort, " + genre.nom, kFichiers, simulation, simulation / plancher,
             plancherNom,
             exiv2 > 0 ? QString("%1× faster than exiv2").arg(exiv2 / simulation, 0, 'f', 1)
                       : erreur});
        rapport.lignes.push_back({"exiv2 -K Exif.Photo.DateTimeOriginal, " + genre.nom, kFichiers,
                                  exiv2, exiv2 / plancher, plancherNom,
                                  exiv2 < 0 ? "exiv2 not installed" : QString()});
        // Removed before the next kind: 10,000 files with 48 KB of filler take over 490 MB, so the
        // kinds must not pile up on the disk.
        SupprimeDossier(dossier);
    }
}

} // namespace kalvimbra::bench
