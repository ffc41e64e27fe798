/*
 * Interns texts into one character buffer. Intern appends a new text's characters and its end
 * offset, then records its code and hash in an open-addressing table. Slot probes that table
 * linearly, Grow doubles it, and Find probes it without adding anything.
 */
#include "TTextDictionary_p.h"

#include <algorithm>

#include <optional>

// Starts of 0, 0 give the null code an empty span, so Count is 1 before any text is added. The
// slot count stays a power of two so that a mask can pick the slot.
TTextDictionary::TTextDictionary() : m_starts{0, 0}, m_slots(16, 0) {}

quint32 TTextDictionary::Hash(QStringView text)
{
    // FNV-1a over the UTF-16 units, folded to 32 bits.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 0x100000001b3ULL;
    }
    // The final shifts and multiply mix the high bits into the low ones, which are the only bits
    // the slot mask reads.
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return quint32(hash);
}

qsizetype TTextDictionary::Slot(QStringView text, quint32 hash) const
{
    const qsizetype mask = m_slots.size() - 1;
    qsizetype slot = qsizetype(hash) & mask;
    // Probing ends at the text's own slot or at the first free one. A free slot always exists,
    // because Intern keeps the table under two thirds full.
    while (true) {
        const quint64 entry = m_slots.at(slot);
        const quint32 code = quint32(entry);
        if (code == 0 || (quint32(entry >> 32) == hash && Text(code) == text))
            return slot;
        slot = (slot + 1) & mask;
    }
}

std::optional<quint32> TTextDictionary::Find(QStringView text) const
{
    const quint32 code = quint32(m_slots.at(Slot(text, Hash(text))));
    if (code == 0)
        return std::nullopt;
    return code;
}

quint32 TTextDictionary::Intern(QStringView text)
{
    const quint32 hash = Hash(text);
    const qsizetype slot = Slot(text, hash);
    if (const quint32 code = quint32(m_slots.at(slot)); code != 0)
        return code;
    // The new code is the count taken before this text's end offset is appended, so the first text
    // gets code 1.
    const quint32 code = Count();
    const auto *characters = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype at = m_chars.size();
    m_chars.resize(at + text.size());
    std::copy(characters, characters + text.size(), m_chars.data() + at);
    m_starts.append(quint32(m_chars.size()));
    m_slots[slot] = (quint64(hash) << 32) | code;
    // Keep the table at most two thirds full, so that probes stay short.
    if (qsizetype(code) * 3 >= m_slots.size() * 2)
        Grow();
    return code;
}

// Reinserts each entry by its stored hash without comparing texts, since all stored codes are
// distinct. With 16 slots, the eleventh text (11 × 3 ≥ 32) doubles the table to 32.
void TTextDictionary::Grow()
{
    QList<quint64> old = std::move(m_slots);
    m_slots = QList<quint64>(old.size() * 2, 0);
    const qsizetype mask = m_slots.size() - 1;
    for (const quint64 entry : std::as_const(old)) {
        if (quint32(entry) == 0)
            continue;
        qsizetype slot = qsizetype(entry >> 32) & mask;
        while (m_slots.at(slot) != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = entry;
    }
}

qsizetype TTextDictionary::ByteSize() const
{
    // Counts reserved capacity, not only the part in use.
    return m_chars.capacity() * qsizetype(sizeof(char16_t)) + m_starts.capacity() * qsizetype(sizeof(quint32))
           + m_slots.capacity() * qsizetype(sizeof(quint64));
}
