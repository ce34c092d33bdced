#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// Replaces API keys, access tokens, private-key blocks, webhook URLs and credentials written
// after a label by fixed markers, before conversation text is saved, copied or shared.
namespace SecretRedactor {
struct Rule {
    QRegularExpression pattern;
    QString replacement; // a QString::replace template: \1 is the first capture group
};

// The nine rules in the order they run, compiled once for the process; every rule ignores
// letter case. Safe to read from any thread.
const QList<Rule>& patterns();

// Each rule rewrites every match in the output of the rule before it, so later rules see the
// earlier markers. An empty text comes back as it is.
QString redact(const QString& text);
}
