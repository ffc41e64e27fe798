/*
 * Limits a line edit to characters that TGbkCodec can encode and, when a maximum is set, to that
 * many bytes as TGbkCodec counts them. validate drops the refused characters and then trims the
 * typed text before the cursor. It reports at most one refusal, through a tooltip under the
 * focused widget.
 */
#include "TGbkTextLimit.h"

#include "platform/data/TGbkCodec.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolTip>

namespace {

qsizetype CharacterLength(const QString &text, qsizetype i)
{
    // A valid surrogate pair is one character of two units; a lone surrogate counts as one unit.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

// A negative maximum becomes 0, and 0 means no byte limit.
TGbkTextLimit::TGbkTextLimit(int maxBytes, QObject *parent) : QValidator(parent), m_maxBytes(qMax(0, maxBytes)) {}

QString TGbkTextLimit::TooLongText(int maxBytes)
{
    return QStringLiteral("此处最多只能输入%1个字节（一个汉字占两个字节），多出的部分未输入").arg(maxBytes);
}

QString TGbkTextLimit::NotGbkText(const QString &character)
{
    return QStringLiteral("字符“%1”无法保存（不是GBK字符），未输入").arg(character);
}

TGbkTextLimit *TGbkTextLimit::Install(QLineEdit *edit, int maxBytes)
{
    auto *limit = new TGbkTextLimit(maxBytes, edit);
    edit->setValidator(limit);
    return limit;
}

QValidator::State TGbkTextLimit::validate(QString &input, int &pos) const
{
    QString refusedCharacter;
    QString kept;
    kept.reserve(input.size());
    int cursor = pos;
    for (qsizetype i = 0; i < input.size();) {
        const qsizetype length = CharacterLength(input, i);
        const QString character = input.mid(i, length);
        // A null character is refused like one that cannot be encoded; only the first refused
        // character is named in the message.
        if (character.at(0).isNull() || !TGbkCodec::CanEncode(character)) {
            if (refusedCharacter.isEmpty())
                refusedCharacter = character.at(0).isNull() ? QStringLiteral("\\0") : character;
            if (i < pos)
                cursor -= int(qMin<qsizetype>(length, pos - i));
        } else {
            kept.append(character);
        }
        i += length;
    }
    // Example: "ab" with the cursor at 1 and "cde" pasted gives "acdeb" with pos 4; with a limit
    // of 4 and one byte per letter, after is "b", room is 3, and "acde" is cut to 3 bytes.
    if (m_maxBytes > 0 && TGbkCodec::ByteLength(kept) > m_maxBytes) {
        // What stands after the cursor was there before; the last typed text ends at the cursor.
        QString after = kept.mid(cursor);
        int room = m_maxBytes - TGbkCodec::ByteLength(after);
        if (room < 0) {
            after = TGbkCodec::CutToBytes(after, m_maxBytes);
            room = 0;
        }
        const QString before = TGbkCodec::CutToBytes(kept.left(cursor), room);
        kept = before + after;
        cursor = int(before.size());
        Refuse(TooLongText(m_maxBytes));
    } else if (!refusedCharacter.isEmpty()) {
        Refuse(NotGbkText(refusedCharacter));
    }
    input = kept;
    pos = cursor;
    // Always Acceptable, because the input has already been rewritten to what may stay.
    return Acceptable;
}

void TGbkTextLimit::Refuse(const QString &message) const
{
    m_lastRefusal = message;
    if (QWidget *at = QApplication::focusWidget())
        QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), message, at);
}
