// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text that most values of a type leave empty (a message, the report line of a rare verdict):
// one pointer wide where a QString is three, the text on the heap only when there is one. Values
// kept by the hundred thousand (a plan's entries, the facts of a folder's files) hold their rare
// texts so.

#include <QString>
#include <memory>

namespace kalvimbra {

class TexteRare {
public:
    TexteRare() = default;
    TexteRare(const QString& texte) { *this = texte; } // NOLINT: stands for a QString
    TexteRare(const TexteRare& autre)
        : texte_(autre.texte_ ? std::make_unique<QString>(*autre.texte_) : nullptr) {}
    TexteRare(TexteRare&&) noexcept = default;
    TexteRare& operator=(const TexteRare& autre) {
        if (this != &autre)
            texte_ = autre.texte_ ? std::make_unique<QString>(*autre.texte_) : nullptr;
        return *this;
    }
    TexteRare& operator=(TexteRare&&) noexcept = default;
    // An empty text takes no room.
    TexteRare& operator=(const QString& texte) {
        if (texte.isEmpty())
            texte_.reset();
        else if (texte_)
            *texte_ = texte;
        else
            texte_ = std::make_unique<QString>(texte);
        return *this;
    }

    // A text kept even when it is empty, told from none by present().
    static TexteRare Present(const QString& texte) {
        TexteRare rare;
        rare.texte_ = std::make_unique<QString>(texte);
        return rare;
    }

    const QString& texte() const { return texte_ ? *texte_ : Vide(); }
    operator const QString&() const { return texte(); } // NOLINT: reads as a QString
    bool isEmpty() const { return !texte_ || texte_->isEmpty(); }
    bool present() const { return texte_ != nullptr; }
    void clear() { texte_.reset(); }
    bool operator==(const TexteRare& autre) const { return texte() == autre.texte(); }
    bool operator==(const QString& autre) const { return texte() == autre; }

private:
    static const QString& Vide() {
        static const QString vide;
        return vide;
    }
    std::unique_ptr<QString> texte_;
};

} // namespace kalvimbra
