#include "window/preview_image.h"

#include <QImageReader>

namespace kalvimbra {

QSize TailleAjustee(const QSize& image, const QSize& cadre) {
    if (image.isEmpty() || cadre.isEmpty())
        return {};
    QSize taille = image.scaled(cadre, Qt::KeepAspectRatio);
    return taille.expandedTo(QSize(1, 1));
}

QImage ChargeImageApercu(const QString& chemin, const QSize& cadre) {
    QImageReader lecteur(chemin);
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

} // namespace kalvimbra
