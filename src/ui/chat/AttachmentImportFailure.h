#pragma once

#include <QString>

// A picked file that was refused, with the complete text the user sees.
struct AttachmentImportFailure {
    QString message;

    friend bool operator==(const AttachmentImportFailure&, const AttachmentImportFailure&) = default;
};
