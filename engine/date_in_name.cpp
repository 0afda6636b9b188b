// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/date_in_name.h"

#include <QRegularExpression>
#include <array>

namespace kalvimbra {

namespace {

// Each pattern names its fields: year a, month mo, day j, and, where the name has a time, hours
// h, minutes mi and seconds s.
const std::array<QRegularExpression, 4>& MotifsNoms() {
    static const auto motif = [](const char* forme) {
        return QRegularExpression(QString::fromUtf8(forme),
                                  QRegularExpression::CaseInsensitiveOption);
    };
    static const std::array<QRegularExpression, 4> motifs = {
        // IMG_20180725_163423, VID_20180725_163423, PXL_20231001_123456789 (with milliseconds),
        // 20190304_120001, Screenshot_20200101-120000
        motif(R"((?<!\d)(?<a>\d{4})(?<mo>\d{2})(?<j>\d{2})[_-])"
              R"((?<h>\d{2})(?<mi>\d{2})(?<s>\d{2})(?:\d{1,3})?(?!\d))"),
        // WhatsApp Image 2019-03-04 at 12.00.01
        motif(R"((?<!\d)(?<a>\d{4})-(?<mo>\d{2})-(?<j>\d{2}) at )"
              R"((?<h>\d{2})\.(?<mi>\d{2})\.(?<s>\d{2})(?!\d))"),
        // Screenshot_2020-01-01-12-00-00, 2019-03-04 12.00.01, 2019-03-04_12-00-01
        motif(R"((?<!\d)(?<a>\d{4})-(?<mo>\d{2})-(?<j>\d{2})[ _-])"
              R"((?<h>\d{2})([.-])(?<mi>\d{2})\g{-2}(?<s>\d{2})(?!\d))"),
        // IMG-20190304-WA0001: the pictures WhatsApp received, the day alone (at 00:00:00)
        motif(R"((?<!\d)(?<a>\d{4})(?<mo>\d{2})(?<j>\d{2})-WA\d)"),
    };
    return motifs;
}

std::optional<DateDansNom> DateDeLaCorrespondance(const QRegularExpressionMatch& trouve) {
    const auto nombre = [&trouve](QStringView champ) { return trouve.capturedView(champ).toInt(); };
    const QDate jour(nombre(u"a"), nombre(u"mo"), nombre(u"j"));
    const QTime heure(nombre(u"h"), nombre(u"mi"), nombre(u"s"));
    // The years of digital photos: "00010101_000000" is a counter, not a date.
    if (!jour.isValid() || !heure.isValid() || jour.year() < 1900)
        return std::nullopt;
    return DateDansNom{jour, heure};
}

} // namespace

std::optional<DateDansNom> DateEcriteDansNom(const QString& nom) {
    for (const QRegularExpression& motif : MotifsNoms()) {
        QRegularExpressionMatchIterator suite = motif.globalMatch(nom);
        while (suite.hasNext()) {
            if (const std::optional<DateDansNom> date = DateDeLaCorrespondance(suite.next()))
                return date;
        }
    }
    return std::nullopt;
}

} // namespace kalvimbra
