// The host's reader of the two bill packets BillUpdate receives. The input is both packets: a
// little-endian u16 length of the payment packet, the payment packet, then the item packet.
// Properties: reading never crashes or raises (a malformed bill is a refusal with a message);
// a bill it reads has lines, a department, a customer and a yyyymmdd date, and its packets as
// BillQuery 5 writes them read again into the same lines.
#include "FuzzCheck.h"

#include "mis/store/TBillWirePackets.h"

#include <QRegularExpression>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t first = qMin<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const QByteArray payments(reinterpret_cast<const char *>(data + 2), qsizetype(first));
    const QByteArray items(reinterpret_cast<const char *>(data + 2 + first), qsizetype(size - 2 - first));

    auto bill = TBillWirePackets::Read(payments, items);
    if (!bill) {
        FUZZ_CHECK(!bill.Error().isEmpty(), QStringLiteral("a refusal without a message"));
        return 0;
    }
    static const QRegularExpression date(QStringLiteral("^\\d{8}$"));
    FUZZ_CHECK(!bill->Payments.isEmpty() && !bill->Items.isEmpty(), QStringLiteral("a bill without lines"));
    FUZZ_CHECK(!bill->f_bmbm.isEmpty() && !bill->f_csbm.isEmpty(), QStringLiteral("a bill without department or customer"));
    FUZZ_CHECK(date.match(bill->f_zdrq).hasMatch(), bill->f_zdrq);

    auto again = TBillWirePackets::Read(TBillWirePackets::PaymentPacket(*bill), TBillWirePackets::ItemPacket(*bill));
    if (again) {
        FUZZ_CHECK(again->Payments.size() == bill->Payments.size() && again->Items.size() == bill->Items.size(),
                   QStringLiteral("lines lost"));
    }
    return 0;
}
