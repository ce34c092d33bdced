#include "engine/SecretRedactor.h"

namespace {
QList<SecretRedactor::Rule> compileRules()
{
    const std::pair<const char*, const char*> sources[] = {
        // GitHub: classic, fine-grained, OAuth, user-to-server, server-to-server and refresh tokens.
        {R"(\b(?:ghp_|github_pat_|gho_|ghu_|ghs_|ghr_)[A-Za-z0-9_]{20,})", "[redacted-github-token]"},
        // OpenAI-style and Anthropic secret keys.
        {R"(\bsk-[A-Za-z0-9_-]{20,})", "[redacted-api-key]"},
        // Slack bot, app, user, refresh and legacy tokens.
        {R"(\bxox[baprs]-[A-Za-z0-9-]{10,})", "[redacted-slack-token]"},
        // AWS long-term access key ids: the prefix and exactly 16 more.
        {R"(\bAKIA[A-Za-z0-9]{16}\b)", "[redacted-aws-key]"},
        // PEM private-key blocks of any algorithm, encrypted or not; the nearest end line closes.
        {R"(-----BEGIN [A-Za-z ]*PRIVATE KEY-----[\s\S]*?-----END [A-Za-z ]*PRIVATE KEY-----)",
         "[redacted-private-key]"},
        // Slack and Discord incoming webhooks.
        {R"(https?://\S*(?:hooks\.slack\.com|discord\.com)/\S+)", "[redacted-webhook]"},
        // A credential after its label; the label stays, the separator becomes "=".
        {R"((api[_-]?key|token|secret|password|authorization)\s*[:=]\s*["']?[^\s"'\\]{8,})", R"(\1=[redacted])"},
        // Google API keys.
        {R"(\bAIza[A-Za-z0-9_-]{20,})", "[redacted-google-key]"},
        // xAI API keys.
        {R"(\bxai-[A-Za-z0-9_-]{20,})", "[redacted-xai-key]"},
    };
    QList<SecretRedactor::Rule> rules;
    for (const auto& [pattern, replacement] : sources) {
        QRegularExpression expression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
        // Compile now, while the list is built under the static's one-time guard, so readers on
        // other threads never race on the lazy compilation.
        expression.optimize();
        if (!expression.isValid())
            continue;
        rules.append({expression, QString::fromLatin1(replacement)});
    }
    return rules;
}
}

namespace SecretRedactor {
const QList<Rule>& patterns()
{
    static const QList<Rule> rules = compileRules();
    return rules;
}

QString redact(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    for (const Rule& rule : patterns())
        result.replace(rule.pattern, rule.replacement);
    return result;
}
}
