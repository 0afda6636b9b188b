#include "window/preview_image.h"

#include "support/file_state.h"
#include "support/files.h"

#include <QImageReader>
#include <QThreadPool>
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
    QFile fichier;
    return OuvreEnLecture(fichier, chemin) ? QImageReader(&fichier).size() : QSize();
}

} // namespace

QImage ChargeImageApercu(const QString& chemin, const QSize& cadre) {
    QFile fichier;
    if (!OuvreEnLecture(fichier, chemin))
        return {};
    QImageReader lecteur(&fichier);
    lecteur.setAutoTransform(true);
    QSize stockee = lecteur.size(); // as stored, before the EXIF turn
    if (stockee.isValid()) {
        const bool tournee =
            lecteur.transformation().testFlag(QImageIOHandler::TransformationRotate90);
        const QSize affichee = tournee ? stockee.transposed() : stockee;
        QSize reduite = TailleAjustee(affichee, cadre);
        if (tournee)
            reduite.transpose();
        if (reduite.isValid())
            lecteur.setScaledSize(reduite);
    }
    QImage image = lecteur.read();
    if (!image.isNull() && (image.width() > cadre.width() || image.height() > cadre.height()))
        image = image.scaled(cadre, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

struct ChargeurApercu::Garde {
    Cle cle;
    EtatFichier etat;
    bool sur = false; // the file had not changed for a while when it was looked at
    QImage image;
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
    return {cle, etat, EtatProbant(etat, maintenant), ChargeImageApercu(cle.chemin, cle.cadre)};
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
        emit pret(garde_->image);
        return;
    }
    const QSize stockee = TailleStockee(chemin);
    if (!stockee.isValid() || qint64(stockee.width()) * stockee.height() <= SeuilPixelsAsynchrone) {
        enCours_ = false;
        garde_ = std::make_unique<Garde>(Decode<Garde>(cle));
        emit pret(garde_->image);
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
        emit pret(garde_->image);
    } else if (enCours_ && gardeValable(demandee_)) {
        enCours_ = false; // the request that waited was for the picture just decoded
        emit pret(garde_->image);
    }
}

} // namespace kalvimbra
