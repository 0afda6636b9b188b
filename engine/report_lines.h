// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report lines of a run, in order, held in one buffer: a line whose characters all fit in
// Latin-1 takes one byte a character, any other its UTF-16 code units, so that every line comes
// back exactly as it was given (an escaped byte of a name included). A run of 100,000 files keeps
// about 50 bytes a line, where a QString a line took some 170.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <vector>

namespace kalvimbra {

class LignesRapport {
public:
    LignesRapport() = default;
    LignesRapport(std::initializer_list<QString> lignes);

    void append(QStringView ligne);
    // Room for `lignes` lines of about `caracteres` characters each.
    void reserve(qsizetype lignes, qsizetype caracteres = 48);

    qsizetype size() const { return qsizetype(fins_.size()); }
    bool isEmpty() const { return fins_.empty(); }
    QString at(qsizetype index) const;
    QString operator[](qsizetype index) const { return at(index); }
    QString front() const { return at(0); }
    QString back() const { return at(size() - 1); }
    bool contains(const QString& ligne) const;
    // Lines [debut, debut + nombre) as texts; to the end when `nombre` is negative.
    QStringList mid(qsizetype debut, qsizetype nombre = -1) const;
    QStringList lignes() const { return mid(0); }

    // Each line as a text, made when it is read.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const LignesRapport* lignes, qsizetype index)
            : lignes_(lignes), index_(index) {}
        QString operator*() const { return lignes_->at(index_); }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator avant = *this;
            ++index_;
            return avant;
        }
        bool operator==(const const_iterator& autre) const { return index_ == autre.index_; }

    private:
        const LignesRapport* lignes_ = nullptr;
        qsizetype index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = QString;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    friend bool operator==(const LignesRapport& a, const LignesRapport& b) {
        return a.fins_ == b.fins_ && a.octets_ == b.octets_;
    }
    friend bool operator==(const LignesRapport& lignes, const QStringList& textes);

private:
    QByteArray octets_;
    // Where each line ends in octets_; the top bit marks a line held as UTF-16.
    std::vector<quint64> fins_;
};

} // namespace kalvimbra
