// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of fuzz_exif_reader into the folder given: EXIF blocks built with the
// tests' block builder, in both byte orders, covering every data type and every special tag,
// bare and inside JPEG files written by Qt, and inside every other container the reader knows. Each
// seed is read back and must give its status.

#include "common/container_builder.h"
#include "common/exif_builder.h"
#include "common/exif_corpus.h"
#include "exif/exif_reader.h"
#include "fuzz/seed_corpus.h"

#include <utility>
#include <vector>

using namespace kalvimbra;
using namespace kalvimbra::test;

namespace {

std::vector<Graine> ToutesLesGraines() {
    std::vector<Graine> graines = Graines();
    for (Graine& graine : GrainesConteneurs())
        graines.push_back(std::move(graine));
    return graines;
}

QString Verifie(const Graine& graine) {
    clsEXIF exif(QStringLiteral("/nonexistent/kalvimbra/exif.ini"));
    exif.setImageBytes(graine.nom, graine.octets);
    if (exif.ReadStatus() == graine.statut)
        return {};
    return QStringLiteral("statut %1 au lieu de %2").arg(exif.ReadStatus()).arg(graine.statut);
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::EcritCorpus(argc, argv, "make_exif_corpus", ToutesLesGraines, Verifie);
}
