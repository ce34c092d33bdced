/*
 * Builds the https base URLs of the built-in providers from one table of ids and hosts. base()
 * looks up the host through apiHost() and joins it with a path, while the regional list mixes
 * fixed hosts with one taken from the table.
 */
#include "chat/providers/ProviderHosts.h"

#include <QHash>

namespace {
// Built on the first call and shared by all later ones; the static's initialisation runs once even
// if threads race for it.
const QHash<QString, QString>& hosts()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("anthropic"), QStringLiteral("api.anthropic.com")},
        {QStringLiteral("openai"), QStringLiteral("api.openai.com")},
        {QStringLiteral("deepseek"), QStringLiteral("api.deepseek.com")},
        {QStringLiteral("grok"), QStringLiteral("api.x.ai")},
        {QStringLiteral("mistral"), QStringLiteral("api.mistral.ai")},
        {QStringLiteral("opencode"), QStringLiteral("opencode.ai")},
        {QStringLiteral("openrouter"), QStringLiteral("openrouter.ai")},
        {QStringLiteral("longcat"), QStringLiteral("api.longcat.chat")},
        {QStringLiteral("groq"), QStringLiteral("api.groq.com")},
        {QStringLiteral("qwen-code"), QStringLiteral("coding-intl.dashscope.aliyuncs.com")},
        {QStringLiteral("kimi-code"), QStringLiteral("api.kimi.com")},
        {QStringLiteral("gemini"), QStringLiteral("generativelanguage.googleapis.com")},
    };
    return table;
}

// The path needs its leading slash: QUrl treats a host followed by a relative path as invalid.
QUrl https(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(path);
    return url;
}
}

QString ProviderHosts::apiHost(const QString& providerID) { return hosts().value(providerID); }

// An unknown id is not reported: its host is empty, so the URL comes back without one.
QUrl ProviderHosts::base(const QString& providerID, const QString& path)
{
    return https(apiHost(providerID), path);
}

QList<QUrl> ProviderHosts::qwenCodeRegionalBases()
{
    return {
        https(QStringLiteral("token-plan.ap-southeast-1.maas.aliyuncs.com"), QStringLiteral("/compatible-mode/v1")),
        base(QStringLiteral("qwen-code"), QStringLiteral("/v1")),
        https(QStringLiteral("coding.dashscope.aliyuncs.com"), QStringLiteral("/v1")),
        https(QStringLiteral("dashscope-intl.aliyuncs.com"), QStringLiteral("/compatible-mode/v1")),
        https(QStringLiteral("dashscope.aliyuncs.com"), QStringLiteral("/compatible-mode/v1")),
    };
}
