#include "TTextDictionary_p.h"

#include <QHash>

#include <algorithm>

#include <optional>

TTextDictionary::TTextDictionary() : m_starts{0, 0}, m_slots(16, 0) {}

qsizetype TTextDictionary::Slot(QStringView text) const
{
    const qsizetype mask = m_slots.size() - 1;
    qsizetype slot = qsizetype(qHash(text, 0)) & mask;
    while (true) {
        const quint32 code = m_slots.at(slot);
        if (code == 0 || Text(code) == text)
            return slot;
        slot = (slot + 1) & mask;
    }
}

std::optional<quint32> TTextDictionary::Find(QStringView text) const
{
    const quint32 code = m_slots.at(Slot(text));
    if (code == 0)
        return std::nullopt;
    return code;
}

quint32 TTextDictionary::Intern(QStringView text)
{
    qsizetype slot = Slot(text);
    if (const quint32 code = m_slots.at(slot); code != 0)
        return code;
    const quint32 code = Count();
    const auto *characters = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype at = m_chars.size();
    m_chars.resize(at + text.size());
    std::copy(characters, characters + text.size(), m_chars.data() + at);
    m_starts.append(quint32(m_chars.size()));
    m_slots[slot] = code;
    // Keep the table at most two thirds full, so that probes stay short.
    if (qsizetype(code) * 3 >= m_slots.size() * 2)
        Grow();
    return code;
}

void TTextDictionary::Grow()
{
    QList<quint32> old = std::move(m_slots);
    m_slots = QList<quint32>(old.size() * 2, 0);
    const qsizetype mask = m_slots.size() - 1;
    for (const quint32 code : std::as_const(old)) {
        if (code == 0)
            continue;
        qsizetype slot = qsizetype(qHash(Text(code), 0)) & mask;
        while (m_slots.at(slot) != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = code;
    }
}

qsizetype TTextDictionary::ByteSize() const
{
    return m_chars.capacity() * qsizetype(sizeof(char16_t)) + m_starts.capacity() * qsizetype(sizeof(quint32))
           + m_slots.capacity() * qsizetype(sizeof(quint32));
}
