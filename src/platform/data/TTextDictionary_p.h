#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The distinct texts of one text column, each held once in one character buffer and known by
// a code. Code 0 is the null value; every other code is a text (the empty text included). A
// result repeats its department, customer and payment-method names on every row, so a row
// stores a four-byte code where it would otherwise hold the text. Copies share the buffers
// until one of them is changed.
class TTextDictionary {
public:
    static constexpr quint32 NullCode = 0;

    TTextDictionary();

    // The code of text, added when it is new.
    quint32 Intern(QStringView text);
    // The code of text, or nothing when the dictionary does not hold it.
    std::optional<quint32> Find(QStringView text) const;
    QStringView Text(quint32 code) const
    {
        return QStringView(m_chars.constData() + m_starts.at(code), m_starts.at(code + 1) - m_starts.at(code));
    }
    // Number of codes, the null code included.
    quint32 Count() const { return quint32(m_starts.size() - 1); }
    // Bytes held: characters, starts and the hash table.
    qsizetype ByteSize() const;

private:
    static quint32 Hash(QStringView text);
    qsizetype Slot(QStringView text, quint32 hash) const;
    void Grow();

    QList<char16_t> m_chars;
    QList<quint32> m_starts; // m_starts[code] .. m_starts[code + 1] is the text of code
    // Open addressing over the codes: each slot holds a code (low half; 0 marks a free slot) and
    // its hash (high half), so that a probe compares texts only when the hashes agree.
    QList<quint64> m_slots;
};
