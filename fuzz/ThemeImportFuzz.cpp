// A theme file chosen by the user for import. A document that reads exports and reads back
// unchanged, so a shared theme survives being passed on.
#include "FuzzSupport.h"
#include "theme/ThemeExportDocument.h"

#include <QJsonArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(FuzzSupport::bytes(data, size));
    const QJsonValue value = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    if (const std::optional<ThemeExportDocument> imported = ThemeExportDocument::fromJson(value)) {
        // The export time is written to the second; a finer one read from a file is not kept.
        ThemeExportDocument expected = *imported;
        expected.exportedAt = expected.exportedAt.addMSecs(-expected.exportedAt.time().msec());
        FuzzSupport::checkRoundTrip(*imported, expected);
    }
    return 0;
}
