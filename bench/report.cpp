// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/report.h"

#include <QDateTime>

namespace kalvimbra::bench {

// Formats one run's figures twice, as aligned text for a terminal and as a Markdown page. Both
// outputs get their rows from Cellules and their headings from Entetes, so a column is changed in
// those two places together. Durations pick the largest unit that gives at least 1, down to
// nanoseconds: 0.00234 becomes "2.34 ms" and 5e-7 becomes "500.0 ns". A negative duration means
// not measured and is shown as a dash.
QString Duree(double secondes) {
    if (secondes < 0)
        return "—";
    if (secondes >= 1)
        return QString::number(secondes, 'f', 3) + " s";
    if (secondes >= 1e-3)
        return QString::number(secondes * 1e3, 'f', 2) + " ms";
    if (secondes >= 1e-6)
        return QString::number(secondes * 1e6, 'f', 2) + " µs";
    return QString::number(secondes * 1e9, 'f', 1) + " ns";
}

namespace {

// A ratio is shown only beside a measured time, even if one was stored; NaN is tested explicitly
// because it compares false with everything.
QString Ratio(const Ligne& l) {
    return std::isnan(l.ratio) || l.secondes < 0 ? QString("—")
                                                 : QString::number(l.ratio, 'f', 2) + "×";
}

// The L in the format asks for the default locale's digit grouping.
QString Nombre(qint64 n) {
    return QString("%L1").arg(n);
}

QStringList Cellules(const Ligne& l) {
    return {l.figure,
            Nombre(l.n),
            Duree(l.secondes),
            Duree(l.secondes < 0 ? -1 : l.parFichier()),
            Ratio(l),
            l.plancher.isEmpty() ? "—" : l.plancher,
            l.note};
}

// Same order and number of entries as Cellules returns. TableTerminal sizes its widths from this
// list and indexes them by cell, so a longer row would run past the end.
const QStringList Entetes = {"figure", "N", "time", "per file", "ratio", "to the floor", "note"};

} // namespace

QString TableTerminal(const Rapport& rapport) {
    std::vector<QStringList> lignes{Entetes};
    for (const Ligne& l : rapport.lignes)
        lignes.push_back(Cellules(l));
    // The headings are the first row, so a column is never narrower than its title. Widths count
    // QString characters, not UTF-8 bytes, so "—" takes one.
    std::vector<int> largeurs(size_t(Entetes.size()), 0);
    for (const QStringList& l : lignes)
        for (int i = 0; i < l.size(); ++i)
            largeurs[size_t(i)] = std::max(largeurs[size_t(i)], int(l[i].size()));
    QString texte;
    for (const QStringList& l : lignes) {
        QStringList cellules;
        // Columns 1 to 4, from N to ratio, are numeric and line up on the right; the text columns
        // line up on the left.
        for (int i = 0; i < l.size(); ++i)
            cellules << (i == 1 || (i >= 2 && i <= 4) ? l[i].rightJustified(largeurs[size_t(i)])
                                                      : l[i].leftJustified(largeurs[size_t(i)]));
        texte += cellules.join("  ").trimmed() + "\n";
    }
    texte += "\nTargets:\n";
    // `mesure_ok` is tested before `tenu`, which has no meaning without a measure. The three texts
    // go in through one arg() call, so a percent sign followed by a digit in one of them is not
    // taken for a placeholder.
    for (const Objectif& o : rapport.objectifs)
        texte += QString("  %1 %2 (target %3, measured %4)\n")
                     .arg(!o.mesure_ok ? "[not measured]"
                          : o.tenu     ? "[met]    "
                                       : "[NOT MET]")
                     .arg(o.quoi, o.cible, o.mesure);
    return texte;
}

namespace {

// A bare pipe would start a new cell, so "a|b" is written as "a\|b". The loop takes copies because
// replace() changes the string in place.
QString LigneMarkdown(const QStringList& cellules) {
    QStringList echappees;
    for (QString c : cellules)
        echappees << c.replace('|', "\\|");
    return "| " + echappees.join(" | ") + " |\n";
}

// The count must equal the header's number of cells, or Markdown renderers do not recognise the
// table.
QString Separateur(int colonnes) {
    QStringList tirets;
    for (int i = 0; i < colonnes; ++i)
        tirets << "---";
    return "|" + tirets.join("|") + "|\n";
}

} // namespace

QString Markdown(const Rapport& rapport) {
    QString md = "# Performance\n\n";
    md += "Written by `bench/run` (" + rapport.mode + " run) on " +
          QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm") +
          ". Every time is the median of several repetitions; every ratio is to a floor measured "
          "in the same run on the same folder: the bare system calls, with every path built "
          "beforehand. Each rename row runs on a copy of its own, right after that floor renamed "
          "the copy's photos and back, and its ratio is the median over the rounds of its time "
          "over that floor's; the floor rows show the floors of the rounds' first copies. The "
          "photos are 16x16 JPEGs with a camera-like EXIF block (22 entries, the "
          "shot date in DateTimeDigitized), written into a fresh folder, in the page cache "
          "(warm) but for the cold-cache rows, their shot dates shuffled against their names. "
          "The jhead rows are that peer measured in this same run, where it is installed.\n\n"
          "For scale, measured elsewhere on this kind of machine on 10,000 small JPEGs, as "
          "multiples of the same floor: exiv2's rename, 2.6; ExifTool's rename, about 115.\n\n";
    md += "## Machine\n\n";
    for (const QString& l : rapport.machine)
        md += "- " + l + "\n";
    md += "\n## Figures\n\n" + LigneMarkdown(Entetes) + Separateur(int(Entetes.size()));
    for (const Ligne& l : rapport.lignes)
        md += LigneMarkdown(Cellules(l));
    md += "\n## Targets\n\n" + LigneMarkdown({"target", "wanted", "measured", "status"}) +
          Separateur(4);
    for (const Objectif& o : rapport.objectifs)
        md += LigneMarkdown({o.quoi, o.cible, o.mesure,
                             !o.mesure_ok ? "not measured"
                             : o.tenu     ? "met"
                                          : "**not met**"});
    // This section and the notes leave out their heading when they have nothing to show.
    if (!rapport.appels.empty()) {
        md += "\n## System calls per file\n\n";
        for (const TableAppels& t : rapport.appels) {
            md += "### " + t.titre + "\n\n" + t.source + "\n\n";
            if (!t.note.isEmpty())
                md += t.note + "\n\n";
            // A run that could not be counted keeps its title, source and note, which says why
            // there is no table.
            if (t.comptes.empty())
                continue;
            md += LigneMarkdown({"call", "in all", "per file", "of which failed"}) + Separateur(4);
            // A call without failures gets an empty last cell rather than 0.000, so the failures
            // stand out.
            for (const TableAppels::Compte& c : t.comptes)
                md += LigneMarkdown({"`" + c.appel + "`", QString::number(c.total),
                                     QString::number(c.parFichier, 'f', 3),
                                     c.erreursParFichier > 0
                                         ? QString::number(c.erreursParFichier, 'f', 3)
                                         : QString()});
            md += "\n";
        }
    }
    if (!rapport.remarques.isEmpty()) {
        md += "\n## Notes\n\n";
        for (const QString& r : rapport.remarques)
            md += "- " + r + "\n";
    }
    return md;
}

} // namespace kalvimbra::bench
