#pragma once

#include "chat/LLMToolCall.h"
#include "chat/ToolDefinition.h"
#include "engine/PublicURLFetcher.h"
#include "engine/ToolResult.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <QCoro/QCoroTask>
#include <optional>

class QNetworkAccessManager;

// The four tools the engine offers the models (current time, calculator, web search, URL
// reader): their definitions, which of them the settings switch on, the dispatcher and the
// bodies. Runs on the main thread; the two network tools suspend while their requests run.
class BuiltInTools {
public:
    // The tool switches of the engine's settings, read afresh by the caller for every use.
    struct Settings {
        bool toolsEnabled = true;
        bool currentTimeToolEnabled = true;
        bool calculatorToolEnabled = true;
        bool webSearchToolEnabled = true;
        bool urlReaderToolEnabled = false;
    };

    // Longest expression and deepest nesting (parentheses and unary signs) the calculator takes;
    // its input comes from the models.
    static constexpr qsizetype maxExpressionLength = 10000;
    static constexpr int maxExpressionDepth = 200;
    static constexpr qsizetype maxPageCharacters = 8000;

    // All four definitions, in the order they are offered.
    static const QList<ToolSpec>& tools();
    static QStringList enabledToolNames(const Settings& settings);
    static QList<ToolSpec> enabledToolSpecs(const Settings& settings);

    // The one-line label of a call's tool event.
    static QString toolSummary(const LLMToolCall& call);
    static std::optional<double> evaluateArithmetic(QStringView text);
    // A fetched body as the URL reader hands it on: UTF-8 text, tags and white-space runs turned
    // into single blanks in HTML pages, cut to the first 8000 characters.
    static QString pageText(const QByteArray& body);

    static QUrl defaultWebSearchBaseURL();

    // `network` is the application's shared manager (used by the web search only); the search
    // service's base URL and the URL reader can be replaced, as tests do.
    explicit BuiltInTools(QNetworkAccessManager* network, QUrl webSearchBaseURL = defaultWebSearchBaseURL(),
                          PublicURLFetcher urlReader = PublicURLFetcher());

    QCoro::Task<ToolResult> executeTool(LLMToolCall call, Settings settings);

    static ToolResult toolGetCurrentTime(const QJsonObject& arguments);
    static ToolResult toolCalculate(const QJsonObject& arguments);
    QCoro::Task<ToolResult> toolWebSearch(QJsonObject arguments);
    QCoro::Task<ToolResult> toolFetchURL(QJsonObject arguments);

private:
    QPointer<QNetworkAccessManager> m_network;
    QUrl m_webSearchBaseURL;
    PublicURLFetcher m_urlReader;
};
