// The GBK codec over any bytes (files, packets) and any UTF-16 text (typed text, lone surrogates
// included). Properties: nothing crashes; decoded text encodes back to bytes that decode to the
// same text (bytes GBK cannot read become U+FFFD, which encodes as "?"); CutToBytes gives the
// longest prefix that fits, never half a character.
#include "FuzzCheck.h"

#include "platform/data/TGbkCodec.h"

#include <cstdint>

namespace {

void CheckCut(const QString &text, int maxBytes)
{
    const QString cut = TGbkCodec::CutToBytes(text, maxBytes);
    FUZZ_CHECK(text.startsWith(cut), QStringLiteral("not a prefix"));
    FUZZ_CHECK(TGbkCodec::ByteLength(cut) <= qMax(0, maxBytes), QStringLiteral("%1 bytes over %2").arg(TGbkCodec::ByteLength(cut)).arg(maxBytes));
    if (cut.size() < text.size()) {
        FUZZ_CHECK(!(cut.size() > 0 && cut.back().isHighSurrogate() && text.at(cut.size()).isLowSurrogate()), QStringLiteral("half a character"));
        const qsizetype next = text.at(cut.size()).isHighSurrogate() && cut.size() + 1 < text.size() ? 2 : 1;
        FUZZ_CHECK(TGbkCodec::ByteLength(text.left(cut.size() + next)) > maxBytes, QStringLiteral("cut shorter than it needs"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = TGbkCodec::Decode(bytes);
    QString expected = decoded;
    expected.replace(QChar(0xFFFD), u'?');
    const QByteArray encoded = TGbkCodec::Encode(decoded);
    FUZZ_CHECK(TGbkCodec::Decode(encoded) == expected, QStringLiteral("decode, encode, decode differs: ") + decoded);

    // The same bytes read as UTF-16 text, as a clerk's typing or a packet's text may hold it.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    (void)TGbkCodec::Encode(text);
    const int maxBytes = size > 0 ? int(data[0]) - 8 : 0;
    CheckCut(text, maxBytes);
    CheckCut(decoded, maxBytes);
    return 0;
}
