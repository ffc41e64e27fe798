// The host's hex text of a template stream. Properties: decoding any text never fails or reads
// past it; what it decodes is the prefix of whole hexadecimal pairs before "#" or the first
// pair that is not hexadecimal; encoding what was decoded and decoding again gives the same bytes.
#include "FuzzCheck.h"

#include "platform/data/THexStream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray bytes = THexStream::Decode(text);
    FUZZ_CHECK(bytes.size() <= text.size() / 2, QStringLiteral("more bytes than pairs"));
    const QString prefix = text.left(bytes.size() * 2);
    FUZZ_CHECK(QByteArray::fromHex(prefix.toLatin1()) == bytes, QStringLiteral("bytes differ from the pairs read"));

    const QString encoded = THexStream::Encode(bytes);
    FUZZ_CHECK(encoded.endsWith(u'#'), QStringLiteral("no end mark"));
    FUZZ_CHECK(THexStream::Decode(encoded) == bytes, QStringLiteral("encode and decode differ"));
    FUZZ_CHECK(THexStream::Decode(encoded.toLower()) == bytes, QStringLiteral("lower-case digits read differently"));
    return 0;
}
