#pragma once

#include "OpenAIStreamRecord.h"

#include "chat/Keychain.h"
#include "chat/ProviderCredentials.h"
#include "chat/providers/OpenAICompatibleProvider.h"
#include "chat/providers/WireClient.h"

#include "FakeProviderServer.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QStringList>
#include <exception>
#include <gtest/gtest.h>

// Request documents and history for the wire tests.

inline QJsonObject jsonObject(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return document.object();
}

inline QJsonArray jsonArray(const QByteArray& text) { return jsonObject("{\"a\":" + text + "}").value("a").toArray(); }

inline LLMMessage message(const char* role, std::optional<QString> content)
{
    LLMMessage m;
    m.role = QString::fromLatin1(role);
    m.content = std::move(content);
    return m;
}

inline ToolSpec tool(const QString& name)
{
    return {name, QStringLiteral("does ") + name, jsonObject(R"({"type":"object","properties":{"q":{"type":"string"}}})")};
}

// Runs a task to its end and keeps its failure instead of losing it in the event loop.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> catching(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

template <typename T>
Outcome<T> runCatching(QCoro::Task<T>&& task)
{
    return TestSupport::run(catching(std::move(task)));
}

// Every message logged while it lives, with debug output switched on.
class LogCapture {
public:
    LogCapture()
    {
        messages().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            messages().append(QString::fromUtf8(context.category ? context.category : "") + QLatin1Char(' ') + text);
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

// A local provider server, a keyring holding one key, and the log watched for that key.
class WireTest : public ::testing::Test {
protected:
    static constexpr char key[] = "sk-test-9f8e7d6c5b4a";

    void SetUp() override
    {
        KeychainStore::install(&keychain);
        ProviderCredentials::resetCachesForTesting();
        ASSERT_TRUE(server.start());
        // The server writes a reply's head and body separately; without this, each reply waits
        // out the client's delayed acknowledgement (40 ms).
        QObject::connect(&server, &FakeProviderServer::requestReceived, &server, [this] {
            for (QTcpSocket* socket : server.findChildren<QTcpSocket*>())
                socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        });
    }

    void TearDown() override
    {
        for (const QString& line : LogCapture::messages())
            EXPECT_FALSE(line.contains(QLatin1String(key))) << "key logged: " << line.toStdString();
        for (const FakeProviderServer::Request& request : server.requests()) {
            EXPECT_FALSE(request.body.contains(key));
            EXPECT_FALSE(request.path.contains(key));
            for (const auto& [name, value] : request.headers) {
                if (name.compare("Authorization", Qt::CaseInsensitive) != 0) {
                    EXPECT_FALSE(value.contains(key)) << name.toStdString();
                }
            }
        }
        WireClient::setTimeoutsForTesting({}, {});
        ProviderCredentials::resetCachesForTesting();
        KeychainStore::install(nullptr);
    }

    void giveKey(const QString& providerID)
    {
        ProviderCredentials::recordKeyChange(Keychain::CommitAction::store(QString::fromLatin1(key)), providerID);
    }

    // A record of `id` whose base URL is the local server's "/v1".
    OpenAICompatibleProvider local(const QString& id = QStringLiteral("openai"), bool keyed = true)
    {
        if (keyed)
            giveKey(id);
        return OpenAICompatibleProvider(id, QStringLiteral("Local ") + id, {QStringLiteral("model-a")},
                                        QStringLiteral("model-a"), serverBase(QStringLiteral("/v1")), true);
    }

    // An "openai" record with a key, on `base`, or on the local server when `base` is empty.
    OpenAICompatibleProvider openAIAt(const QString& base)
    {
        giveKey(QStringLiteral("openai"));
        return OpenAICompatibleProvider(QStringLiteral("openai"), QStringLiteral("OpenAI"), {}, {},
                                        base.isEmpty() ? serverBase(QStringLiteral("/v1")) : QUrl(base), true);
    }

    QUrl serverBase(const QString& path) const
    {
        QUrl url = server.baseUrl();
        url.setPath(path);
        return url;
    }

    static QList<LLMMessage> hello()
    {
        LLMMessage message;
        message.role = QStringLiteral("user");
        message.content = QStringLiteral("Hello");
        return {message};
    }

    static StreamRecord streamWith(LLMProvider& provider, const QList<ToolSpec>& tools = {})
    {
        StreamRecord record;
        const Outcome<LLMResponse> outcome = runCatching(provider.stream(
            hello(), tools, QStringLiteral("model-a"), record.activityHandler(), record.textHandler()));
        record.response = outcome.value;
        keepFailure(outcome.error, record.error, record.transportError);
        return record;
    }

    // Sorts a caught failure into the two kinds the clients raise; anything else fails the test.
    static void keepFailure(const std::exception_ptr& error, std::optional<LLMError>& llm,
                            std::optional<TransportError>& transport)
    {
        if (!error)
            return;
        try {
            std::rethrow_exception(error);
        } catch (const LLMError& e) {
            EXPECT_FALSE(e.errorDescription().contains(QLatin1String(key)));
            EXPECT_FALSE(e.payload().contains(QLatin1String(key)));
            llm = e;
        } catch (const TransportError& e) {
            EXPECT_FALSE(e.description().contains(QLatin1String(key)));
            transport = e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected failure: " << e.what();
        }
    }

    // A model-list reply and the list the client makes of it (nullopt: none).
    struct ModelListCase {
        const char* name;
        FakeProviderServer::Reply reply;
        std::optional<QStringList> models;
    };

    // Each case's reply answers one model-list call, which gives the case's list without failing.
    void expectModelLists(LLMProvider& client, const QList<ModelListCase>& cases)
    {
        for (const ModelListCase& c : cases) {
            SCOPED_TRACE(c.name);
            server.enqueue(c.reply);
            const Outcome<std::optional<QStringList>> outcome = runCatching(client.fetchAvailableModels());
            EXPECT_FALSE(outcome.error);
            ASSERT_TRUE(outcome.value.has_value());
            EXPECT_EQ(*outcome.value, c.models);
        }
    }

    MemoryKeychainStore keychain;
    FakeProviderServer server;
    LogCapture log;
};
