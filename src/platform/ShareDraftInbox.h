#pragma once

#include <QString>
#include <optional>

// The application's side of the share hand-off: another program leaves text under
// "shareExtensionDraft" (and a time stamp of its choosing under "shareExtensionDraftAt") in a
// store it shares with us, and the chat takes it out exactly once.
//
// The shared store is "share-inbox.json" in the application's config folder, either in the
// preference store's file form or as one plain JSON object holding the two keys (what a script
// writes); a taken draft is removed in the form the file came in. It is read afresh on every
// call, because the other program writes it while we run, and a file that does not decode is
// never written back.
class ShareDraftInbox {
public:
    ShareDraftInbox() = delete;

    static inline const QString draftKey = QStringLiteral("shareExtensionDraft");
    static inline const QString draftDateKey = QStringLiteral("shareExtensionDraftAt");

    // The waiting text, untrimmed, after removing both keys and writing the store at once
    // (the other keys kept). Nothing when there is no readable store, no text under the key, or
    // only whitespace (then both keys stay).
    static std::optional<QString> consume();

    static QString filePath(); // <config>/share-inbox.json
};
