// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The date and time that phones and apps write into the names of their pictures, for photos
// that carry no shot date: one table of the name patterns, read in order.

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace kalvimbra {

struct DateDansNom {
    QDate jour;
    QTime heure;
};

// The first real date-time that a pattern of the table finds in `nom` (a file name without its
// extension); none when no pattern gives one. A pattern's digits must not touch other digits,
// and a date or a time that does not exist (20191332, 25h61) is no date.
std::optional<DateDansNom> DateEcriteDansNom(const QString& nom);

} // namespace kalvimbra
