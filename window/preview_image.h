#pragma once

// The preview picture: decoded straight to the size of its frame, keeping its proportions, turned
// as its EXIF orientation says.

#include <QImage>
#include <QSize>
#include <QString>

namespace kalvimbra {

// The size that fits `image` into `cadre` keeping its proportions (never larger than needed to
// touch the frame on one side; at least 1 x 1).
QSize TailleAjustee(const QSize& image, const QSize& cadre);

// The picture of the file at most `cadre` large (in device pixels); a null image when it cannot be
// decoded. Only the reduced picture is decoded, so a large photo costs little.
QImage ChargeImageApercu(const QString& chemin, const QSize& cadre);

} // namespace kalvimbra
