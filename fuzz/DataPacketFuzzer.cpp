// The packet decoder (host and module read each other's packets) and the dataset the forms read
// a packet through. Properties: decoding never reads out of bounds or raises; a decoded packet
// encodes to bytes that decode to the same content; every field of every row reads through
// every conversion the forms use, a text that is no number being an EConvertError.
#include "FuzzCheck.h"

#include "platform/data/EPlatformError.h"
#include "platform/data/TDataPacket.h"
#include "platform/data/TDataSet.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray packet(reinterpret_cast<const char *>(data), qsizetype(size));
    auto decoded = TDataPacket::Decode(packet);
    if (!decoded)
        return 0;
    const QByteArray encoded = TDataPacket::Encode(decoded->Fields, decoded->Rows);
    auto again = TDataPacket::Decode(encoded);
    FUZZ_CHECK(again, again.Error());
    FUZZ_CHECK(TDataPacket::Encode(again->Fields, again->Rows) == encoded, QStringLiteral("a decoded packet encodes differently twice"));

    auto dataSet = TDataSet::FromPacket(packet);
    FUZZ_CHECK(dataSet, dataSet.Error());
    FUZZ_CHECK(dataSet->RecordCount() == decoded->Rows.size(), QStringLiteral("rows lost"));
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) {
        for (int f = 0; f < dataSet->FieldCount(); ++f) {
            const TField field = dataSet->Fields(f);
            (void)field.AsString();
            (void)field.AsBoolean();
            (void)field.IsNull();
            try {
                (void)field.AsInteger();
            } catch (const EConvertError &) {
            }
            try {
                (void)field.AsFloat();
                (void)field.DisplayText();
            } catch (const EConvertError &) {
            }
        }
    }
    auto reloaded = TDataSet::FromPacket(dataSet->Data());
    FUZZ_CHECK(reloaded, reloaded.Error());
    FUZZ_CHECK(reloaded->RecordCount() == dataSet->RecordCount(), QStringLiteral("rows lost in the dataset's own packet"));
    return 0;
}
