#include "TGbkCodec.h"

#include <QMutex>

#include <iconv.h>

#include <cerrno>

namespace {

// An open iconv conversion, kept for the life of the program: opening one costs far more than
// converting a few characters, and Encode converts character by character. One thread at a time
// uses it. (Not thread_local: a library with thread-local destructors cannot be unloaded.)
class TConversion {
public:
    TConversion(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~TConversion()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    TConversion(const TConversion &) = delete;
    TConversion &operator=(const TConversion &) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    QMutex &Lock() { return m_lock; }
    // The descriptor in its initial state; call with Lock() held.
    iconv_t Start()
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
    QMutex m_lock;
};

TConversion &Utf8ToGbk()
{
    static TConversion conversion("GBK", "UTF-8");
    return conversion;
}

TConversion &GbkToUtf16()
{
    static TConversion conversion("UTF-16LE", "GBK");
    return conversion;
}

// One iconv conversion of a whole buffer; where the input cannot be converted, replacement is
// written and skip input bytes are passed over.
QByteArray Convert(TConversion &conversion, const QByteArray &input, const QByteArray &replacement, size_t skip)
{
    if (!conversion.IsOpen())
        return {};
    const QMutexLocker locked(&conversion.Lock());
    iconv_t cd = conversion.Start();
    QByteArray output;
    output.resize(input.size() * 2 + 8);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = out - output.data();
            output.resize(output.size() * 2);
            out = output.data() + used;
            outLeft = size_t(output.size() - used);
            continue;
        }
        // Invalid or incomplete input: emit a replacement and skip one input unit.
        const qsizetype used = out - output.data();
        output.resize(used);
        output.append(replacement);
        output.resize(output.size() + qsizetype(inLeft) * 2 + 8);
        out = output.data() + used + replacement.size();
        outLeft = size_t(output.size() - used - replacement.size());
        const size_t passed = qMin(skip, inLeft);
        in += passed;
        inLeft -= passed;
    }
    output.resize(out - output.data());
    return output;
}

// The length of the character at i: 2 for a surrogate pair, else 1 (a lone surrogate included).
qsizetype CharLength(const QString &text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

} // namespace

QByteArray TGbkCodec::Encode(const QString &text)
{
    QByteArray encoded;
    encoded.reserve(text.size() * 2);
    // Per character, so that an unencodable character (or a surrogate pair) becomes one '?'.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        const QChar c = text.at(i);
        if (length == 1 && c.unicode() < 0x80) {
            encoded.append(char(c.unicode()));
        } else {
            const QByteArray utf8 = text.mid(i, length).toUtf8();
            encoded.append(Convert(Utf8ToGbk(), utf8, QByteArrayLiteral("?"), size_t(utf8.size())));
        }
        i += length;
    }
    return encoded;
}

QString TGbkCodec::Decode(const QByteArray &bytes)
{
    const QByteArray utf16 = Convert(GbkToUtf16(), bytes, QByteArrayLiteral("\xFD\xFF"), 1);
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

int TGbkCodec::ByteLength(const QString &text)
{
    return int(Encode(text).size());
}

QString TGbkCodec::CutToBytes(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    int used = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        const int bytes = text.at(i).unicode() < 0x80 && length == 1 ? 1 : ByteLength(text.mid(i, length));
        if (used + bytes > maxBytes)
            return text.left(i);
        used += bytes;
        i += length;
    }
    return text;
}

bool TGbkCodec::CanEncode(const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharLength(text, i);
        if (length == 2 || text.at(i).unicode() >= 0x80) {
            const QString character = text.mid(i, length);
            // A lone surrogate has no form in any code page.
            if (character.at(0).isSurrogate() && length == 1)
                return false;
            if (Encode(character) == QByteArrayLiteral("?"))
                return false;
        }
        i += length;
    }
    return true;
}
