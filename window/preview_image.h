// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The preview picture: decoded straight to the size of its frame, keeping its proportions, turned
// as its EXIF orientation says. A file that Qt's image plugins do not decode, or decode smaller
// than the JPEG picture it embeds (a raw file's thumbnail), shows that picture (exif/
// embedded_preview.h), turned by its own orientation or else by the raw file's; a HEIF picture
// without a plugin that decodes it says so.

#include <QImage>
#include <QImageIOHandler>
#include <QObject>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

namespace kalvimbra {

// The size that fits `image` into `cadre` keeping its proportions (never larger than needed to
// touch the frame on one side; at least 1 x 1).
QSize TailleAjustee(const QSize& image, const QSize& cadre);

// What the preview shows of a file: its picture, or a null one with the text that says why
// (empty when there is nothing to say).
struct ApercuFichier {
    QImage image;
    QString message;
};

inline constexpr char TexteHeifSansDecodeur[] =
    "Aperçu impossible : aucun décodeur d'images HEIF ou AVIF n'est installé sur cet ordinateur.";

// The picture of the file at most `cadre` large (in device pixels); a null image when it cannot be
// decoded. Only the reduced picture is decoded, so a large photo costs little.
ApercuFichier ChargeApercu(const QString& chemin, const QSize& cadre);
QImage ChargeImageApercu(const QString& chemin, const QSize& cadre);

// The turn of an EXIF orientation (1 to 8; anything else is none), as Qt's JPEG reader makes it,
// and that turn applied to a picture.
int TransformationDeLOrientation(int orientation);
QImage Tourne(const QImage& image, QImageIOHandler::Transformations tour);

// The window's preview, so that the window never waits for a large photo: a picture of more
// than SeuilPixelsAsynchrone pixels is decoded on a worker thread and given when ready, a smaller
// one at once. The last picture given is given again, without decoding, while its file is
// provably unchanged (the example refresh asks for it at every change of the template). Only the
// answer to the latest request is ever given.
class ChargeurApercu : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 SeuilPixelsAsynchrone = 2'000'000;

    explicit ChargeurApercu(QObject* parent = nullptr);
    ~ChargeurApercu() override;

    // `pret` follows, at once (before demande returns) or from the event loop. `aAttendre` tells
    // which: true when the picture is being decoded and the frame should be cleared meanwhile.
    void demande(const QString& chemin, const QSize& cadre, bool* aAttendre = nullptr);
    // No answer is wanted any more (no file selected).
    void oublie();
    // A decoding whose answer is still to come.
    bool enCours() const { return enCours_; }

signals:
    // `message`: why a null image shows nothing (empty when nothing needs saying).
    void pret(const QImage& image, const QString& message);

private:
    struct Cle {
        QString chemin;
        QSize cadre;
        bool operator==(const Cle&) const = default;
    };
    struct Lien; // shared with the worker, which must not reach a deleted loader

    struct Garde;

    void lance(const Cle& cle);
    void recoit(const Cle& cle, Garde garde);
    bool gardeValable(const Cle& cle) const;

    std::shared_ptr<Lien> lien_;
    bool enCours_ = false;
    bool tacheActive_ = false;
    std::optional<Cle> enAttente_;
    Cle demandee_;
    // The last picture decoded, with what proves its file unchanged.
    std::unique_ptr<Garde> garde_;
};

} // namespace kalvimbra
