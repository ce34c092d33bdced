/*
 * Runs one table of MIME type and file name pairs through isAllowedMIME, which has to apply its
 * rules in a fixed order: a refused extension wins over the type, then an accepted type is enough
 * whatever the name, and last the extension alone can admit a file.
 */
#include "engine/AttachmentSecurity.h"

#include <gtest/gtest.h>

TEST(AttachmentSecurity, BlockedExtensionsComeFirstThenTypesThenExtensions)
{
    const struct {
        const char* mime;
        const char* filename;
        bool allowed;
    } cases[] = {
        {"image/png", "setup.exe", false},             // blocked extension beats an allowed type
        {"text/x-shellscript", "install.sh", false},
        {"application/octet-stream", "archive.tar.gz", false}, // the extension is gz
        {"", "photo.PNG", true},                       // extension list, case ignored
        {"IMAGE/JPEG", "scan", true},
        {"text/plain", "notes", true},
        {"application/pdf", "paper", true},
        {"application/octet-stream", "blob.bin", true},
        {"application/x-unknown", "data", false},      // no extension, no allowed type
        {"application/x-unknown", "report.csv", true},
        {"", "Movie.MKV", false},
    };
    // EXPECT_EQ lets the loop go on after a failure, so one run shows each wrong row.
    for (const auto& c : cases)
        EXPECT_EQ(AttachmentSecurity::isAllowedMIME(c.mime, c.filename), c.allowed) << c.mime << " " << c.filename;
}
