// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/preview_image.h"

#include "exif/embedded_preview.h"
#include "exif/exif_reader.h"
#include "support/file_byte_source.h"
#include "support/file_state.h"
#include "support/files.h"

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>
#include <QTransform>
#include <mutex>

namespace kalvimbra {

QSize TailleAjustee(const QSize& image, const QSize& cadre) {
    if (image.isEmpty() || cadre.isEmpty())
        return {};
    QSize taille = image.scaled(cadre, Qt::KeepAspectRatio);
    return taille.expandedTo(QSize(1, 1));
}

namespace {

// The picture's size as stored, the file opened from the exact bytes of its path.
QSize TailleStockee(const QString& chemin) {
    const FichierLecture ouvert = FichierLecture::ouvre(CheminNatif::depuisTexte(chemin));
    QFile fichier;
    return ouvert.ouvreAussi(fichier) ? QImageReader(&fichier).size() : QSize();
}

// The Orientation (0x0112) of the file's IFD0, 1 when it has none or another value than 1 to 8.
int OrientationDuFichier(const QString& chemin, SourceOctetsFichier& source) {
    clsEXIF exif(std::shared_ptr<const IniFile>{});
    exif.setImageSource(chemin, source);
    for (const ExifEntry& entree : exif.Entries()) {
        if (entree.TagID != 0x0112)
            continue;
        // The raw field: a big-endian SHORT stands in its first two bytes.
        const qint64 champ = qint64(entree.Number);
        const qint64 valeur = exif.IntelByteAlignment() ? champ & 0xFFFF : champ >> 16;
        return valeur >= 1 && valeur <= 8 ? int(valeur) : 1;
    }
    return 1;
}

} // namespace

namespace {

// The picture that `lecteur` reads, reduced to fit `cadre` (only the reduced picture is decoded)
// and turned as its own EXIF orientation says; when it has none, as `orientation` says (the
// orientation of the raw file that embeds it, 1 to 8).
QImage DecodeReduite(QImageReader& lecteur, const QSize& cadre, int orientation = 1) {
    lecteur.setAutoTransform(true);
    QSize stockee = lecteur.size(); // as stored, before the EXIF turn
    QImageIOHandler::Transformations tour = lecteur.transformation();
    if (tour == QImageIOHandler::TransformationNone)
        tour = QImageIOHandler::Transformations(TransformationDeLOrientation(orientation));
    const bool propre = lecteur.transformation() != QImageIOHandler::TransformationNone;
    if (stockee.isValid()) {
        const bool tournee = tour.testFlag(QImageIOHandler::TransformationRotate90);
        const QSize affichee = tournee ? stockee.transposed() : stockee;
        QSize reduite = TailleAjustee(affichee, cadre);
        if (tournee)
            reduite.transpose();
        if (reduite.isValid())
            lecteur.setScaledSize(reduite);
    }
    QImage image = lecteur.read();
    if (!image.isNull() && !propre && tour != QImageIOHandler::TransformationNone)
        image = Tourne(image, tour);
    if (!image.isNull() && (image.width() > cadre.width() || image.height() > cadre.height()))
        image = image.scaled(cadre, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// An image plugin that reads HEIF or AVIF pictures (none ships with Qt on Linux).
bool DecodeurHeifPresent() {
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains("heic") || formats.contains("heif") || formats.contains("avif");
}

qint64 Pixels(const QSize& taille) {
    return taille.isValid() ? qint64(taille.width()) * taille.height() : 0;
}

} // namespace

int TransformationDeLOrientation(int orientation) {
    // The table of Qt's own JPEG reader, so that both turn a picture alike.
    using T = QImageIOHandler::Transformation;
    switch (orientation) {
    case 2:
        return T::TransformationMirror;
    case 3:
        return T::TransformationRotate180;
    case 4:
        return T::TransformationFlip;
    case 5:
        return T::TransformationFlipAndRotate90;
    case 6:
        return T::TransformationRotate90;
    case 7:
        return T::TransformationMirrorAndRotate90;
    case 8:
        return T::TransformationRotate270;
    default:
        return T::TransformationNone;
    }
}

QImage Tourne(const QImage& image, QImageIOHandler::Transformations tour) {
    // In Qt's order: a mirror or a flip first, then the quarter turn.
    if (tour == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    QImage tournee = image.mirrored(tour.testFlag(QImageIOHandler::TransformationMirror),
                                    tour.testFlag(QImageIOHandler::TransformationFlip));
    if (tour.testFlag(QImageIOHandler::TransformationRotate90))
        tournee = tournee.transformed(QTransform().rotate(90));
    return tournee;
}

ApercuFichier ChargeApercu(const QString& chemin, const QSize& cadre) {
    // One open for every reading of the file: Qt's picture, the picture it embeds and its
    // orientation all come from the same file, and a pipe or a device is refused without waiting.
    SourceOctetsFichier source(CheminNatif::depuisTexte(chemin));
    QFile fichier;
    if (!source.ouverture().ouvreAussi(fichier))
        return {};
    QImageReader lecteur(&fichier);
    const QSize tailleQt = lecteur.size();
    QImage image = DecodeReduite(lecteur, cadre);
    // A JPEG is what Qt shows best; any other file may embed a larger picture than what Qt makes
    // of it (a raw file's small thumbnail), or the only one it can show.
    const QByteArray debut = source.lit(0, 4096);
    if (debut.startsWith("\xFF\xD8"))
        return {image, {}};
    QByteArray jpeg = exif::ApercuJpegIntegre(debut, source);
    if (!jpeg.isEmpty()) {
        QBuffer octets(&jpeg);
        octets.open(QIODevice::ReadOnly);
        QImageReader integre(&octets, "jpeg");
        if (image.isNull() || Pixels(integre.size()) > Pixels(tailleQt)) {
            QImage apercu = DecodeReduite(integre, cadre, OrientationDuFichier(chemin, source));
            if (!apercu.isNull())
                return {apercu, {}};
        }
    }
    if (image.isNull() && exif::EstImageHeif(debut) && !DecodeurHeifPresent())
        return {{}, QString::fromUtf8(TexteHeifSansDecodeur)};
    return {image, {}};
}

QImage ChargeImageApercu(const QString& chemin, const QSize& cadre) {
    return ChargeApercu(chemin, cadre).image;
}

struct ChargeurApercu::Garde {
    Cle cle;
    EtatFichier etat;
    bool sur = false; // the file had not changed for a while when it was looked at
    ApercuFichier apercu;
};

// The worker reaches the loader only through this link, under its lock; the loader cuts it when
// it is destroyed, so a decoding that ends later finds no one to answer.
struct ChargeurApercu::Lien {
    std::mutex verrou;
    ChargeurApercu* chargeur = nullptr;
};

namespace {

// The picture and the state of its file taken before it was read: a change during the reading
// shows at the next request.
template <class Garde, class Cle> Garde Decode(const Cle& cle) {
    const qint64 maintenant = MaintenantNs();
    const EtatFichier etat = EtatDuFichier(cle.chemin);
    return {cle, etat, EtatProbant(etat, maintenant), ChargeApercu(cle.chemin, cle.cadre)};
}

} // namespace

ChargeurApercu::ChargeurApercu(QObject* parent) : QObject(parent), lien_(std::make_shared<Lien>()) {
    lien_->chargeur = this;
}

ChargeurApercu::~ChargeurApercu() {
    const std::lock_guard verrou(lien_->verrou);
    lien_->chargeur = nullptr;
}

bool ChargeurApercu::gardeValable(const Cle& cle) const {
    if (!garde_ || !garde_->sur || !(garde_->cle == cle))
        return false;
    const EtatFichier etat = EtatDuFichier(cle.chemin);
    return etat.ok && etat == garde_->etat;
}

void ChargeurApercu::demande(const QString& chemin, const QSize& cadre, bool* aAttendre) {
    const Cle cle{chemin, cadre};
    demandee_ = cle;
    enAttente_.reset();
    if (aAttendre)
        *aAttendre = false;
    if (gardeValable(cle)) {
        enCours_ = false;
        emit pret(garde_->apercu.image, garde_->apercu.message);
        return;
    }
    const QSize stockee = TailleStockee(chemin);
    if (!stockee.isValid() || qint64(stockee.width()) * stockee.height() <= SeuilPixelsAsynchrone) {
        enCours_ = false;
        garde_ = std::make_unique<Garde>(Decode<Garde>(cle));
        emit pret(garde_->apercu.image, garde_->apercu.message);
        return;
    }
    enCours_ = true;
    if (aAttendre)
        *aAttendre = true;
    if (tacheActive_)
        enAttente_ = cle; // started when the running decoding ends
    else
        lance(cle);
}

void ChargeurApercu::oublie() {
    enCours_ = false;
    enAttente_.reset();
    demandee_ = {};
}

void ChargeurApercu::lance(const Cle& cle) {
    tacheActive_ = true;
    QThreadPool::globalInstance()->start([lien = lien_, cle] {
        Garde garde = Decode<Garde>(cle);
        const std::lock_guard verrou(lien->verrou);
        if (ChargeurApercu* chargeur = lien->chargeur) {
            QMetaObject::invokeMethod(
                chargeur,
                [chargeur, cle, garde = std::move(garde)]() mutable {
                    chargeur->recoit(cle, std::move(garde));
                },
                Qt::QueuedConnection);
        }
    });
}

void ChargeurApercu::recoit(const Cle& cle, Garde garde) {
    tacheActive_ = false;
    garde_ = std::make_unique<Garde>(std::move(garde));
    if (enAttente_) {
        const Cle suivante = *enAttente_;
        enAttente_.reset();
        if (!gardeValable(suivante)) {
            lance(suivante);
            return;
        }
    }
    if (enCours_ && cle == demandee_) {
        enCours_ = false;
        emit pret(garde_->apercu.image, garde_->apercu.message);
    } else if (enCours_ && gardeValable(demandee_)) {
        enCours_ = false; // the request that waited was for the picture just decoded
        emit pret(garde_->apercu.image, garde_->apercu.message);
    }
}

} // namespace kalvimbra
