// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the EXIF tests share: a reader without display rules, a block read from bytes, and the
// user's locale set for one test.

#include "common/exif_builder.h"
#include "exif/exif_reader.h"
#include "support/locale.h"

#include <QLocale>
#include <QString>

namespace kalvimbra::test {

// A path where no exif.ini exists.
inline QString SansReglesAffichage() {
    return QStringLiteral("/nonexistent/kalvimbra/exif.ini");
}

inline clsEXIF LitOctets(const QByteArray& octets, const QString& ini = SansReglesAffichage()) {
    clsEXIF exif(ini);
    exif.setImageBytes(QStringLiteral("photo.jpg"), octets);
    return exif;
}

inline const ExifEntry* EntreeDe(const clsEXIF& exif, qint32 tag) {
    for (const ExifEntry& entree : exif.Entries())
        if (entree.TagID == tag)
            return &entree;
    return nullptr;
}

class LocaleImposee {
public:
    explicit LocaleImposee(const QLocale& locale) { DefinitLocaleUtilisateur(locale); }
    ~LocaleImposee() { RetablitLocaleSysteme(); }
    LocaleImposee(const LocaleImposee&) = delete;
    LocaleImposee& operator=(const LocaleImposee&) = delete;
};

inline QLocale Francais() {
    return QLocale(QLocale::French, QLocale::France);
}
inline QLocale Americain() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace kalvimbra::test
