// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/native_path.h"

#include "support/native_name.h"

namespace kalvimbra {

namespace {

// Keeps a path in the system's own form and converts only where text comes in or goes out. Both
// forms of enfant end in ajoute, which works on a copy and leaves the parent path unchanged.
template <typename Unite> bool EstSeparateurNatif(Unite unite) {
    return unite == Unite('/') || unite == Unite('\\');
}

#ifdef Q_OS_WIN
constexpr wchar_t kSeparateur = L'\\';
#else
constexpr char kSeparateur = '/';
#endif

} // namespace

CheminNatif CheminNatif::depuisTexte(QStringView texte) {
#ifdef Q_OS_WIN
    return CheminNatif(texte.toString().toStdWString());
#else
    return CheminNatif(OctetsDepuisTexte(texte));
#endif
}

QString CheminNatif::texte() const {
#ifdef Q_OS_WIN
    return QString::fromStdWString(forme_);
#else
    return TexteDepuisOctets(forme_);
#endif
}

bool CheminNatif::finitParSeparateur() const {
    return forme_.size() != 0 && EstSeparateurNatif(forme_.back());
}

CheminNatif CheminNatif::ajoute(const Forme& nom) const {
    Forme chemin = forme_;
    // An empty path gets no separator, or a relative name would become one at the root.
    if (chemin.size() != 0 && !finitParSeparateur())
        chemin.push_back(kSeparateur);
    chemin.append(nom);
    return CheminNatif(std::move(chemin));
}

CheminNatif CheminNatif::enfant(QStringView nom) const {
    return ajoute(depuisTexte(nom).forme_);
}

CheminNatif CheminNatif::enfant(const NomNatif& nom) const {
#ifdef Q_OS_WIN
    return ajoute(depuisTexte(nom.texte()).forme_);
#else
    // The bytes are joined as they are, with no detour through text.
    return ajoute(nom.octets);
#endif
}

CheminNatif CheminNatif::dossierParent() const {
    for (auto index = forme_.size(); index > 0; --index) {
        // "/a/b" gives "/a/", and "/a/" gives itself, so repeated calls do not climb further.
        if (EstSeparateurNatif(forme_[index - 1]))
            return CheminNatif(Forme(forme_.data(), index));
    }
    return {};
}

} // namespace kalvimbra
