// The template parser: a template stream as it comes out of the shop database (THexStream has
// its own target). Properties: loading any bytes never crashes or raises (a damaged stream is a failure
// naming its line); a template that loads saves to a stream that loads again and saves to the
// same bytes.
#include "FuzzCheck.h"

#include "platform/report/TReportTemplateFormat.h"

#include <cstdint>

namespace {

void LoadAndSave(const QByteArray &stream)
{
    auto loaded = TReportTemplateFormat::Load(stream);
    if (!loaded) {
        FUZZ_CHECK(!loaded.Error().isEmpty(), QStringLiteral("a failure without a message"));
        return;
    }
    const QByteArray saved = TReportTemplateFormat::Save(*loaded);
    auto reloaded = TReportTemplateFormat::Load(saved);
    FUZZ_CHECK(reloaded, QStringLiteral("a saved template does not load: ") + reloaded.Error() + u'\n' + QString::fromUtf8(saved));
    FUZZ_CHECK(TReportTemplateFormat::Save(*reloaded) == saved, QStringLiteral("saving a loaded template changes it:\n") + QString::fromUtf8(saved));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LoadAndSave(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
